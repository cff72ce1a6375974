#pragma once

// What the Layout Book keeps beside its databases and navigator items: the settings of each
// layout and master layout (a layout also names the master it is drawn on), the numbering of
// each subset, and what a new subset starts from. Texts are UTF-8.

#include "ApiTypes.hpp"
#include "Records/LayoutBook.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace HostModel {

struct Project;
struct Database;

// Lengths in metres of paper; an A3 sheet across by default.
struct LayoutSettings {
    double sizeX = 0.42;
    double sizeY = 0.297;
    double leftMargin = 0.01;
    double topMargin = 0.01;
    double rightMargin = 0.01;
    double bottomMargin = 0.01;
    std::string customLayoutNumber;
    bool customLayoutNumbering = false;
    bool doNotIncludeInNumbering = false;
    bool showMasterBelow = true;
    // The custom info fields' values by key, in the order they were given.
    std::vector<std::pair<API_Guid, std::string>> customData;
    // A layout's master layout database; null for a master layout.
    API_Guid master{};
};

// A positive size and margins of zero or more, all finite.
bool AreUsableLayoutSettings(const LayoutSettings& settings);

struct Subset {
    std::string ownPrefix;
    std::string customNumber;
    API_NumberingStyle numberingStyle = API_NS_1;
    Int32 startAt = 1;
    bool continueNumbering = false;
    bool useUpperPrefix = true;
    bool addOwnPrefix = false;
    bool customNumbering = false;
};

bool IsKnownNumberingStyle(Int32 style);

struct LayoutBook {
    // By layout or master layout database; one without an entry has the default settings.
    std::map<API_Guid, LayoutSettings> settings;
    // By the subset's navigator item.
    std::map<API_Guid, Subset> subsets;
    Subset subsetDefaults;

    LayoutSettings SettingsOf(const API_Guid& database) const;
};

// Where new layouts and subsets go when no parent is given: the Layout Book's book item; null
// when the Layout Book has none.
API_Guid DefaultLayoutBookParent(const Project& project);

// Adds a database an add-on made with the navigator item that opens it, named by the
// database's name and reference ID: details, worksheets and 3D Documents at the top of the
// Project Map; layouts under parent (the default place when it is null) and master layouts in
// the Layout Book's Masters folder, both with the settings given.
API_Guid AddCreatedDatabase(Project& project, const Database& database, const LayoutSettings& settings = {},
                            const API_Guid& parent = {});

// The project file's "layoutBook" member: {"layouts": [{"database", "master", "horizontalSize",
// "verticalSize", "leftMargin", "topMargin", "rightMargin", "bottomMargin", "customLayoutNumber",
// "customLayoutNumbering", "doNotIncludeInNumbering", "displayMasterLayoutBelow", "customData":
// [{"key", "value"}]}], "subsets": [{"navigatorItem", "ownPrefix", "customNumber",
// "numberingStyle", "startAt", "continueNumbering", "useUpperPrefix", "addOwnPrefix",
// "customNumbering"}], "subsetDefaults": {the same without "navigatorItem"}}. Reading needs the
// databases and the navigator already read.
bool LayoutBookFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void LayoutBookToJson(const LayoutBook& book, nlohmann::ordered_json& document);

}  // namespace HostModel
