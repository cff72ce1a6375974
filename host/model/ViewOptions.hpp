#pragma once

// What the views of the project show beyond the model itself: the active layer combination,
// graphic override combinations, renovation filters, design options and the saved views (model
// views) with the design options each shows.

#include "Records/Attributes.hpp"
#include "model/ViewSettings.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace HostModel {

struct Project;

struct NamedItem {
    API_Guid guid{};
    std::string name;
};

struct DesignOption {
    API_Guid guid{};
    std::string name;
    std::string id;
    API_Guid ownerSet{};
};

struct DesignOptionSet {
    API_Guid guid{};
    std::string name;
};

struct DesignOptionCombination {
    API_Guid guid{};
    std::string name;
    std::vector<API_Guid> activeOptions;
};

// A view of the View Map, by its navigator item: the main model only, or one combination.
struct ModelView {
    API_Guid navigatorItem{};
    std::string name;
    bool mainModelOnly = true;
    API_Guid combination{};
    // The view's stored settings, kept in the project file as "viewSettings".
    API_NavigatorView settings = DefaultViewSettings();
};

struct ViewOptions {
    API_AttributeIndex activeLayerCombination = 0;  // 0: none applied
    std::vector<NamedItem> overrideCombinations;
    std::vector<NamedItem> renovationFilters;
    API_Guid activeRenovationFilter{};  // the floor plan's
    std::vector<DesignOptionSet> designOptionSets;
    // Every design option in the order it was made, each in its owner set.
    std::vector<DesignOption> designOptions;
    std::vector<DesignOptionCombination> designOptionCombinations;
    // The design option of each element that belongs to one, by element. An element without an
    // entry belongs to the main model; an entry whose option the project no longer has stays (the
    // element shows a missing design option).
    std::map<API_Guid, API_Guid> elementDesignOptions;
    std::vector<ModelView> modelViews;
    // The named model view option sets, in the host's order; the zoom of each database's window
    // (a database without one shows its elements).
    std::vector<std::string> modelViewOptionSets;
    std::map<API_Guid, WindowZoom> windowZooms;

    const NamedItem* FindRenovationFilter(const API_Guid& guid) const;
    const DesignOptionSet* FindDesignOptionSet(const API_Guid& guid) const;
    const DesignOption* FindDesignOption(const API_Guid& guid) const;
    DesignOption* FindDesignOption(const API_Guid& guid);
    const DesignOptionCombination* FindCombination(const API_Guid& guid) const;
    DesignOptionCombination* FindCombination(const API_Guid& guid);
    ModelView* FindView(const API_Guid& navigatorItem);

    // Where each design option stands in designOptions, for FindDesignOption: it takes in the
    // options appended since it was last read (options are only ever appended); a position that
    // no longer holds its option, or an identifier it lacks, is looked for in the whole list.
    mutable std::unordered_map<API_Guid, std::size_t> designOptionPositions;
    mutable std::size_t designOptionsPositioned = 0;
};

// The project file's members "activeLayerCombination", "graphicOverrideCombinations",
// "renovationFilters", "activeRenovationFilter", "designOptions" and "modelViews". Reading needs
// the attributes and elements already read. "designOptions" holds {"sets": [{"guid", "name"}],
// "options": [{"guid", "name", "id", "set"}] in creation order, "combinations": [{"guid",
// "name", "activeOptions": [guid, ...]}], "elements": [{"element", "option"}]}; writing lists
// the elements in the project's order and leaves out those it no longer has. A model view may
// hold "viewSettings" (ViewSettingsToJson); "modelViewOptions" lists [{"name"}] and
// "windowZooms" [{"database", "box", "matrix"}].
bool ViewOptionsFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void ViewOptionsToJson(const Project& project, nlohmann::ordered_json& document);

}  // namespace HostModel
