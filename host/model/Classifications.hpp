#pragma once

// The project's classification systems, each with its tree of items, and the classifications of
// elements: at most one item of each system per element.

#include "ApiTypes.hpp"

#include <nlohmann/json.hpp>

#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HostModel {

struct ClassificationItem;
// A list of items in their order: the top of a system's tree, or an item's children. Kept as a
// linked list, so that an item stays where it is while others come and go around it.
using ClassificationItems = std::list<ClassificationItem>;

struct ClassificationItem {
    API_Guid guid{};
    std::string id;  // the user's identifier, unique in its system
    std::string name;
    std::string description;
    ClassificationItems children;
};

struct ClassificationSystem {
    API_Guid guid{};
    std::string name;
    std::string description;
    std::string source;
    std::string version;
    // The edition's date; 0 for a part not given.
    UInt32 year = 0;
    UInt32 month = 0;
    UInt32 day = 0;
    ClassificationItems items;  // the top of the tree
};

struct ElementClassifications {
    API_Guid element{};
    std::vector<API_Guid> items;  // one per system at most
};

// Where an item lies: its system and the list that holds it (the system's top list or its
// parent's children), with its place in that list.
struct ClassificationItemPlace {
    ClassificationSystem* system = nullptr;
    ClassificationItems* siblings = nullptr;
    ClassificationItems::iterator at;

    ClassificationItem& Item() const { return *at; }
};

// Systems, items and classified elements are each found through an index, so that a batch of n
// creations, deletions or classifications costs n steps, not n times what the project holds.
class ClassificationStore {
public:
    ClassificationStore() = default;
    ClassificationStore(const ClassificationStore& other);
    ClassificationStore& operator=(const ClassificationStore& other);
    ClassificationStore(ClassificationStore&&) = default;
    ClassificationStore& operator=(ClassificationStore&&) = default;
    ~ClassificationStore() = default;

    const std::list<ClassificationSystem>& Systems() const { return systems_; }
    ClassificationSystem* FindSystem(const API_Guid& guid);
    const ClassificationSystem* FindSystem(const API_Guid& guid) const;
    // The system of that name and edition version, if any.
    const ClassificationSystem* FindSystemNamed(const std::string& name, const std::string& version) const;
    // No place (null system) when no system has the item.
    ClassificationItemPlace FindItem(const API_Guid& guid);
    const ClassificationSystem* SystemOfItem(const API_Guid& item) const;
    // Whether any item of the system already has that user identifier.
    bool HasItemId(const ClassificationSystem& system, const std::string& id) const;

    ClassificationSystem& AddSystem(ClassificationSystem system);
    // Puts the item (without children) into the list, before the item before (the end: last);
    // the list is the system's top list or an item's children of that system.
    ClassificationItem& AddItem(ClassificationSystem& system, ClassificationItems& siblings, ClassificationItems::iterator before,
                                ClassificationItem item);
    // Removes the system with its items; elements lose their items of it.
    bool RemoveSystem(const API_Guid& guid);
    // Removes the item with its subtree; elements lose those items.
    bool RemoveItem(const API_Guid& guid);

    // The element's item of the system; the null identifier when it has none there.
    API_Guid ItemOfElement(const API_Guid& element, const API_Guid& system) const;
    // Classifies the element with the item, in place of its item of the same system.
    void SetItemOfElement(const API_Guid& element, const API_Guid& item);
    void RemoveItemOfElement(const API_Guid& element, const API_Guid& item);
    const std::vector<ElementClassifications>& Elements() const { return elements_; }

    friend bool ClassificationsFromJson(const nlohmann::ordered_json& document, ClassificationStore& store, std::string& error);

private:
    struct ItemEntry {
        std::list<ClassificationSystem>::iterator system;
        ClassificationItems* siblings;
        ClassificationItems::iterator at;
    };

    void ForgetItems(const std::vector<API_Guid>& items);
    void IndexItems(std::list<ClassificationSystem>::iterator system, ClassificationItems& items);
    void Reindex();
    void IndexElements();

    std::list<ClassificationSystem> systems_;
    std::vector<ElementClassifications> elements_;
    std::unordered_map<API_Guid, std::list<ClassificationSystem>::iterator> systemOf_;
    // By name and edition version ("name" NUL "version").
    std::unordered_multimap<std::string, std::list<ClassificationSystem>::iterator> systemNamed_;
    std::unordered_map<API_Guid, ItemEntry> itemOf_;
    // The user identifiers of each system's items.
    std::unordered_map<API_Guid, std::unordered_set<std::string>> itemIds_;
    std::unordered_map<API_Guid, std::size_t> elementAt_;  // in elements_
    // How many elements each item classifies.
    std::unordered_map<API_Guid, std::size_t> uses_;
};

// The project file's "classifications": {"systems": [{"guid", "name", "description", "source",
// "version", "date": {"year", "month", "day"}, "items": [{"guid", "id", "name", "description",
// "children": [...]}]}], "elements": [{"element", "items": [guid, ...]}]}.
nlohmann::ordered_json ClassificationsToJson(const ClassificationStore& store);
bool ClassificationsFromJson(const nlohmann::ordered_json& document, ClassificationStore& store, std::string& error);

}  // namespace HostModel
