// The MEP commands' Execute, compiled for each host version: Archicad 27 offers add-ons no MEP
// interface, so that build refuses every MEP request without reading it or asking the host; the
// others hand the parameters to the command's body.

#include "Vexal/Commands/MEP/CommandBodies.hpp"
#include "Vexal/Commands/MEPCommands.hpp"
#include "Vexal/Framework/OfferedExecute.hpp"

namespace {

constexpr bool kHostOffersMEP = OMBRAVO_HOST_VERSION >= 28;

}  // namespace

#define OMBRAVO_MEP_EXECUTE(Name, body) OMBRAVO_EXECUTE_WHERE_OFFERED(Name##Command, kHostOffersMEP, 28, body)

OMBRAVO_MEP_EXECUTE(GetMEPElements, MEPCommandBodies::GetMEPElements(parameters))
OMBRAVO_MEP_EXECUTE(GetMEPRoutingElements, MEPCommandBodies::GetMEPRoutingElements(parameters))
OMBRAVO_MEP_EXECUTE(GetMEPPorts, MEPCommandBodies::GetMEPPorts(parameters))
OMBRAVO_MEP_EXECUTE(GetMEPDistributionSystems, MEPCommandBodies::GetMEPDistributionSystems())
OMBRAVO_MEP_EXECUTE(GetMEPPreferenceTables, MEPCommandBodies::GetMEPPreferenceTables(parameters))
OMBRAVO_MEP_EXECUTE(CreateMEPRoutingElements, MEPCommandBodies::CreateMEPRoutingElements(parameters))
OMBRAVO_MEP_EXECUTE(CreateMEPElements, MEPCommandBodies::CreateMEPElements(parameters))
OMBRAVO_MEP_EXECUTE(ModifyMEPRoutingElements, MEPCommandBodies::ModifyMEPRoutingElements(parameters))
OMBRAVO_MEP_EXECUTE(ConnectMEPElements, MEPCommandBodies::ConnectMEPElements(parameters))

#undef OMBRAVO_MEP_EXECUTE
