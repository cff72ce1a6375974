#pragma once

// The open project of the development host: databases and windows, stories, layers, and what
// later domains add. Texts are UTF-8.

#include "ApiTypes.hpp"
#include "Records/Place.hpp"
#include "model/AddOnObjects.hpp"
#include "model/Attributes.hpp"
#include "model/Classifications.hpp"
#include "model/ElementCategories.hpp"
#include "model/ElementFilters.hpp"
#include "model/ElementSelection.hpp"
#include "model/ElementStore.hpp"
#include "model/Elements.hpp"
#include "model/Favorites.hpp"
#include "model/Ifc.hpp"
#include "model/Keynotes.hpp"
#include "model/Revisions.hpp"
#include "model/LayoutBook.hpp"
#include "model/LibraryParts.hpp"
#include "model/Libraries.hpp"
#include "model/Publishing.hpp"
#include "model/MarkUps.hpp"
#include "model/MEP.hpp"
#include "model/Navigator.hpp"
#include "model/ProjectSettings.hpp"
#include "model/Properties.hpp"
#include "model/ToolDefaults.hpp"
#include "model/View3D.hpp"
#include "model/ViewOptions.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace HostModel {

// Window and database types, by the host's numbers.
enum class WindowType : Int32 {
    FloorPlan = 1,
    Section = 2,
    Detail = 3,
    Model3D = 4,
    Layout = 5,
    Drawing = 6,
    MasterLayout = 9,
    Elevation = 10,
    InteriorElevation = 11,
    Worksheet = 12,
    Document3D = 14,
};

const char* WindowTypeName(WindowType type);
std::optional<WindowType> WindowTypeFromName(const std::string& name);

struct Database {
    API_Guid guid{};
    WindowType type = WindowType::FloorPlan;
    std::string name;
    std::string referenceId;
};

struct Story {
    Int16 index = 0;
    std::string name;
    double level = 0.0;
    double height = 3.0;
    // Stays with the story while indices shift; unique in the project.
    Int16 floorId = 0;
    bool dispOnSections = true;
};

struct Project {
    std::string name;
    API_PlaceInfo place{};
    std::vector<Database> databases;
    API_Guid currentDatabase{};
    API_Guid frontWindow{};
    std::vector<Story> stories;
    AttributeStore attributes;
    ElementStore elements;
    // The settings of the element tools the user has set.
    ToolDefaults toolDefaults;
    // The favourites of the tools; whether texts show auto texts as their values.
    FavoriteStore favorites;
    bool autoTextFlag = true;
    // Element types the 3D filter hides.
    std::vector<API_ElemTypeID> hiddenIn3D;
    // The story the floor plan shows; the 3D window's projection, sun and story range; 3D
    // Documents and their defaults.
    Int16 currentStory = 0;
    View3D view3D;
    Documents3D documents3D;
    // The layer combination applied last, graphic overrides, renovation filters, design options
    // and the saved views.
    ViewOptions viewOptions;
    // The navigator's items and the views they open.
    Navigator navigator;
    // The settings of layouts and master layouts, and the subsets' numbering.
    LayoutBook layoutBook;
    // What add-ons keep in the project, and its IFC translators and element properties.
    AddOnObjectStore addOnObjects;
    IfcData ifc;
    // Classification systems with their items, and which items classify which elements.
    ClassificationStore classifications;
    // The keynote folders and items under the technical root folder.
    KeynoteTree keynotes;
    // Revision issues, the document revisions of layouts and their changes.
    RevisionStore revisions;
    // Property groups and definitions, and the values elements and attributes hold.
    PropertyStore properties;
    // The parts of the loaded libraries, with their default parameters.
    LibraryPartCatalogue libraryParts;
    // The loaded libraries.
    LoadedLibraries libraries;
    // Publisher sets' folders, what was published, and the Drawings' updates.
    Publishing publishing;
    // Project information fields, survey point, calculation units and hotlinks; the state of
    // a project shared through the teamwork server.
    ProjectSettings settings;
    Teamwork teamwork;
    // The MEP defaults of each domain and the segment preference tables.
    MEPSettings mep;
    // Issues with their comments and attached elements.
    MarkUpStore markUps;
    // The element category values elements hold.
    ElementCategoryValues elementCategoryValues;
    // How each renovation filter shows the renovation statuses; the selection, highlight and
    // redraws of the views (not written to the project file).
    std::map<API_Guid, RenovationRule> renovationRules;
    ElementViewState viewState;

    const Database* FindDatabase(const API_Guid& guid) const;
    const Database* FindDatabaseOfType(WindowType type) const;
    // Where the elements the current database lists are kept: null (the model) for the floor
    // plan and the 3D views, else the current database itself (a section, elevation, interior
    // elevation, layout, worksheet, detail or drawing).
    API_Guid CurrentElementDatabase() const;
    // The element when it can be reached from the current database, else null: the database's
    // own elements and, from a section, elevation or interior elevation, the model's elements
    // it shows.
    Element* FindElementInCurrentDatabase(const API_Guid& guid);
    const Element* FindElementInCurrentDatabase(const API_Guid& guid) const;
};

// The project file: a JSON document. Reading checks what it relies on and says what is wrong.
bool ProjectFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
nlohmann::ordered_json ProjectToJson(const Project& project);

bool LoadProjectFile(const std::string& path, Project& project, std::string& error);
// The text of the project file: the document indented by two, and a closing line break.
std::string ProjectFileText(const Project& project);
// Writes a temporary file beside the target and renames it over the old one.
bool SaveProjectFile(const Project& project, const std::string& path, std::string& error);
// The same with the text already made (ProjectFileText).
bool WriteProjectFile(const std::string& text, const std::string& path, std::string& error);

// The built-in sample project, a small apartment building.
Project SampleProject();
// The same, saying what is wrong with it if anything is.
bool ReadSampleProject(Project& project, std::string& error);

}  // namespace HostModel
