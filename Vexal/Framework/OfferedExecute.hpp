#pragma once

// The Execute of a command that a host version may offer no interface for: where `offered` (a named
// feature constant of the build) holds it answers `body`, elsewhere the refusal naming the version
// the command needs, without reading the parameters or asking the host. A body the build does not
// offer stays out of it (a discarded branch), so it may be defined for other builds only.

#include "Vexal/Framework/ResultBuilders.hpp"

#define OMBRAVO_EXECUTE_WHERE_OFFERED(Class, offered, neededVersion, body)                                              \
    GS::ObjectState Class::Execute([[maybe_unused]] const GS::ObjectState& parameters, GS::ProcessControl&) const \
    {                                                                                                            \
        if constexpr (offered)                                                                                   \
            return body;                                                                                         \
        else                                                                                                     \
            return CreateRequiresNewerHostResponse(neededVersion);                                               \
    }
