#pragma once

#include "GSRoot/Definitions.hpp"

#include <functional>
#include <vector>

// The install actions of the own command family, in their fixed order. Each creates one command
// object and hands it to the host, answering the host's code.
std::vector<std::function<GSErrCode()>> BuildOwnCommandInstallList();
