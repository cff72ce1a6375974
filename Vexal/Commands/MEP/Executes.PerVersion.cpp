// The MEP commands' Execute, compiled for each host version: every build hands the parameters to
// the command's body.

#include "Vexal/Commands/MEP/CommandBodies.hpp"
#include "Vexal/Commands/MEPCommands.hpp"

GS::ObjectState GetMEPElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::GetMEPElements(parameters);
}

GS::ObjectState GetMEPRoutingElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::GetMEPRoutingElements(parameters);
}

GS::ObjectState GetMEPPortsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::GetMEPPorts(parameters);
}

GS::ObjectState GetMEPDistributionSystemsCommand::Execute(const GS::ObjectState&, GS::ProcessControl&) const
{
    return MEPCommandBodies::GetMEPDistributionSystems();
}

GS::ObjectState GetMEPPreferenceTablesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::GetMEPPreferenceTables(parameters);
}

GS::ObjectState CreateMEPRoutingElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::CreateMEPRoutingElements(parameters);
}

GS::ObjectState CreateMEPElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::CreateMEPElements(parameters);
}

GS::ObjectState ModifyMEPRoutingElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::ModifyMEPRoutingElements(parameters);
}

GS::ObjectState ConnectMEPElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl&) const
{
    return MEPCommandBodies::ConnectMEPElements(parameters);
}
