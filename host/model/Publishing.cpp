/*
 * Converts the project's publishing state between the Publishing struct and its JSON form. The
 * reader fills a local copy and hands it over only once the whole document fits, so a refused
 * document leaves the caller's state as it was. The writer emits the member names that the reader
 * looks for.
 */
#include "model/Publishing.hpp"

namespace HostModel {

using Json = nlohmann::ordered_json;

bool PublishingFromJson(const Json& document, Publishing& publishing, std::string& error)
{
    Publishing read;
    // Set up front so that every early return carries the message; success clears it at the end.
    error = "The project's \"publishing\" is an object of set folders, published sets and drawing updates.";
    if (!document.is_object() || !ReadKeyedTexts(document.value("setFolders", Json::array()), "folder", read.setFolders))
        return false;
    const Json published = document.value("published", Json::array());
    const Json updates = document.value("drawingUpdates", Json::array());
    if (!published.is_array() || !updates.is_array())
        return false;
    for (const Json& in : published) {
        PublishedSet entry;
        // A member left out becomes a JSON null here, which is neither a string nor an array, so
        // an entry without a folder or items refuses the whole document.
        if (!in.is_object() || !ReadGuidJsonText(in.value("set", Json()), entry.set) || !in.value("folder", Json()).is_string() ||
            !in.value("items", Json()).is_array())
            return false;
        entry.folder = in["folder"].get<std::string>();
        for (const Json& item : in["items"]) {
            API_Guid guid{};
            if (!ReadGuidJsonText(item, guid))
                return false;
            entry.items.push_back(guid);
        }
        read.published.push_back(std::move(entry));
    }
    for (const Json& in : updates) {
        API_Guid drawing{};
        if (!in.is_object() || !ReadGuidJsonText(in.value("drawing", Json()), drawing) || !in.value("updates", Json()).is_number_integer())
            return false;
        // A drawing listed twice keeps its last count.
        read.drawingUpdates[drawing] = in["updates"].get<Int32>();
    }
    error.clear();
    publishing = std::move(read);
    return true;
}

Json PublishingToJson(const Publishing& publishing)
{
    // Starting from an array makes an empty log come out as [] and not as null, which the reader
    // would refuse.
    Json published = Json::array();
    for (const PublishedSet& entry : publishing.published) {
        Json items = Json::array();
        for (const API_Guid& item : entry.items)
            items.push_back(GuidJsonText(item));
        published.push_back({{"set", GuidJsonText(entry.set)}, {"folder", entry.folder}, {"items", std::move(items)}});
    }
    Json updates = Json::array();
    for (const auto& [drawing, count] : publishing.drawingUpdates)
        updates.push_back({{"drawing", GuidJsonText(drawing)}, {"updates", count}});
    return Json{{"setFolders", KeyedTextsToJson(publishing.setFolders, "folder")},
                {"published", std::move(published)},
                {"drawingUpdates", std::move(updates)}};
}

}  // namespace HostModel
