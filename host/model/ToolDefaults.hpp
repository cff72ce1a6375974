#pragma once

// The settings of each element tool: the record (and memo) a new element of that type starts
// from. A project keeps the tools the user has set; every other supported type has the host's
// own defaults.

#include "Records/Favorites.hpp"
#include "model/Elements.hpp"
#include "model/Properties.hpp"

#include <map>
#include <string>
#include <vector>

namespace HostModel {

// What a tool's defaults (or a favourite) hold beside the record: the classification of each
// system, the value of each element category, and the property values set (each a value of its
// definition; a definition not set gives its default).
struct ToolSettings {
    std::vector<API_ClassificationPair> classifications;  // one item per system
    std::vector<API_ElemCategoryValue> categoryValues;     // one value per category
    std::map<API_Guid, PropertyValue> properties;          // definition to value

    bool Empty() const { return classifications.empty() && categoryValues.empty() && properties.empty(); }
};

class ToolDefaults {
public:
    // The defaults of the type's tool; the identifier of the answer is null.
    Element Of(API_ElemTypeID type) const;
    // Replaces the tool's defaults (the record's type says which tool).
    void Set(const Element& defaults);
    const std::map<API_ElemTypeID, Element>& Kept() const { return kept_; }

    // The tool's classifications, category values and property values.
    const ToolSettings& SettingsOf(API_ElemTypeID type) const;
    ToolSettings& SettingsForChange(API_ElemTypeID type) { return settings_[type]; }
    const std::map<API_ElemTypeID, ToolSettings>& KeptSettings() const { return settings_; }
    std::map<API_ElemTypeID, ToolSettings>& KeptSettingsForChange() { return settings_; }

    // The marker a door or window tool places with its elements; nullptr while none was set.
    const Element* MarkerOf(API_ElemTypeID type) const;
    void SetMarker(API_ElemTypeID type, const Element& marker) { markers_[type] = marker; }
    // The marker the tool of a type with one (HasMainMarker) places: the one set, else the host's own.
    Element DefaultMarkerOf(API_ElemTypeID type) const;

private:
    std::map<API_ElemTypeID, Element> kept_;
    std::map<API_ElemTypeID, ToolSettings> settings_;
    std::map<API_ElemTypeID, Element> markers_;
};

// The members "classifications" ([{"system", "item"}]), "categoryValues" ([{"category",
// "value"}]) and "properties" ([{"definition", and the value's members}], values of the
// project's definitions: PropertyValueToJson) of a tool default or favourite entry; none of them
// when the settings are empty.
void ToolSettingsToJson(const ToolSettings& settings, const PropertyStore& properties, nlohmann::ordered_json& entry);
bool ToolSettingsFromJson(const nlohmann::ordered_json& entry, const PropertyStore& properties, ToolSettings& settings,
                          std::string& error);
// The entry without those members (what ElementFromJson reads).
nlohmann::ordered_json WithoutToolSettings(const nlohmann::ordered_json& entry);

// The host's defaults of a tool the project has not set.
Element BuiltInToolDefaults(API_ElemTypeID type);

// Whether elements of the type come with a main marker: doors, windows, sections and interior
// elevations. The host's own marker is a plain object record.
bool HasMainMarker(API_ElemTypeID type);

// The project file's "toolDefaults": a list of element records without identifiers, one per tool,
// each with the tool's settings beside its record members (and its "marker", when it has one).
nlohmann::ordered_json ToolDefaultsToJson(const ToolDefaults& defaults, const PropertyStore& properties);
bool ToolDefaultsFromJson(const nlohmann::ordered_json& document, const PropertyStore& properties, ToolDefaults& defaults,
                          std::string& error);

}  // namespace HostModel
