/*
 * Holds the add-on's process-wide link to its host: operation entries and token in
 * Detail::callState, everything else in one function-local State. Constructing LoadedLibrary fills
 * in the library path and resource module; destroying it closes the module again. In between,
 * AdoptHostFunctionTable sorts the host's table into operation order, so that HostFunctionEntry
 * can index it by id. The setters take no lock.
 */
#include "HostInterface.hpp"

#include "GSRoot/Debug.hpp"
#include "IO/Module.hpp"

#include <array>
#include <cstring>

extern "C" {
// Bounds of the resource image linked into the add-on (section named kResourceSectionName),
// labelled by the resource compiler's output.
extern const unsigned char ombravo_resource_image_begin[];
extern const unsigned char ombravo_resource_image_end[];
}

namespace HostInterface {

namespace {

// Equals the largest count HostFunctionCount returns, the one for host 30. A bigger table would
// make the memcpy in AdoptHostFunctionTable overrun its array.
constexpr USize kLargestTable = 676;

struct State {
    bool ready = false;
    API_RegistrationContext context = nullptr;
    std::string libraryPath;
    GSResModule resources = nullptr;
};

State& TheState()
{
    // Plain data with constant initialisation: usable before and after every other static.
    static State state;
    return state;
}

}  // namespace

constinit Detail::CallState Detail::callState;

void AdoptHostFunctionTable(const HostFunction* table)
{
    std::array<HostFunction, kLargestTable> copy{};
    if (table != nullptr)
        std::memcpy(copy.data(), table, HostFunctionTableSize() * sizeof(HostFunction));
    // Reorders from table position to operation id: an operation at position 7 in this host gets
    // copy[7], one at -1 gets nullptr. After a null table the copy is all null, and so is every
    // entry.
    for (Int32 id = 0; id < kHostOperationCount; ++id) {
        const Int32 position = HostOperationPosition(static_cast<HostOpId>(id));
        Detail::callState.entries[static_cast<std::size_t>(id)] =
            position >= 0 && static_cast<USize>(position) < HostFunctionTableSize() ? copy[static_cast<std::size_t>(position)]
                                                                                   : nullptr;
    }
    TheState().ready = true;
}

bool HostFunctionsReady()
{
    return TheState().ready;
}

void SetAddOnToken(API_Token token)
{
    Detail::callState.token = token;
}

API_RegistrationContext RegistrationContext()
{
    return TheState().context;
}

void SetRegistrationContext(API_RegistrationContext context)
{
    TheState().context = context;
}

const std::string& OwnLibraryPath()
{
    return TheState().libraryPath;
}

GSResModule OwnResourceModule()
{
    return TheState().resources;
}

LoadedLibrary::LoadedLibrary()
{
    State& state = TheState();
    // An address inside this library is enough to find its file, so the function above lends its
    // own.
    IO::GetModulePathOfAddress(reinterpret_cast<const void*>(&AdoptHostFunctionTable), state.libraryPath);
    state.resources = RSOpenModuleFromImage(ombravo_resource_image_begin,
                                            static_cast<USize>(ombravo_resource_image_end - ombravo_resource_image_begin));
}

LoadedLibrary::~LoadedLibrary()
{
    State& state = TheState();
    RSCloseModule(state.resources);
    state.resources = nullptr;
    // A token still set at this point shows that no SetAddOnToken(nullptr) came before the unload.
    if (Detail::callState.token != nullptr) {
        DBPrintf("Abnormal add-on termination (\"%s\")\n", state.libraryPath.c_str());
        Detail::callState.token = nullptr;
    }
}

}  // namespace HostInterface

GSResModule HostOwnResourceModuleGet()
{
    return HostInterface::OwnResourceModule();
}
