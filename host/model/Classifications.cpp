/*
 * Keeps the classification data in two plain containers, systems_ and elements_, and answers
 * lookups through hash maps derived from them. Each change must bring both sides along: adding or
 * removing a system or item edits just the index entries concerned, while copying, loading and
 * dropping an element rebuild indexes from the containers. The maps hold list iterators, pointers
 * to lists and vector positions, so the stored nodes must stay where they were indexed. JSON input
 * is checked by Reader first, then put into a fresh store that replaces the caller's only when the
 * whole document has passed.
 */
#include "model/Classifications.hpp"

#include "model/JsonText.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Refuses a missing member, a value that is not a string, text that does not parse and the null
// identifier alike, so callers need no separate null check. On failure guid keeps its former
// value.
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
    // A visitor that returns false ends the whole walk, since the false travels up through each
    // level of the recursion. An empty list gives true, which is how the recursion stops at the
    // leaves.
    for (auto& item : items) {
        if (!visit(item) || !ForEachItem(item.children, visit))
            return false;
    }
    return true;
}

Json ItemsToJson(const ClassificationItems& items)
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

// Checks and converts systems one after another. guids_ lives as long as the reader, so an
// identifier may occur once among all systems and items together; ids_ is emptied for each system,
// so two systems may use the same item id.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    // Reads one list and, through recursion, the lists below it. The position text grows with the
    // depth, as in "Classification system 1, item 2, item 3", so a message points at the exact
    // entry. On failure items may already hold the entries before the bad one, and the caller has
    // to discard them.
    bool Items(const Json& list, const std::string& where, ClassificationItems& items)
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
            // The insertion is both test and registration: it reports false when an earlier item
            // of the system, at any depth, has taken the id.
            if (item.id.empty() || !ids_.insert(item.id).second)
                return Fail(here + " needs an \"id\" of its own in its system.");
            if (!guids_.insert(item.guid).second)
                return Fail(here + " repeats the identifier of another system or item.");
            // A leaf may leave "children" out; the empty list put in its place ends the recursion.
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
        // Accepts only a number stored as unsigned, so -1 and 2020.5 are refused. The limit is
        // tested on the 64-bit value before narrowing: 4294967297 would turn into 1 as a UInt32
        // and slip through. For the year, 65535 passes and 65536 fails.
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

// The separator keeps different pairs apart: "A" with "12" and "A1" with "2" would otherwise both
// give "A12".
std::string NameKey(const std::string& name, const std::string& version)
{
    std::string key = name;
    key.push_back('\0');
    return key + version;
}

// Copies the data alone and builds new indexes, because the other store's iterators and pointers
// lead into its own lists. The default move needs no such step: moving a std::list hands over its
// nodes, so iterators to them stay valid.
ClassificationStore::ClassificationStore(const ClassificationStore& other) : systems_(other.systems_), elements_(other.elements_)
{
    Reindex();
}

