// Compiled once per host version: the table of host functions in this version's layout. Every
// entry goes through a trampoline that logs the call and applies injected faults.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace DevHost {

namespace {

// The host takes ownership of some arguments whatever it answers, an injected refusal included.
template <HostOpId Id>
struct OwnedArguments {
    template <typename... Args>
    static void Release(Args&&...)
    {
    }
};
template <>
struct OwnedArguments<HostOpId::HostCommandInstall> {
    static void Release(API_Token, API_AddOnCommand* ownedCommand) { delete ownedCommand; }
};

// What the host offers while no project is open: the application itself, the add-on's own
// identity, registrations and report, the host's own add-ons' commands, and opening a project.
constexpr bool WorksWithoutProject(HostOpId operation)
{
    switch (operation) {
        case HostOpId::HostMenuRegister:
        case HostOpId::HostMenuHandlerInstall:
        case HostOpId::HostMenuItemFlagsGet:
        case HostOpId::HostMenuItemFlagsSet:
        case HostOpId::HostAddOnGuidGet:
        case HostOpId::HostOwnLocationGet:
        case HostOpId::HostCommandInstall:
        case HostOpId::HostPaletteRegister:
        case HostOpId::HostReportWrite:
        case HostOpId::HostAddOnCommandCall:
        case HostOpId::HostProjectOpen:
        case HostOpId::HostApplicationQuit:
        case HostOpId::HostSpecialFolderGet:
        case HostOpId::HostUserIdGet:
        case HostOpId::HostUserOrganizationIdsGet: return true;
        default: return false;
    }
}

template <HostOpId Id, typename Signature>
struct Trampoline;

template <HostOpId Id, typename... Args>
struct Trampoline<Id, GSErrCode(Args...)> {
    template <GSErrCode (*Implementation)(Args...)>
    static GSErrCode Call(Args... args)
    {
        Host& host = TheHost();
        host.logs.Call(Id);
        if constexpr (Id != HostOpId::HostViewRebuild) {
            if (host.windowModelRequested)
                host.BuildRequestedWindowModel();
        }
        // Tested first, so that a call with no fault set never builds the optional answer
        // (whose byte-wide flag read back as a word stalls every call).
        if (host.faults.Active()) {
            if (const auto injected = host.faults.Check(Id)) {
                OwnedArguments<Id>::Release(args...);
                return *injected;
            }
        }
        if constexpr (!WorksWithoutProject(Id)) {
            if (!host.projectOpen) {
                OwnedArguments<Id>::Release(args...);
                return APIERR_NOPLAN;
            }
        }
        try {
            return Implementation(args...);
        } catch (...) {
            return APIERR_GENERAL;
        }
    }
};

}  // namespace

Int32 HostMajorVersion()
{
    return OMBRAVO_HOST_VERSION;
}

const char* DefaultAddOnFileName()
{
    return OMBRAVO_ADDON_FILE_NAME;
}

std::vector<HostFunction> BuildHostFunctionTable(const std::set<HostOpId>& omitted)
{
    std::vector<HostFunction> table(HostFunctionCount(OMBRAVO_HOST_VERSION), nullptr);
#define HOST_OPERATION(name, use, signature, p27, p28, p29, p30)                                                     \
    {                                                                                                                \
        using Entry = HostOperationDetail::EntrySignature<HostTokenUse::use, signature>::type;                       \
        constexpr Int32 position = HostOperationPositionIn(HostOpId::name, OMBRAVO_HOST_VERSION);                    \
        if constexpr (position >= 0) {                                                                               \
            if (omitted.count(HostOpId::name) == 0)                                                                  \
                table[position] =                                                                                    \
                    reinterpret_cast<HostFunction>(&Trampoline<HostOpId::name, Entry>::template Call<&HostImplementation::name>); \
        }                                                                                                            \
    }
#include "HostOperations.def"
#undef HOST_OPERATION
    return table;
}

}  // namespace DevHost
