#pragma once

// The host's table of service functions handed to the add-on at load. Its size and the
// position of every operation depend on the host version.

#include "GSRoot/Definitions.hpp"

using HostFunction = void (*)();

constexpr USize HostFunctionCount(Int32 hostMajorVersion)
{
    switch (hostMajorVersion) {
        case 27: return 648;
        case 28: return 643;
        case 29: return 644;
        case 30: return 676;
        default: return 0;
    }
}

inline constexpr Int32 kSupportedHostVersions[] = {27, 28, 29, 30};

using GetExportedFuncAddrsExport = void (*)(struct AddOnExportRecord* record);
using SetImportedFuncAddrsExport = GSErrCode (*)(const HostFunction* table);
