#pragma once

// The signed-in user's identity as the host's object-style interface offers it to an add-on,
// made with the add-on's identifier. The host answers nothing while no user is signed in, and
// no organizations when it does not know them. Archicad 27 offers no user identity: there every
// question answers nothing.

#include "HostOperations.hpp"

#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"

#include <set>

namespace ACAPI {

class GSID {
public:
    explicit GSID(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    GS::Optional<GS::UniString> GetUserId() const
    {
        GS::UniString userId;
        if (HostUserIdGet(&addOnGuid_, &userId) != NoError)
            return std::nullopt;
        return userId;
    }

    // The organizations the user belongs to, each once, in ascending order.
    GS::Optional<std::set<GS::UniString>> GetOrganizationIds() const
    {
        GS::Array<GS::UniString> listed;
        if (HostUserOrganizationIdsGet(&addOnGuid_, &listed) != NoError)
            return std::nullopt;
        return std::set<GS::UniString>(listed.begin(), listed.end());
    }

private:
    API_Guid addOnGuid_;
};

}  // namespace ACAPI
