// Host operations of element groups and the Suspend Groups mode.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <unordered_set>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// An element the current database reaches, or a group.
bool IsGroupable(const HostModel::Project& project, const API_Guid& guid)
{
    return project.FindElementInCurrentDatabase(guid) != nullptr || project.elements.groups.IsGroup(guid);
}

}  // namespace

// Inside an undo step: a new group of at least two members (elements and groups that belong to
// no group yet), nested as the last member of the parent group when one is given.
GSErrCode HostGroupCreate(API_Token, const GS::Array<API_Guid>* members, API_Guid* group, const API_Guid* parentGroup)
{
    DevHost::Host& host = TheHost();
    if (members == nullptr || group == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::Project& project = host.project;
    HostModel::ElementGroups& groups = project.elements.groups;
    if (members->GetSize() < 2)
        return APIERR_BADPARS;
    std::unordered_set<API_Guid> seen;
    for (const API_Guid& member : *members) {
        if (!IsGroupable(project, member))
            return APIERR_NOTFOUND;
        if (!seen.insert(member).second || groups.GroupOf(member) != APINULLGuid)
            return APIERR_BADPARS;
    }
    const API_Guid parent = parentGroup != nullptr ? *parentGroup : APINULLGuid;
    if (parent != APINULLGuid && !groups.IsGroup(parent))
        return APIERR_NOTFOUND;
    const API_Guid created = GSGuid2APIGuid(GS::Guid::Generate());
    groups.Create(created, members->AsStdVector(), parent);
    for (const API_Guid& member : *members)
        if (HostModel::Element* element = project.elements.Find(member))
            element->record.header.groupGuid = created;
    *group = created;
    return NoError;
}

// The group that directly holds the element or group; the null identifier for none.
GSErrCode HostElementGroupGet(API_Token, const API_Guid* element, API_Guid* group)
{
    if (element == nullptr || group == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    if (!IsGroupable(project, *element))
        return APIERR_NOTFOUND;
    *group = project.elements.groups.GroupOf(*element);
    return NoError;
}

// The direct members of the group, in order.
GSErrCode HostGroupElementsGet(API_Token, const API_Guid* group, GS::Array<API_Guid>* members)
{
    if (group == nullptr || members == nullptr)
        return APIERR_BADPARS;
    const HostModel::ElementGroup* found = TheHost().project.elements.groups.Find(*group);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *members = GS::Array<API_Guid>(found->members);
    return NoError;
}

GSErrCode HostSuspendGroupsModeGet(API_Token, bool* suspended)
{
    if (suspended == nullptr)
        return APIERR_BADPARS;
    *suspended = TheHost().project.elements.groups.suspended;
    return NoError;
}

GSErrCode HostSuspendGroupsModeSet(API_Token, bool suspended)
{
    TheHost().project.elements.groups.suspended = suspended;
    return NoError;
}

}  // namespace HostImplementation
