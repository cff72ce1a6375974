#pragma once

#include "GSRoot/Definitions.hpp"

// Installs the general command set group by group and records it in the command catalogue;
// answers the bitwise OR of every installation's result.
GSErrCode RegisterGeneralCommands();
