// The bodies of the two IFC property commands differ by host version: Archicad 27 and 28 keep
// IFC properties on elements for add-ons, later hosts give no way to.

#include "Src/Commands/ElementIfcProperties.hpp"
#include "Src/Commands/GetIfcPropertiesCommand.hpp"
#include "Src/Commands/SetIfcPropertiesCommand.hpp"

namespace Ombravo {

namespace {
constexpr bool kElementIfcProperties = HostOffersElementIfcProperties(OMBRAVO_HOST_VERSION);
}  // namespace

GS::ObjectState GetIfcPropertiesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    if constexpr (kElementIfcProperties)
        return ReadElementIfcProperties(parameters);
    else
        return RefuseElementIfcProperties();
}

GS::ObjectState SetIfcPropertiesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    if constexpr (kElementIfcProperties)
        return WriteElementIfcProperties(parameters);
    else
        return RefuseElementIfcProperties();
}

}  // namespace Ombravo
