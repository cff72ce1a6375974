#pragma once

// The work of "GetIfcProperties" and "SetIfcProperties" where the host keeps IFC properties on
// elements for add-ons (Archicad 27 and 28), and their refusal where it does not.

#include "GSRoot/ObjectState.hpp"

#include "HostOperations.hpp"

namespace Ombravo {

// Whether this build's host offers the element IFC property operations.
constexpr bool HostOffersElementIfcProperties(Int32 hostVersion)
{
    return HostOperationPositionIn(HostOpId::HostElementIfcPropertiesGet, hostVersion) >= 0 &&
           HostOperationPositionIn(HostOpId::HostElementIfcPropertySet, hostVersion) >= 0;
}

GS::ObjectState ReadElementIfcProperties(const GS::ObjectState& parameters);
GS::ObjectState WriteElementIfcProperties(const GS::ObjectState& parameters);
GS::ObjectState RefuseElementIfcProperties();

}  // namespace Ombravo
