#include "model/Classifications.hpp"

#include "model/JsonText.hpp"

#include <algorithm>
#include <functional>
#include <set>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

bool ReadGuid(const Json& object, const char* member, API_Guid& guid)
{
    if (!object.contains(member) || !object[member].is_string())
        return false;
    GS::Guid parsed;
    if (!parsed.ConvertFromString(object[member].get<std::string>().c_str()) || parsed.IsNull())
        return false;
    guid = GSGuid2APIGuid(parsed);
    return true;
}

// Walks every item of a tree, depth first, parents before their children.
template <typename Items, typename Visit>
bool ForEachItem(Items& items, const Visit& visit)
{
    for (auto& item : items) {
        if (!visit(item) || !ForEachItem(item.children, visit))
            return false;
    }
    return true;
}

bool FindIn(std::vector<ClassificationItem>& items, const API_Guid& guid, ClassificationItemPlace& place)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].guid == guid) {
            place.siblings = &items;
            place.index = i;
            return true;
        }
        if (FindIn(items[i].children, guid, place))
            return true;
    }
    return false;
}

Json ItemsToJson(const std::vector<ClassificationItem>& items)
{
    Json list = Json::array();
    for (const ClassificationItem& item : items)
        list.push_back({{"guid", GuidText(item.guid)},
                        {"id", item.id},
                        {"name", item.name},
                        {"description", item.description},
                        {"children", ItemsToJson(item.children)}});
    return list;
}

class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    bool Items(const Json& list, const std::string& where, std::vector<ClassificationItem>& items)
    {
        if (!list.is_array())
            return Fail(where + " has items that are not a list.");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string here = where + ", item " + std::to_string(i + 1);
            ClassificationItem item;
            if (!entry.is_object() || !ReadGuid(entry, "guid", item.guid) || !entry.contains("id") || !entry["id"].is_string() ||
                !ReadOptionalText(entry, "name", item.name) || !ReadOptionalText(entry, "description", item.description))
                return Fail(here + " needs a \"guid\" and the texts \"id\", \"name\" and \"description\".");
            item.id = entry["id"].get<std::string>();
            if (item.id.empty() || !ids_.insert(item.id).second)
                return Fail(here + " needs an \"id\" of its own in its system.");
            if (!guids_.insert(item.guid).second)
                return Fail(here + " repeats the identifier of another system or item.");
            if (!Items(entry.value("children", Json::array()), here, item.children))
                return false;
            items.push_back(std::move(item));
        }
        return true;
    }

    bool System(const Json& entry, const std::string& where, ClassificationSystem& system)
    {
        if (!entry.is_object() || !ReadGuid(entry, "guid", system.guid) || !entry.contains("name") || !entry["name"].is_string() ||
            !ReadOptionalText(entry, "description", system.description) || !ReadOptionalText(entry, "source", system.source) ||
            !ReadOptionalText(entry, "version", system.version))
            return Fail(where + " needs a \"guid\" and the texts \"name\", \"description\", \"source\" and \"version\".");
        system.name = entry["name"].get<std::string>();
        if (!guids_.insert(system.guid).second)
            return Fail(where + " repeats the identifier of another system or item.");
        const Json date = entry.value("date", Json::object());
        const auto part = [&date](const char* name, UInt32 limit, UInt32& value) {
            const Json given = date.is_object() ? date.value(name, Json(0)) : Json();
            if (!given.is_number_unsigned() || given.get<UInt64>() > limit)
                return false;
            value = given.get<UInt32>();
            return true;
        };
        if (!part("year", 0xFFFF, system.year) || !part("month", 0xFF, system.month) || !part("day", 0xFF, system.day))
            return Fail(where + " has a \"date\" that is not {\"year\", \"month\", \"day\"}.");
        ids_.clear();
        return Items(entry.value("items", Json::array()), where, system.items);
    }

    bool Fail(const std::string& message)
    {
        error_ = message;
        return false;
    }

private:
    std::string& error_;
    std::set<API_Guid> guids_;
    std::set<std::string> ids_;  // the item identifiers of the system being read
};

}  // namespace

ClassificationSystem* ClassificationStore::FindSystem(const API_Guid& guid)
{
    return const_cast<ClassificationSystem*>(static_cast<const ClassificationStore*>(this)->FindSystem(guid));
}

const ClassificationSystem* ClassificationStore::FindSystem(const API_Guid& guid) const
{
    for (const ClassificationSystem& system : systems_)
        if (system.guid == guid)
            return &system;
    return nullptr;
}

ClassificationItemPlace ClassificationStore::FindItem(const API_Guid& guid)
{
    ClassificationItemPlace place;
    for (ClassificationSystem& system : systems_) {
        if (FindIn(system.items, guid, place)) {
            place.system = &system;
            return place;
        }
    }
    return {};
}

const ClassificationSystem* ClassificationStore::SystemOfItem(const API_Guid& item) const
{
    return const_cast<ClassificationStore*>(this)->FindItem(item).system;
}

bool ClassificationStore::HasItemId(const ClassificationSystem& system, const std::string& id)
{
    bool found = false;
    ForEachItem(system.items, [&](const ClassificationItem& item) {
        found = item.id == id;
        return !found;
    });
    return found;
}

ClassificationSystem& ClassificationStore::AddSystem(ClassificationSystem system)
{
    systems_.push_back(std::move(system));
    return systems_.back();
}

