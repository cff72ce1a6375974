#pragma once

// The project's navigator: its items in the Project Map, the View Map, the Layout Book and the
// Publisher Sets, each with the view it opens. Containers (the project, folders, books, subsets)
// open nothing. Texts are UTF-8.

#include "Records/Navigator.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace HostModel {

struct Project;
struct Database;

struct NavigatorItem {
    API_Guid guid{};
    std::string name;
    std::string id;  // the ID text the navigator shows
    API_NavigatorItemTypeID type = API_UndefinedNavItem;
    API_NavigatorMapID map = API_ProjectMap;
    Int16 storyIndex = 0;  // story items
    // The database the view shows. Story items show the floor plan and perspective and
    // axonometry items the 3D model without naming them.
    API_Guid database{};
    // The item that holds it in its map; null for an item at the top of its map.
    API_Guid parent{};
};

struct Navigator {
    std::vector<NavigatorItem> items;

    const NavigatorItem* Find(const API_Guid& guid) const;
};

const char* NavigatorItemTypeName(API_NavigatorItemTypeID type);
std::optional<API_NavigatorItemTypeID> NavigatorItemTypeFromName(const std::string& name);
// Whether items of the type only hold others.
bool IsNavigatorContainer(API_NavigatorItemTypeID type);

// Adds the database to the project with the item that opens it (its database set here), and
// answers the database's identifier.
API_Guid AddDatabaseWithItem(Project& project, const Database& database, NavigatorItem item);

// The project file's "navigator" member: {"items": [{"guid", "name", "id", "type", "map",
// "storyIndex", "database", "parent"}]}. Reading needs the databases and stories already read;
// a parent is an item of the same map, and no item is its own ancestor.
bool NavigatorFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void NavigatorToJson(const Navigator& navigator, nlohmann::ordered_json& document);

}  // namespace HostModel
