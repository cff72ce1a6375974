/*
 * Keeps a tree of groups as a flat list in creation order, with two lookup tables derived from it:
 * a group's position in the list, and the group directly above a member. Queries climb the tree
 * through the second table and descend through the member lists, so both must agree with the list
 * after every change. Creating a group updates the tables in place, while forgetting members
 * shifts positions and rebuilds them. Reading from JSON checks the whole document first, then
 * builds the tree through those same two operations.
 */
#include "model/ElementGroups.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// The type test comes first because get<std::string> throws on any other JSON type. The null
// identifier is refused even when it parses, since GroupOf and Create use it to mean "no group".
bool ReadGuid(const Json& value, API_Guid& guid)
{
    GS::Guid parsed;
    if (!value.is_string() || !parsed.ConvertFromString(value.get<std::string>().c_str()))
        return false;
    guid = GSGuid2APIGuid(parsed);
    return guid != APINULLGuid;
}

}  // namespace

// The pointer goes into groups_, so it holds only until the next Create, Forget or Clear.
const ElementGroup* ElementGroups::Find(const API_Guid& guid) const
{
    const auto found = index_.find(guid);
    return found == index_.end() ? nullptr : &groups_[found->second];
}

API_Guid ElementGroups::GroupOf(const API_Guid& member) const
{
    const auto found = groupOf_.find(member);
    return found == groupOf_.end() ? APINULLGuid : found->second;
}

// Climbs one parent at a time and keeps the last group seen. The loop ends only because no group
// holds itself, directly or through others.
API_Guid ElementGroups::TopGroupOf(const API_Guid& member) const
{
    API_Guid top = APINULLGuid;
    for (API_Guid group = GroupOf(member); group != APINULLGuid; group = GroupOf(group))
        top = group;
    return top;
}

// An identifier that is not a group counts as an element, so stale members would be returned too.
// A starting identifier that is no group gives an empty list rather than itself.
std::vector<API_Guid> ElementGroups::ElementsUnder(const API_Guid& group) const
{
    std::vector<API_Guid> elements;
    // Depth first, so that the elements come in member order.
    std::function<void(const API_Guid&)> visit = [&](const API_Guid& guid) {
        const ElementGroup* found = Find(guid);
        if (found == nullptr) {
            elements.push_back(guid);
            return;
        }
        for (const API_Guid& member : found->members)
            visit(member);
    };
    if (Find(group) != nullptr)
        visit(group);
    return elements;
}

void ElementGroups::Create(const API_Guid& guid, const std::vector<API_Guid>& members, const API_Guid& parent)
{
    // Taken before the push_back, when the size is still the position the new group is about to
    // get.
    index_[guid] = groups_.size();
    groups_.push_back(ElementGroup{guid, members});
    for (const API_Guid& member : members)
        groupOf_[member] = guid;
    if (parent != APINULLGuid) {
        // The parent must already exist: at() throws for an unknown one, and by then the new group
        // has been stored.
        groups_[index_.at(parent)].members.push_back(guid);
        groupOf_[guid] = parent;
    }
}

// The identifiers may also name groups: such a group is dropped, and its members stay behind
// without a group unless they are listed too.
void ElementGroups::Forget(const std::unordered_set<API_Guid>& removed)
{
    std::unordered_set<API_Guid> gone = removed;
    // With P holding G and G holding only x, removing x empties G in the first pass. If P comes
    // before G in the list, P loses G only in the second pass, and a third finds nothing to
    // change.
    bool changed = true;
    // A group emptied by the removal goes too, which may empty its own parent.
    while (changed) {
        changed = false;
        for (ElementGroup& group : groups_) {
            if (gone.count(group.guid) != 0)
                continue;
            const std::size_t before = group.members.size();
            group.members.erase(std::remove_if(group.members.begin(), group.members.end(),
                                               [&gone](const API_Guid& member) { return gone.count(member) != 0; }),
                                group.members.end());
            // Only a group that lost a member here is dropped; one that was already empty stays.
            if (group.members.size() != before && group.members.empty()) {
                gone.insert(group.guid);
                changed = true;
            }
        }
    }
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [&gone](const ElementGroup& group) { return gone.count(group.guid) != 0; }),
                  groups_.end());
    // Erasing moved the later groups forward, so the stored positions no longer fit.
    Reindex();
}

