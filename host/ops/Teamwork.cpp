// Host operations of teamwork, against the project's simulated teamwork server: who holds which
// element, what this client sent, and what other users sent that it has not received yet.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// What the host answers for a teamwork call on a project that is not shared.
constexpr GSErrCode kNotTeamworkProject = APIERR_REFUSEDCMD;

// Every element must be one of the project's; a request naming another changes nothing.
bool AllElementsKnown(const HostModel::Project& project, const GS::Array<API_Guid>& elements)
{
    for (const API_Guid& guid : elements)
        if (project.elements.Find(guid) == nullptr)
            return false;
    return true;
}

}  // namespace

GSErrCode HostTeamworkSend(API_Token, const GS::UniString* comment)
{
    if (comment == nullptr)
        return APIERR_BADPARS;
    HostModel::Teamwork& teamwork = TheHost().project.teamwork;
    if (!teamwork.shared)
        return kNotTeamworkProject;
    teamwork.sentComments.push_back(comment->ToUtf8());
    return NoError;
}

GSErrCode HostTeamworkReceive(API_Token)
{
    HostModel::Project& project = TheHost().project;
    HostModel::Teamwork& teamwork = project.teamwork;
    if (!teamwork.shared)
        return kNotTeamworkProject;
    for (const HostModel::TeamworkChange& change : teamwork.incoming) {
        if (project.elements.Find(change.element) == nullptr)
            continue;  // the element is gone meanwhile
        if (change.userId == 0)
            teamwork.reservations.erase(change.element);
        else
            teamwork.reservations[change.element] = change.userId;
    }
    teamwork.changesReceived += static_cast<Int32>(teamwork.incoming.size());
    teamwork.incoming.clear();
    return NoError;
}

GSErrCode HostTeamworkElementsReserve(API_Token, const GS::Array<API_Guid>* elements, GS::HashTable<API_Guid, Int16>* conflicts,
                                      bool /*withDialog*/)
{
    if (elements == nullptr || conflicts == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    HostModel::Teamwork& teamwork = project.teamwork;
    if (!teamwork.shared)
        return kNotTeamworkProject;
    if (!AllElementsKnown(project, *elements))
        return APIERR_NOTFOUND;
    for (const API_Guid& guid : *elements) {
        const auto held = teamwork.reservations.find(guid);
        if (held != teamwork.reservations.end() && held->second != teamwork.localUserId)
            conflicts->Put(guid, held->second);
        else
            teamwork.reservations[guid] = teamwork.localUserId;
    }
    return NoError;
}

GSErrCode HostTeamworkElementsRelease(API_Token, const GS::Array<API_Guid>* elements, bool /*withDialog*/)
{
    if (elements == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    HostModel::Teamwork& teamwork = project.teamwork;
    if (!teamwork.shared)
        return kNotTeamworkProject;
    if (!AllElementsKnown(project, *elements))
        return APIERR_NOTFOUND;
    // Only this client's own reservations are its to give back.
    for (const API_Guid& guid : *elements) {
        const auto held = teamwork.reservations.find(guid);
        if (held != teamwork.reservations.end() && held->second == teamwork.localUserId)
            teamwork.reservations.erase(held);
    }
    return NoError;
}

GSErrCode HostTeamworkUserNameGet(API_Token, Int16 userId, GS::UniString* name)
{
    if (name == nullptr)
        return APIERR_BADPARS;
    const HostModel::TeamworkUser* user = TheHost().project.teamwork.FindUser(userId);
    if (user == nullptr)
        return APIERR_NOTFOUND;
    *name = GS::UniString(user->name, CC_UTF8);
    return NoError;
}

}  // namespace HostImplementation
