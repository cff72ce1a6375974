#pragma once

// A profile's drawing in the project file: its hatches with their polygons and profile parts,
// its stretch zones, and its parameters with what they refer to (definitions, dimension
// control tools, anchors); and the names of its parameters.

#include "VectorImage/ProfileVectorImage.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace HostModel {

nlohmann::ordered_json ProfileDrawingToJson(const ProfileVectorImage& drawing);
// A missing member is an empty part; a polygon that breaks the host's convention, or a profile
// part whose edges do not match its vertices, is an error.
bool ProfileDrawingFromJson(const nlohmann::ordered_json& document, ProfileVectorImage& drawing, std::string& error);

nlohmann::ordered_json ParameterNamesToJson(const std::vector<std::pair<GS::Guid, std::string>>& names);
bool ParameterNamesFromJson(const nlohmann::ordered_json& document, std::vector<std::pair<GS::Guid, std::string>>& names, std::string& error);

}  // namespace HostModel
