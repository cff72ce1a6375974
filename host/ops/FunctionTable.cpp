// Compiled once per host version: the table of host functions in this version's layout. Every
// entry goes through a trampoline that logs the call and applies injected faults.

#include "Host.hpp"
#include "HostInstance.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/Model3DReads.hpp"

#include <cassert>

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
        case HostOpId::HostCommandCatalogReaderInstall:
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

// Operations served here with the host the trampoline already has, in its own code: the 3D
// component reads, which a model export makes by the hundred thousand.
template <HostOpId Id>
struct ServedWithHost {
    static constexpr bool value = false;
};
template <>
struct ServedWithHost<HostOpId::Host3DComponentGet> {
    static constexpr bool value = true;
    static constexpr auto Serve = &HostImplementation::WithHost::Host3DComponentGet;
};
template <>
struct ServedWithHost<HostOpId::Host3DComponentCountGet> {
    static constexpr bool value = true;
    static constexpr auto Serve = &HostImplementation::WithHost::Host3DComponentCountGet;
};

template <HostOpId Id, typename Signature>
struct Trampoline;

template <HostOpId Id, typename... Args>
struct Trampoline<Id, GSErrCode(Args...)> {
    template <GSErrCode (*Implementation)(Args...)>
    static GSErrCode Call(Args... args)
    {
        assert(Detail::currentHost != nullptr);
        Host& host = *Detail::currentHost;
        if (host.callChecks.AnyOn()) [[unlikely]]
            return CallChecked<Implementation>(host, args...);
        return Run<Implementation>(host, args...);
    }

private:
    // Out of the way of the usual call, which then needs no frame of its own.
    template <GSErrCode (*Implementation)(Args...)>
    [[gnu::noinline, gnu::cold]] static GSErrCode CallChecked(Host& host, Args... args)
    {
        host.logs.Call(Id);
        if constexpr (Id != HostOpId::HostViewRebuild) {
            if (host.WindowModelRequested())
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
        return Run<Implementation>(host, args...);
    }

    template <GSErrCode (*Implementation)(Args...)>
    static GSErrCode Run(Host& host, Args... args)
    {
        if constexpr (!WorksWithoutProject(Id)) {
            if (!host.projectOpen) {
                OwnedArguments<Id>::Release(args...);
                return APIERR_NOPLAN;
            }
        }
        try {
            if constexpr (ServedWithHost<Id>::value)
                return ServedWithHost<Id>::Serve(host, args...);
            else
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
