#pragma once

// The project's classification systems, each with its tree of items, and the classifications of
// elements: at most one item of each system per element.

#include "ApiTypes.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

struct ClassificationItem {
    API_Guid guid{};
    std::string id;  // the user's identifier, unique in its system
    std::string name;
    std::string description;
    std::vector<ClassificationItem> children;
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
    std::vector<ClassificationItem> items;  // the top of the tree
};

struct ElementClassifications {
    API_Guid element{};
    std::vector<API_Guid> items;  // one per system at most
};

// Where an item lies: its system and the list that holds it (the system's top list or its
// parent's children), with its place in that list.
struct ClassificationItemPlace {
    ClassificationSystem* system = nullptr;
    std::vector<ClassificationItem>* siblings = nullptr;
    std::size_t index = 0;

    ClassificationItem& Item() const { return (*siblings)[index]; }
};

class ClassificationStore {
public:
    const std::vector<ClassificationSystem>& Systems() const { return systems_; }
    ClassificationSystem* FindSystem(const API_Guid& guid);
    const ClassificationSystem* FindSystem(const API_Guid& guid) const;
    // No place (null system) when no system has the item.
    ClassificationItemPlace FindItem(const API_Guid& guid);
    const ClassificationSystem* SystemOfItem(const API_Guid& item) const;
    // Whether any item of the system already has that user identifier.
    static bool HasItemId(const ClassificationSystem& system, const std::string& id);

    ClassificationSystem& AddSystem(ClassificationSystem system);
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
    void ForgetItems(const std::vector<API_Guid>& items);

    std::vector<ClassificationSystem> systems_;
    std::vector<ElementClassifications> elements_;
};

// The project file's "classifications": {"systems": [{"guid", "name", "description", "source",
// "version", "date": {"year", "month", "day"}, "items": [{"guid", "id", "name", "description",
// "children": [...]}]}], "elements": [{"element", "items": [guid, ...]}]}.
nlohmann::ordered_json ClassificationsToJson(const ClassificationStore& store);
bool ClassificationsFromJson(const nlohmann::ordered_json& document, ClassificationStore& store, std::string& error);

}  // namespace HostModel
