#pragma once

// The host's implementation of every host operation, declared from the one list. Each is
// defined in the file of its domain in host/ops/ with exactly the signature the list gives
// (the token, or the registration context and the token, first).

#include "HostOperationList.hpp"

namespace HostImplementation {

#define HOST_OPERATION(name, use, signature, p27, p28, p29, p30) \
    HostOperationDetail::EntrySignature<HostTokenUse::use, signature>::type name;
#include "HostOperations.def"
#undef HOST_OPERATION

}  // namespace HostImplementation
