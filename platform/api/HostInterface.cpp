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

constexpr USize kLargestTable = 676;

struct State {
    std::array<HostFunction, kLargestTable> table{};
    bool ready = false;
    API_Token token = nullptr;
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

void AdoptHostFunctionTable(const HostFunction* table)
{
    State& state = TheState();
    if (table != nullptr)
        std::memcpy(state.table.data(), table, HostFunctionTableSize() * sizeof(HostFunction));
    state.ready = true;
}

bool HostFunctionsReady()
{
    return TheState().ready;
}

HostFunction HostFunctionEntry(HostOpId id)
{
    const State& state = TheState();
    if (!state.ready)
        return nullptr;
    const Int32 position = HostOperationPosition(id);
    if (position < 0 || static_cast<USize>(position) >= HostFunctionTableSize())
        return nullptr;
    return state.table[static_cast<std::size_t>(position)];
}

API_Token AddOnToken()
{
    return TheState().token;
}

void SetAddOnToken(API_Token token)
{
    TheState().token = token;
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
    IO::GetModulePathOfAddress(reinterpret_cast<const void*>(&HostFunctionEntry), state.libraryPath);
    state.resources = RSOpenModuleFromImage(ombravo_resource_image_begin,
                                            static_cast<USize>(ombravo_resource_image_end - ombravo_resource_image_begin));
}

LoadedLibrary::~LoadedLibrary()
{
    State& state = TheState();
    RSCloseModule(state.resources);
    state.resources = nullptr;
    if (state.token != nullptr) {
        DBPrintf("Abnormal add-on termination (\"%s\")\n", state.libraryPath.c_str());
        state.token = nullptr;
    }
}

}  // namespace HostInterface

GSResModule HostOwnResourceModuleGet()
{
    return HostInterface::OwnResourceModule();
}
