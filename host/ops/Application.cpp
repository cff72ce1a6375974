// Host operations of the host application itself: quitting, its special folders and the
// signed-in user's identity.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// The host quits once the command that asked has answered: the main loop stops after it.
GSErrCode HostApplicationQuit(API_Token)
{
    DevHost::Host& host = TheHost();
    // An open undo step refuses the quit, so a command must close its step before asking. A
    // refusal leaves quitRequested as it was, so a request accepted earlier still stands.
    if (host.undoStepOpen || host.options.refuseQuit)
        return APIERR_REFUSEDCMD;
    host.quitRequested = true;
    return NoError;
}

GSErrCode HostSpecialFolderGet(API_Token, API_SpecialFolderID folder, IO::Location* location)
{
    if (location == nullptr || !DevHost::HostFolders::IsSpecialFolder(folder))
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    std::string error;
    const std::optional<std::string> path = host.folders.SpecialFolder(folder, error);
    // The reason goes to the debug log alone; the caller gets the general code and its location
    // stays untouched.
    if (!path) {
        host.logs.Debug("HostSpecialFolderGet: " + error);
        return APIERR_GENERAL;
    }
    *location = IO::Location(*path);
    return NoError;
}

GSErrCode HostUserIdGet(API_Token, const API_Guid* addOnGuid, GS::UniString* userId)
{
    // The add-on's identifier must be given and not null, but it takes no part in the answer.
    if (addOnGuid == nullptr || *addOnGuid == APINULLGuid || userId == nullptr)
        return APIERR_BADPARS;
    const DevHost::UserIdentity& user = TheHost().user;
    // A missing id is an error, not an empty text.
    if (!user.userId)
        return APIERR_GENERAL;
    *userId = GS::UniString(user.userId->c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostUserOrganizationIdsGet(API_Token, const API_Guid* addOnGuid, GS::Array<GS::UniString>* organizationIds)
{
    if (addOnGuid == nullptr || *addOnGuid == APINULLGuid || organizationIds == nullptr)
        return APIERR_BADPARS;
    const DevHost::UserIdentity& user = TheHost().user;
    // A list that is present but empty passes and yields an empty array; an absent list fails.
    if (!user.userId || !user.organizationIds)
        return APIERR_GENERAL;
    // Cleared after the checks, so a failed call keeps the caller's entries and a successful one
    // replaces them.
    organizationIds->Clear();
    for (const std::string& organization : *user.organizationIds)
        organizationIds->Push(GS::UniString(organization.c_str(), CC_UTF8));
    return NoError;
}

}  // namespace HostImplementation