bool ClassificationStore::RemoveSystem(const API_Guid& guid)
{
    const auto system = std::find_if(systems_.begin(), systems_.end(), [&](const ClassificationSystem& s) { return s.guid == guid; });
    if (system == systems_.end())
        return false;
    std::vector<API_Guid> removed;
    ForEachItem(system->items, [&](const ClassificationItem& item) {
        removed.push_back(item.guid);
        return true;
    });
    systems_.erase(system);
    ForgetItems(removed);
    return true;
}

bool ClassificationStore::RemoveItem(const API_Guid& guid)
{
    const ClassificationItemPlace place = FindItem(guid);
    if (place.system == nullptr)
        return false;
    std::vector<API_Guid> removed{guid};
    ForEachItem(place.Item().children, [&](const ClassificationItem& item) {
        removed.push_back(item.guid);
        return true;
    });
    place.siblings->erase(place.siblings->begin() + static_cast<std::ptrdiff_t>(place.index));
    ForgetItems(removed);
    return true;
}

void ClassificationStore::ForgetItems(const std::vector<API_Guid>& items)
{
    for (ElementClassifications& element : elements_)
        std::erase_if(element.items, [&](const API_Guid& item) { return std::find(items.begin(), items.end(), item) != items.end(); });
    std::erase_if(elements_, [](const ElementClassifications& element) { return element.items.empty(); });
}

API_Guid ClassificationStore::ItemOfElement(const API_Guid& element, const API_Guid& system) const
{
    for (const ElementClassifications& entry : elements_) {
        if (entry.element != element)
            continue;
        for (const API_Guid& item : entry.items) {
            const ClassificationSystem* owner = SystemOfItem(item);
            if (owner != nullptr && owner->guid == system)
                return item;
        }
    }
    return APINULLGuid;
}

void ClassificationStore::SetItemOfElement(const API_Guid& element, const API_Guid& item)
{
    const ClassificationSystem* system = SystemOfItem(item);
    if (system == nullptr)
        return;
    const API_Guid previous = ItemOfElement(element, system->guid);
    auto entry = std::find_if(elements_.begin(), elements_.end(), [&](const ElementClassifications& e) { return e.element == element; });
    if (entry == elements_.end()) {
        elements_.push_back({element, {}});
        entry = elements_.end() - 1;
    }
    const auto kept = std::find(entry->items.begin(), entry->items.end(), previous);
    if (previous != APINULLGuid && kept != entry->items.end())
        *kept = item;
    else
        entry->items.push_back(item);
}

void ClassificationStore::RemoveItemOfElement(const API_Guid& element, const API_Guid& item)
{
    for (ElementClassifications& entry : elements_)
        if (entry.element == element)
            std::erase(entry.items, item);
    std::erase_if(elements_, [](const ElementClassifications& entry) { return entry.items.empty(); });
}

Json ClassificationsToJson(const ClassificationStore& store)
{
    Json systems = Json::array();
    for (const ClassificationSystem& system : store.Systems())
        systems.push_back({{"guid", GuidText(system.guid)},
                           {"name", system.name},
                           {"description", system.description},
                           {"source", system.source},
                           {"version", system.version},
                           {"date", {{"year", system.year}, {"month", system.month}, {"day", system.day}}},
                           {"items", ItemsToJson(system.items)}});
    Json elements = Json::array();
    for (const ElementClassifications& entry : store.Elements()) {
        Json items = Json::array();
        for (const API_Guid& item : entry.items)
            items.push_back(GuidText(item));
        elements.push_back({{"element", GuidText(entry.element)}, {"items", items}});
    }
    return {{"systems", systems}, {"elements", elements}};
}

bool ClassificationsFromJson(const Json& document, ClassificationStore& store, std::string& error)
{
    ClassificationStore result;
    Reader reader(error);
    if (!document.is_object())
        return reader.Fail("The project's \"classifications\" is not an object.");
    const Json systems = document.value("systems", Json::array());
    const Json elements = document.value("elements", Json::array());
    if (!systems.is_array() || !elements.is_array())
        return reader.Fail("The project's classification systems and classified elements must be lists.");
    for (std::size_t i = 0; i < systems.size(); ++i) {
        ClassificationSystem system;
        if (!reader.System(systems[i], "Classification system " + std::to_string(i + 1), system))
            return false;
        result.systems_.push_back(std::move(system));
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Json& entry = elements[i];
        const std::string where = "Classified element " + std::to_string(i + 1);
        ElementClassifications classified;
        if (!entry.is_object() || !ReadGuid(entry, "element", classified.element) || !entry.contains("items") ||
            !entry["items"].is_array())
            return reader.Fail(where + " needs an \"element\" identifier and a list of \"items\".");
        std::set<API_Guid> systemsSeen;
        for (const Json& text : entry["items"]) {
            API_Guid item{};
            const Json holder = {{"item", text}};
            const ClassificationSystem* system = ReadGuid(holder, "item", item) ? result.SystemOfItem(item) : nullptr;
            if (system == nullptr)
                return reader.Fail(where + " names an item that no classification system has.");
            if (!systemsSeen.insert(system->guid).second)
                return reader.Fail(where + " has two items of one classification system.");
            classified.items.push_back(item);
        }
        if (std::any_of(result.elements_.begin(), result.elements_.end(),
                        [&](const ElementClassifications& e) { return e.element == classified.element; }))
            return reader.Fail(where + " repeats an element listed before.");
        if (!classified.items.empty())
            result.elements_.push_back(std::move(classified));
    }
    store = std::move(result);
    return true;
}

}  // namespace HostModel