ClassificationStore& ClassificationStore::operator=(const ClassificationStore& other)
{
    if (this != &other) {
        // The copy is complete before this store changes, so an exception while copying leaves it
        // as it was.
        ClassificationStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Records the address of each list and the iterator of each item, so the tree must already lie in
// its final place within systems_.
void ClassificationStore::IndexItems(std::list<ClassificationSystem>::iterator system, ClassificationItems& items)
{
    for (auto at = items.begin(); at != items.end(); ++at) {
        itemOf_[at->guid] = ItemEntry{system, &items, at};
        itemIds_[system->guid].insert(at->id);
        IndexItems(system, at->children);
    }
}

// Rebuilds both element maps from nothing. It has to run after any erasure from elements_, since
// later positions shift. uses_ gets entries only for items in use, and ForgetItems relies on that
// by asking merely whether a key is present.
void ClassificationStore::IndexElements()
{
    elementAt_.clear();
    uses_.clear();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        elementAt_[elements_[i].element] = i;
        for (const API_Guid& item : elements_[i].items)
            ++uses_[item];
    }
}

void ClassificationStore::Reindex()
{
    systemOf_.clear();
    systemNamed_.clear();
    itemOf_.clear();
    itemIds_.clear();
    for (auto system = systems_.begin(); system != systems_.end(); ++system) {
        systemOf_[system->guid] = system;
        systemNamed_.emplace(NameKey(system->name, system->version), system);
        // Gives a system without items its empty set of ids too.
        itemIds_[system->guid];
        IndexItems(system, system->items);
    }
    IndexElements();
}

// The pointer stays valid until the system is removed, as list nodes do not move. The guid, name
// and version are index keys: changing them through this pointer would leave the maps with the old
// keys.
ClassificationSystem* ClassificationStore::FindSystem(const API_Guid& guid)
{
    const auto found = systemOf_.find(guid);
    return found != systemOf_.end() ? &*found->second : nullptr;
}

const ClassificationSystem* ClassificationStore::FindSystem(const API_Guid& guid) const
{
    return const_cast<ClassificationStore*>(this)->FindSystem(guid);
}

// Several systems may share a name and version; which of them is returned is then unspecified.
const ClassificationSystem* ClassificationStore::FindSystemNamed(const std::string& name, const std::string& version) const
{
    const auto found = systemNamed_.find(NameKey(name, version));
    return found != systemNamed_.end() ? &*found->second : nullptr;
}

// Test the system pointer for null before calling Item(): in an empty place the iterator refers to
// nothing.
ClassificationItemPlace ClassificationStore::FindItem(const API_Guid& guid)
{
    const auto found = itemOf_.find(guid);
    if (found == itemOf_.end())
        return {};
    return {&*found->second.system, found->second.siblings, found->second.at};
}

const ClassificationSystem* ClassificationStore::SystemOfItem(const API_Guid& item) const
{
    const auto found = itemOf_.find(item);
    return found != itemOf_.end() ? &*found->second.system : nullptr;
}

bool ClassificationStore::HasItemId(const ClassificationSystem& system, const std::string& id) const
{
    const auto ids = itemIds_.find(system.guid);
    return ids != itemIds_.end() && ids->second.contains(id);
}

// Expects identifiers that the store does not hold yet, as a repeated guid would overwrite the
// index entry of the earlier system or item. The system is moved into the list first, so that the
// indexes refer to the stored object and not to the parameter.
ClassificationSystem& ClassificationStore::AddSystem(ClassificationSystem system)
{
    const auto added = systems_.insert(systems_.end(), std::move(system));
    systemOf_[added->guid] = added;
    systemNamed_.emplace(NameKey(added->name, added->version), added);
    itemIds_[added->guid];
    IndexItems(added, added->items);
    return *added;
}

ClassificationItem& ClassificationStore::AddItem(ClassificationSystem& system, ClassificationItems& siblings,
                                                  ClassificationItems::iterator before, ClassificationItem item)
{
    // Throws std::out_of_range for a system that is not in the store, before anything has changed.
    const auto owner = systemOf_.at(system.guid);
    // Only the item itself is indexed below, so children brought along would sit in the tree
    // without being found.
    item.children.clear();
    const auto added = siblings.insert(before, std::move(item));
    itemOf_[added->guid] = ItemEntry{owner, &siblings, added};
    itemIds_[system.guid].insert(added->id);
    return *added;
}

bool ClassificationStore::RemoveSystem(const API_Guid& guid)
{
    const auto found = systemOf_.find(guid);
    if (found == systemOf_.end())
        return false;
    const auto system = found->second;
    // The identifiers are gathered while the tree still exists; ForgetItems needs them after it is
    // gone.
    std::vector<API_Guid> removed;
    ForEachItem(system->items, [&](const ClassificationItem& item) {
        removed.push_back(item.guid);
        return true;
    });
    for (const API_Guid& item : removed)
        itemOf_.erase(item);
    // Systems with the same name and version share this key, so only the entry whose iterator is
    // this system may go.
    const auto [begin, end] = systemNamed_.equal_range(NameKey(system->name, system->version));
    for (auto at = begin; at != end; ++at) {
        if (at->second == system) {
            systemNamed_.erase(at);
            break;
        }
    }
    // The caller's guid may be a reference into the system itself, so its last use comes before
    // the system is erased.
    itemIds_.erase(guid);
    systemOf_.erase(found);
    systems_.erase(system);
    ForgetItems(removed);
    return true;
}

bool ClassificationStore::RemoveItem(const API_Guid& guid)
{
    const auto found = itemOf_.find(guid);
    if (found == itemOf_.end())
        return false;
    // A copy, because the entry found is erased from itemOf_ before its list and iterator are used
    // for the last time.
    const ItemEntry entry = found->second;
    std::vector<API_Guid> removed{guid};
    ForEachItem(entry.at->children, [&](const ClassificationItem& item) {
        removed.push_back(item.guid);
        return true;
    });
    // Ids can be dropped one by one because no other item of the system shares them. This must
    // precede the erasure from the list, which destroys the item and its whole subtree.
    std::unordered_set<std::string>& ids = itemIds_[entry.system->guid];
    ids.erase(entry.at->id);
    ForEachItem(entry.at->children, [&](const ClassificationItem& item) {
        ids.erase(item.id);
        return true;
    });
    for (const API_Guid& item : removed)
        itemOf_.erase(item);
    entry.siblings->erase(entry.at);
    ForgetItems(removed);
    return true;
}

// Elements classified with the items lose them; the walk over the classified elements happens
// only when some element has one of them.
void ClassificationStore::ForgetItems(const std::vector<API_Guid>& items)
{
    if (std::none_of(items.begin(), items.end(), [this](const API_Guid& item) { return uses_.contains(item); }))
        return;
    const std::unordered_set<API_Guid> gone(items.begin(), items.end());
    for (ElementClassifications& element : elements_)
        std::erase_if(element.items, [&](const API_Guid& item) { return gone.contains(item); });
    // An element without items is not kept in the list. Erasing shifts positions and the use
    // counts have dropped, hence the rebuild that follows.
    std::erase_if(elements_, [](const ElementClassifications& element) { return element.items.empty(); });
    IndexElements();
}

// The first match is the answer, since an element has at most one item of a system.
API_Guid ClassificationStore::ItemOfElement(const API_Guid& element, const API_Guid& system) const
{
    const auto found = elementAt_.find(element);
    if (found == elementAt_.end())
        return APINULLGuid;
    for (const API_Guid& item : elements_[found->second].items) {
        const ClassificationSystem* owner = SystemOfItem(item);
        if (owner != nullptr && owner->guid == system)
            return item;
    }
    return APINULLGuid;
}

// An item that no system has is ignored. The element's former item of the same system is looked up
// first and overwritten in its slot, so the order of its items stays; otherwise the new item goes
// to the end.
void ClassificationStore::SetItemOfElement(const API_Guid& element, const API_Guid& item)
{
    const ClassificationSystem* system = SystemOfItem(item);
    if (system == nullptr)
        return;
    const API_Guid previous = ItemOfElement(element, system->guid);
    auto at = elementAt_.find(element);
    if (at == elementAt_.end()) {
        elements_.push_back({element, {}});
        at = elementAt_.emplace(element, elements_.size() - 1).first;
    }
    ElementClassifications& entry = elements_[at->second];
    const auto kept = std::find(entry.items.begin(), entry.items.end(), previous);
    if (previous != APINULLGuid && kept != entry.items.end()) {
        // Counts stay right even when the item is set again: a count of 1 falls to 0, its entry is
        // erased, and the increment below brings it back to 1.
        if (--uses_[previous] == 0)
            uses_.erase(previous);
        *kept = item;
    } else {
        entry.items.push_back(item);
    }
    ++uses_[item];
}

void ClassificationStore::RemoveItemOfElement(const API_Guid& element, const API_Guid& item)
{
    const auto at = elementAt_.find(element);
    if (at == elementAt_.end())
        return;
    ElementClassifications& entry = elements_[at->second];
    const std::size_t before = entry.items.size();
    std::erase(entry.items, item);
    // The count drops only if the element really had the item, so removing an absent one changes
    // nothing.
    if (entry.items.size() != before && --uses_[item] == 0)
        uses_.erase(item);
    if (entry.items.empty()) {
        // Later elements move down by one: after erasing position 2 of 5, positions 3 and 4 become
        // 2 and 3, so elementAt_ must be rebuilt.
        elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(at->second));
        IndexElements();
    }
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

// Works on a local store, so on failure the caller's store is unchanged and error says why. A
// document without "systems" and "elements" gives an empty store.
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
    // Must come before the elements are read, because SystemOfItem answers from the index.
    result.Reindex();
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
            // Wraps the bare list entry in an object so that ReadGuid can check it like any other
            // member.
            const Json holder = {{"item", text}};
            const ClassificationSystem* system = ReadGuid(holder, "item", item) ? result.SystemOfItem(item) : nullptr;
            if (system == nullptr)
                return reader.Fail(where + " names an item that no classification system has.");
            if (!systemsSeen.insert(system->guid).second)
                return reader.Fail(where + " has two items of one classification system.");
            classified.items.push_back(item);
        }
        // Searches the list itself, as elementAt_ is not filled until all elements are in.
        if (std::any_of(result.elements_.begin(), result.elements_.end(),
                        [&](const ElementClassifications& e) { return e.element == classified.element; }))
            return reader.Fail(where + " repeats an element listed before.");
        if (!classified.items.empty())
            result.elements_.push_back(std::move(classified));
    }
    result.IndexElements();
    store = std::move(result);
    return true;
}

}  // namespace HostModel
