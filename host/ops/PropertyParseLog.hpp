#pragma once

// The conversion objects the add-on lent to value parses, oldest first. They are kept only while
// calls are recorded, so that a test can tell which object each parse was given.

#include "Records/Properties.hpp"

#include <vector>

namespace HostImplementation {

std::vector<const API_PropertyConversionUtilsInterface*>& ConversionUtilsLent();

}  // namespace HostImplementation
