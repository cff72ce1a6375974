/*
 * Looks favourites up by exact name, adds and removes them, and converts the list to and from the
 * project's JSON. Reading fills a separate store through Add, so the check for a taken name also
 * catches repeats in the file, and the caller's store is replaced once the last entry has passed.
 * Elements and tool settings are left to their own converters, which here supply the parts of an
 * entry and the tails of the error sentences.
 */
#include "model/Favorites.hpp"

#include <algorithm>

namespace HostModel {

// The pointer leads into the vector, so a later Add or Remove can leave it dangling.
const Favorite* FavoriteStore::Find(const std::string& name) const
{
    const auto found = std::find_if(favorites_.begin(), favorites_.end(), [&](const Favorite& f) { return f.name == name; });
    return found != favorites_.end() ? &*found : nullptr;
}

// Changing the name through this pointer does not pass Add's check, so a caller that renames must
// keep names unique itself.
Favorite* FavoriteStore::FindForChange(const std::string& name)
{
    const auto found = std::find_if(favorites_.begin(), favorites_.end(), [&](const Favorite& f) { return f.name == name; });
    return found != favorites_.end() ? &*found : nullptr;
}

bool FavoriteStore::Remove(const std::string& name)
{
    return std::erase_if(favorites_, [&](const Favorite& f) { return f.name == name; }) > 0;
}

bool FavoriteStore::Add(Favorite favorite)
{
    if (Find(favorite.name) != nullptr)
        return false;
    favorites_.push_back(std::move(favorite));
    return true;
}

nlohmann::ordered_json FavoritesToJson(const FavoriteStore& favorites, const PropertyStore& properties)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Favorite& favorite : favorites.All()) {
        nlohmann::ordered_json entry = {{"name", favorite.name}, {"element", ElementToJson(favorite.element)}};
        if (favorite.marker.has_value())
            entry["marker"] = ElementToJson(*favorite.marker);
        if (!favorite.folder.empty())
            entry["folder"] = favorite.folder;
        // The settings' members go directly into the entry beside "name" and "element", which is
        // why reading hands ToolSettingsFromJson the whole entry.
        ToolSettingsToJson(favorite.settings, properties, entry);
        list.push_back(std::move(entry));
    }
    return list;
}

bool FavoritesFromJson(const nlohmann::ordered_json& document, const PropertyStore& properties, FavoriteStore& favorites,
                       std::string& error)
{
    if (!document.is_array()) {
        error = "The project's \"favorites\" is not a list.";
        return false;
    }
    FavoriteStore result;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const nlohmann::ordered_json& entry = document[i];
        const std::string which = "Favorite " + std::to_string(i + 1);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("element")) {
            error = which + " is not an object with a \"name\" text and an \"element\".";
            return false;
        }
        Favorite favorite;
        favorite.name = entry["name"].get<std::string>();
        std::string why;
        if (!ElementFromJson(entry["element"], favorite.element, why)) {
            error = which + "'s element " + why + ".";
            return false;
        }
        // A favourite is a template and not a placed element, so an identifier found in the file
        // is dropped.
        favorite.element.record.header.guid = APINULLGuid;
        if (entry.contains("marker")) {
            Element marker;
            if (!ElementFromJson(entry["marker"], marker, why)) {
                error = which + "'s marker " + why + ".";
                return false;
            }
            marker.record.header.guid = APINULLGuid;
            favorite.marker = std::move(marker);
        }
        if (entry.contains("folder")) {
            const auto& folder = entry["folder"];
            // The texts are checked before they are read because get throws on another type. An
            // empty list passes and means the same as no "folder".
            if (!folder.is_array() || !std::all_of(folder.begin(), folder.end(), [](const auto& f) { return f.is_string(); })) {
                error = which + "'s \"folder\" is not a list of texts.";
                return false;
            }
            for (const auto& name : folder)
                favorite.folder.push_back(name.get<std::string>());
        }
        if (!ToolSettingsFromJson(entry, properties, favorite.settings, why)) {
            error = which + " " + why + ".";
            return false;
        }
        // The later entry is the one reported: names A, B, A fail as "Favorite 3".
        if (!result.Add(std::move(favorite))) {
            error = which + " repeats the name of an earlier one.";
            return false;
        }
    }
    favorites = std::move(result);
    return true;
}

}  // namespace HostModel
