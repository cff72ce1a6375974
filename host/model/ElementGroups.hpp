#pragma once

// The group tree of the project: a group holds elements and groups (its members, in the order
// they were given); every element or group is a direct member of at most one group. Groups and
// elements share one identifier space. Suspend Groups lets elements of groups be handled one
// by one; while groups are not suspended, selecting an element selects its whole group.

#include "ApiTypes.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HostModel {

struct ElementGroup {
    API_Guid guid{};
    std::vector<API_Guid> members;
};

class ElementGroups {
public:
    const ElementGroup* Find(const API_Guid& guid) const;
    bool IsGroup(const API_Guid& guid) const { return Find(guid) != nullptr; }
    // The group that directly holds the element or group; null for none.
    API_Guid GroupOf(const API_Guid& member) const;
    // The outermost group above the member; null for a member of no group.
    API_Guid TopGroupOf(const API_Guid& member) const;
    // The elements inside the group, through its nested groups, in member order.
    std::vector<API_Guid> ElementsUnder(const API_Guid& group) const;
    // A new group of the members, each an element or group that is in no group yet, nested as the
    // last member of the parent when that is not null. The caller has checked the members.
    void Create(const API_Guid& guid, const std::vector<API_Guid>& members, const API_Guid& parent);
    // Drops removed elements from their groups; a group left empty leaves its parent too.
    void Forget(const std::unordered_set<API_Guid>& removed);
    const std::vector<ElementGroup>& All() const { return groups_; }
    void Clear();

    bool suspended = false;

private:
    void Reindex();
    std::vector<ElementGroup> groups_;
    std::unordered_map<API_Guid, std::size_t> index_;
    std::unordered_map<API_Guid, API_Guid> groupOf_;
};

// The project file's "groups" ({"guid", "members"} in creation order) and "suspendGroups".
// Reading checks that every element or group is a member of one group at most and that no group
// holds itself; members that are neither elements of the project (isElement) nor groups of the
// file are dropped, as if they had been deleted.
bool ElementGroupsFromJson(const nlohmann::ordered_json& document, const std::function<bool(const API_Guid&)>& isElement,
                           ElementGroups& groups, std::string& error);
void ElementGroupsToJson(const ElementGroups& groups, nlohmann::ordered_json& document);

}  // namespace HostModel
