#pragma once

// The add-on's side of the host interface: its copy of the host's function table, the token and
// registration context it was handed, its own file and resource module.

#include "FunctionTable.hpp"
#include "HostOperationList.hpp"

#include "GSRoot/UniString.hpp"
#include "RS/Resources.hpp"

#include <array>
#include <string>

namespace HostInterface {

// The host version this build is made for (27, 28, 29 or 30); compiled once per version.
Int32 BuildHostMajorVersion();
// The table position of an operation in this build's host version, and the table's size.
Int32 HostOperationPosition(HostOpId id);
USize HostFunctionTableSize();

// Copies the host's table (its size is fixed by the host version of this build) and marks the
// host functions ready. Never undone.
void AdoptHostFunctionTable(const HostFunction* table);
bool HostFunctionsReady();

namespace Detail {
// What every host call reads: the host's functions by operation (not by table position, which
// depends on the host version) and the token. Constant-initialised and never destroyed, so
// usable before and after every other static.
struct CallState {
    std::array<HostFunction, kHostOperationCount> entries{};
    API_Token token = nullptr;
};
extern constinit CallState callState;
}  // namespace Detail

// The table entry of an operation, or nullptr when the table has not arrived, this host
// version has no position for it, or the host left the entry empty.
inline HostFunction HostFunctionEntry(HostOpId id)
{
    return Detail::callState.entries[static_cast<std::size_t>(id)];
}

inline API_Token AddOnToken()
{
    return Detail::callState.token;
}
void SetAddOnToken(API_Token token);
API_RegistrationContext RegistrationContext();
void SetRegistrationContext(API_RegistrationContext context);

// The library file of the add-on and its resource module, known from load on.
const std::string& OwnLibraryPath();
GSResModule OwnResourceModule();

// Lives from load to unload. Built after the add-on's other static objects, so it goes first:
// it closes the resource module and notes a host that unloads without CleanUpAddOn.
class LoadedLibrary {
public:
    LoadedLibrary();
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
};

}  // namespace HostInterface

// The host operations that answer from the add-on's own state and call no host function.
GSResModule HostOwnResourceModuleGet();