void ElementGroups::Clear()
{
    groups_.clear();
    index_.clear();
    groupOf_.clear();
    suspended = false;
}

void ElementGroups::Reindex()
{
    index_.clear();
    groupOf_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        index_[groups_[i].guid] = i;
        for (const API_Guid& member : groups_[i].members)
            groupOf_[member] = groups_[i].guid;
    }
}

bool ElementGroupsFromJson(const Json& document, const std::function<bool(const API_Guid&)>& isElement, ElementGroups& groups,
                           std::string& error)
{
    // Filled apart from the caller's groups, which therefore stay untouched when reading fails.
    ElementGroups result;
    if (document.contains("suspendGroups")) {
        if (!document["suspendGroups"].is_boolean()) {
            error = "The project's \"suspendGroups\" is not a boolean.";
            return false;
        }
        result.suspended = document["suspendGroups"].get<bool>();
    }
    if (!document.contains("groups")) {
        groups = std::move(result);
        return true;
    }
    const Json& list = document["groups"];
    if (!list.is_array()) {
        error = "The project's \"groups\" is not a list.";
        return false;
    }
    std::vector<ElementGroup> read;
    std::unordered_set<API_Guid> groupIds;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "Group " + std::to_string(i + 1);
        const Json& item = list[i];
        ElementGroup group;
        if (!item.is_object() || !item.contains("guid") || !ReadGuid(item["guid"], group.guid)) {
            error = where + " has no identifier.";
            return false;
        }
        // Elements and groups are looked up by the same kind of identifier, so one shared by both
        // would make a member ambiguous. The insert also catches a second group with the same
        // identifier.
        if (isElement(group.guid) || !groupIds.insert(group.guid).second) {
            error = where + " needs an identifier of its own.";
            return false;
        }
        if (!item.contains("members") || !item["members"].is_array()) {
            error = where + " has no list of members.";
            return false;
        }
        for (const Json& member : item["members"]) {
            API_Guid guid{};
            if (!ReadGuid(member, guid)) {
                error = where + " has a member that is no identifier.";
                return false;
            }
            group.members.push_back(guid);
        }
        read.push_back(std::move(group));
    }
    // Parents are gathered only after all groups are read, because a group may list a nested group
    // that comes later in the file.
    std::unordered_map<API_Guid, API_Guid> groupOf;
    std::unordered_set<API_Guid> unknown;
    for (const ElementGroup& group : read) {
        for (const API_Guid& member : group.members) {
            if (!isElement(member) && groupIds.count(member) == 0)
                unknown.insert(member);
            // The emplace fails on the second mention of a member, also within one list and for
            // members that are about to be dropped as unknown.
            if (!groupOf.emplace(member, group.guid).second) {
                error = "The element or group " + GuidText(member) + " is a member of more than one group.";
                return false;
            }
        }
    }
    for (const ElementGroup& group : read) {
        // Follows the parents up from each group and stops at the first identifier met twice. With
        // A holding B and B holding A, the walk from A adds B, then meets A again. This has to
        // pass before the tree is built, since TopGroupOf and ElementsUnder would not end on a
        // loop.
        std::unordered_set<API_Guid> above{group.guid};
        for (auto up = groupOf.find(group.guid); up != groupOf.end(); up = groupOf.find(up->second)) {
            if (!above.insert(up->second).second) {
                error = "The group " + GuidText(group.guid) + " holds itself.";
                return false;
            }
        }
    }
    // Nested groups are created as members of their parents: add them in file order, members as given.
    for (const ElementGroup& group : read)
        result.Create(group.guid, group.members, APINULLGuid);
    // Members the project does not have are dropped, as if they had been deleted.
    if (!unknown.empty())
        result.Forget(unknown);
    groups = std::move(result);
    return true;
}

// Groups are written in creation order, which reading keeps. Only these two keys of the document
// are replaced.
void ElementGroupsToJson(const ElementGroups& groups, Json& document)
{
    Json list = Json::array();
    for (const ElementGroup& group : groups.All()) {
        Json members = Json::array();
        for (const API_Guid& member : group.members)
            members.push_back(GuidText(member));
        list.push_back({{"guid", GuidText(group.guid)}, {"members", members}});
    }
    document["groups"] = list;
    document["suspendGroups"] = groups.suspended;
}

}  // namespace HostModel
