#pragma once

// The project's favourites: named settings of a tool (record and memo, a door's or window's
// marker, classifications, category values, property values), kept in folders.

#include "model/Elements.hpp"
#include "model/ToolDefaults.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace HostModel {

struct Favorite {
    std::string name;  // unique in the project
    Element element;   // the tool's record (its type says which tool) and memo; no identifier
    std::optional<Element> marker;
    ToolSettings settings;
    std::vector<std::string> folder;  // outermost first
};

class FavoriteStore {
public:
    const std::vector<Favorite>& All() const { return favorites_; }
    std::vector<Favorite>& AllForChange() { return favorites_; }
    const Favorite* Find(const std::string& name) const;
    Favorite* FindForChange(const std::string& name);
    // False when the name is taken.
    bool Add(Favorite favorite);
    // False when the project has no favourite of that name.
    bool Remove(const std::string& name);

private:
    std::vector<Favorite> favorites_;
};

// The project file's "favorites": [{"name", "element", "marker"?, "folder"?, and the tool
// settings' members}]; property values are of the project's definitions.
nlohmann::ordered_json FavoritesToJson(const FavoriteStore& favorites, const PropertyStore& properties);
bool FavoritesFromJson(const nlohmann::ordered_json& document, const PropertyStore& properties, FavoriteStore& favorites,
                       std::string& error);

}  // namespace HostModel
