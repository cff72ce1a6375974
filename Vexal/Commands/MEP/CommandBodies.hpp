#pragma once

// What each MEP command does with its parameters. Each command's Execute hands its parameters
// here, from a file of its own per host version.

#include "ApiTypes.hpp"
#include "GSRoot/ObjectState.hpp"

namespace MEPCommandBodies {

// The add-on's identifier, which every MEP identifier carries; the null one when the host does
// not give it (the library's calls then fail).
API_Guid AddOnGuid();

GS::ObjectState GetMEPElements(const GS::ObjectState& parameters);
GS::ObjectState GetMEPRoutingElements(const GS::ObjectState& parameters);
GS::ObjectState GetMEPPorts(const GS::ObjectState& parameters);
GS::ObjectState GetMEPDistributionSystems();
GS::ObjectState GetMEPPreferenceTables(const GS::ObjectState& parameters);
GS::ObjectState CreateMEPRoutingElements(const GS::ObjectState& parameters);
GS::ObjectState CreateMEPElements(const GS::ObjectState& parameters);
GS::ObjectState ModifyMEPRoutingElements(const GS::ObjectState& parameters);
GS::ObjectState ConnectMEPElements(const GS::ObjectState& parameters);

}  // namespace MEPCommandBodies
