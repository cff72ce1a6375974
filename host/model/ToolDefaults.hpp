#pragma once

// The settings of each element tool: the record (and memo) a new element of that type starts
// from. A project keeps the tools the user has set; every other supported type has the host's
// own defaults.

#include "model/Elements.hpp"

#include <map>
#include <string>

namespace HostModel {

class ToolDefaults {
public:
    // The defaults of the type's tool; the identifier of the answer is null.
    Element Of(API_ElemTypeID type) const;
    // Replaces the tool's defaults (the record's type says which tool).
    void Set(const Element& defaults);
    const std::map<API_ElemTypeID, Element>& Kept() const { return kept_; }

private:
    std::map<API_ElemTypeID, Element> kept_;
};

// The host's defaults of a tool the project has not set.
Element BuiltInToolDefaults(API_ElemTypeID type);

// The project file's "toolDefaults": a list of element records without identifiers, one per tool.
nlohmann::ordered_json ToolDefaultsToJson(const ToolDefaults& defaults);
bool ToolDefaultsFromJson(const nlohmann::ordered_json& document, ToolDefaults& defaults, std::string& error);

}  // namespace HostModel
