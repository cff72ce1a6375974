#pragma once

// The identifier of an element in the host's object-style interfaces: the element's GUID, with
// the identifier of the add-on that asks.

#include "ApiTypes.hpp"

namespace ACAPI {

class UniqueID {
public:
    UniqueID(const API_Guid& guid, const API_Guid& addOnGuid) : guid_(guid), addOnGuid_(addOnGuid) {}

    const API_Guid& GetGuid() const { return guid_; }
    const API_Guid& GetAddOnGuid() const { return addOnGuid_; }

private:
    API_Guid guid_;
    API_Guid addOnGuid_;
};

}  // namespace ACAPI
