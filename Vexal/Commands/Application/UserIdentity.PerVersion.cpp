// "GetUserGSID": the signed-in user's identity. Archicad 27 offers add-ons no user identity, so
// that build refuses the command without asking the host.

#include "Vexal/Commands/ApplicationCommands.hpp"

#include "ACAPI/UserIdentity.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

constexpr bool kHostOffersUserIdentity = OMBRAVO_HOST_VERSION >= 28;

GS::ObjectState ReadUserIdentity()
{
    const GS::UniString notSignedIn("Failed to get GSID user ID. User may not be signed in.");
    API_Guid addOnGuid = APINULLGuid;
    if (HostAddOnGuidGet(&addOnGuid) != NoError)
        return CreateErrorResponse(APIERR_GENERAL, notSignedIn);
    const ACAPI::GSID gsid(addOnGuid);
    const GS::Optional<GS::UniString> userId = gsid.GetUserId();
    if (!userId.has_value())
        return CreateErrorResponse(APIERR_GENERAL, notSignedIn);

    GS::ObjectState answer("userId", *userId);
    const auto addOrganization = answer.AddList<GS::UniString>("organizationIds");
    // A user of no organization, or one whose organizations the host does not know, has none.
    if (const auto organizations = gsid.GetOrganizationIds())
        for (const GS::UniString& organization : *organizations)
            addOrganization(organization);
    return answer;
}

}  // namespace

GS::ObjectState GetUserGSIDCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    if constexpr (kHostOffersUserIdentity)
        return ReadUserIdentity();
    else
        return CreateErrorResponse(APIERR_NOTOFFERED, GS::UniString("GetUserGSID requires Archicad 27 or later."));
}
