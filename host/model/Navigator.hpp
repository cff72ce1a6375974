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
    bool customId = false;
    bool customName = false;
    bool independent = false;  // a view of its own rather than a clone of its source
};

// A navigator set: a tree of one map under its root item. The Project Map, the View Map and
// the Layout Book have one set each, rooted at the first top-level item of the map, which also
// holds the map's other top-level items; every top-level item of the Publisher Sets is a set.
struct NavigatorSet {
    API_NavigatorMapID map = API_ProjectMap;
    std::string name;
    API_Guid root{};
};

struct Navigator {
    std::vector<NavigatorItem> items;

    const NavigatorItem* Find(const API_Guid& guid) const;
    NavigatorItem* Find(const API_Guid& guid);

    // The set of the map at the index, in item order.
    std::optional<NavigatorSet> Set(API_NavigatorMapID map, std::size_t index) const;
    bool IsSetRoot(const NavigatorItem& item) const;
    // The item that holds it in the tree: its own parent, else the root of its map's set.
    API_Guid ParentOf(const NavigatorItem& item) const;
    // The items the item holds, in the navigator's order.
    std::vector<const NavigatorItem*> ChildrenOf(const API_Guid& guid) const;
    // Whether the item is the ancestor or the item itself.
    bool IsWithin(const API_Guid& item, const API_Guid& ancestor) const;
    // Places the item under the parent, after the sibling or last; false when the parent is of
    // another map or within the item, the sibling no child of the parent, or the item a set root.
    bool Move(const API_Guid& item, const API_Guid& parent, const API_Guid* previous);
    // Removes the item with everything it holds.
    void Remove(const API_Guid& guid);
};

const char* NavigatorItemTypeName(API_NavigatorItemTypeID type);
std::optional<API_NavigatorItemTypeID> NavigatorItemTypeFromName(const std::string& name);
// Whether items of the type only hold others.
bool IsNavigatorContainer(API_NavigatorItemTypeID type);

// Adds the database to the project with the item that opens it (its database set here), and
// answers the database's identifier.
API_Guid AddDatabaseWithItem(Project& project, const Database& database, NavigatorItem item);

// The project file's "navigator" member: {"items": [{"guid", "name", "id", "type", "map",
// "storyIndex", "database", "parent", "customId", "customName", "independent"}]}, children in
// item order. Reading needs the databases and stories already read; a parent is an item of the
// same map, and no item is its own ancestor.
bool NavigatorFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void NavigatorToJson(const Navigator& navigator, nlohmann::ordered_json& document);

}  // namespace HostModel
