#pragma once

// What the views of the project show beyond the model itself: the active layer combination,
// graphic override combinations, renovation filters, design options and the saved views (model
// views) with the design options each shows.

#include "Records/Attributes.hpp"

#include <nlohmann/json.hpp>

#include <string>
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
};

struct DesignOptionSet {
    API_Guid guid{};
    std::string name;
    std::vector<DesignOption> options;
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
};

struct ViewOptions {
    API_AttributeIndex activeLayerCombination = 0;  // 0: none applied
    std::vector<NamedItem> overrideCombinations;
    std::vector<NamedItem> renovationFilters;
    API_Guid activeRenovationFilter{};  // the floor plan's
    std::vector<DesignOptionSet> designOptionSets;
    std::vector<DesignOptionCombination> designOptionCombinations;
    std::vector<ModelView> modelViews;

    const NamedItem* FindRenovationFilter(const API_Guid& guid) const;
    const DesignOptionCombination* FindCombination(const API_Guid& guid) const;
    ModelView* FindView(const API_Guid& navigatorItem);
};

// The project file's members "activeLayerCombination", "graphicOverrideCombinations",
// "renovationFilters", "activeRenovationFilter", "designOptions" and "modelViews". Reading needs
// the attributes already read.
bool ViewOptionsFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void ViewOptionsToJson(const ViewOptions& options, nlohmann::ordered_json& document);

}  // namespace HostModel
