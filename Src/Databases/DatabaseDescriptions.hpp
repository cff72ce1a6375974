#pragma once

// The window type names the own commands use on the wire, and the description of a database.

#include "HostOperationList.hpp"

#include "GSRoot/ObjectState.hpp"

#include <optional>

namespace Ombravo {

// Exactly "FloorPlan", "Section", "Detail", "3D", "Layout", "Elevation", "Worksheet" and
// "DocumentFrom3D", in that letter case.
std::optional<API_WindowTypeID> WindowTypeFromString(const GS::UniString& name);
// Those names, and "Other" for any other type.
const char* WindowTypeToString(API_WindowTypeID type);

// "databaseId" ({"guid"}), "windowType", "name" and "referenceId", in that order.
GS::ObjectState DescribeDatabase(const API_DatabaseInfo& database);

}  // namespace Ombravo
