#pragma once

// What the host's publishing and drawing machinery keeps in the project: each publisher set's
// own output folder, a log of what was published where, and how often each Drawing was updated
// from its source.

#include "ApiTypes.hpp"
#include "model/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace HostModel {

struct PublishedSet {
    API_Guid set{};
    std::string folder;
    std::vector<API_Guid> items;  // in publishing order
};

struct Publishing {
    KeyedTexts setFolders;  // by the set's root item
    std::vector<PublishedSet> published;
    std::map<API_Guid, Int32> drawingUpdates;
};

// The project file form: {"setFolders": [{"key", "folder"}], "published": [{"set", "folder",
// "items"}], "drawingUpdates": [{"drawing", "updates"}]}.
bool PublishingFromJson(const nlohmann::ordered_json& document, Publishing& publishing, std::string& error);
nlohmann::ordered_json PublishingToJson(const Publishing& publishing);

}  // namespace HostModel
