#pragma once

// The 3D window's model, built anew from the project (host/ops/Windows.cpp).

#include "Host.hpp"

namespace HostImplementation {

void BuildWindowModel(DevHost::Host& host);

}  // namespace HostImplementation
