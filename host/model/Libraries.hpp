#pragma once

// The libraries the open project has loaded: where each lies, its kind, whether it is there and
// writable, and the URLs of a web library or of the teamwork server that hosts it; and how often
// they were reloaded.

#include "Records/LibraryParts.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

struct LoadedLibrary {
    std::string location;  // a path text, UTF-8
    std::string name;
    API_LibraryTypeID kind = API_LocalLibrary;
    bool available = true;
    bool readOnly = false;
    std::string urlWebLibrary;
    std::string twServerUrl;
};

struct LoadedLibraries {
    std::vector<LoadedLibrary> libraries;
    Int32 reloads = 0;
};

// The project file form: {"loaded": [...], "reloads": n}.
bool LoadedLibrariesFromJson(const nlohmann::ordered_json& document, LoadedLibraries& libraries, std::string& error);
nlohmann::ordered_json LoadedLibrariesToJson(const LoadedLibraries& libraries);

}  // namespace HostModel
