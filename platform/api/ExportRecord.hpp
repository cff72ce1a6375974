#pragma once

// The hand-shake between host and add-on: the record the add-on fills through its export
// GetExportedFuncAddrs, the entry points it names, and the host's description record.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"
#include "ApiTypes.hpp"

#include <cstddef>

struct API_AddOnDescription {
    GS::UniString name;
    GS::UniString description;
};

// DescribeAddOn answers how the host should keep the add-on; 2 asks for it to stay loaded.
inline constexpr Int32 kAddOnStaysLoaded = 2;

using DescribeAddOnEntry = Int32 (*)(API_AddOnDescription* description);
using RegisterMenusEntry = GSErrCode (*)(API_RegistrationContext context);
using InitializeEntry = GSErrCode (*)(API_Token token);
using CleanUpAddOnEntry = GSErrCode (*)();

// 120 bytes, little-endian, filled completely by the add-on.
struct AddOnExportRecord {
    UInt32 versionWord;  // host major version in the high 16 bits, 1 in the low 16 bits
    UInt32 reserved0;
    DescribeAddOnEntry describeAddOn;
    RegisterMenusEntry registerMenus;
    InitializeEntry initialize;
    CleanUpAddOnEntry cleanUpAddOn;
    UInt32 hostVersion;  // 29000 for Archicad 29
    UInt8 reserved[76];
};
static_assert(sizeof(AddOnExportRecord) == 120);
static_assert(offsetof(AddOnExportRecord, describeAddOn) == 8);
static_assert(offsetof(AddOnExportRecord, cleanUpAddOn) == 32);
static_assert(offsetof(AddOnExportRecord, hostVersion) == 40);
static_assert(offsetof(AddOnExportRecord, reserved) == 44);

constexpr UInt32 ExportVersionWord(Int32 hostMajorVersion)
{
    return (static_cast<UInt32>(hostMajorVersion) << 16) | 1u;
}

constexpr UInt32 ExportHostVersion(Int32 hostMajorVersion)
{
    return static_cast<UInt32>(hostMajorVersion) * 1000u;
}

// The two exports of every add-on, looked up by name.
inline constexpr const char* kGetExportedFuncAddrsName = "GetExportedFuncAddrs";
inline constexpr const char* kSetImportedFuncAddrsName = "SetImportedFuncAddrs";
