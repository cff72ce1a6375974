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

template <HostOpId Id, typename Signature>
struct Trampoline;

template <HostOpId Id, typename... Args>
struct Trampoline<Id, GSErrCode(Args...)> {
    template <GSErrCode (*Implementation)(Args...)>
    static GSErrCode Call(Args... args)
    {
        Host& host = TheHost();
        host.logs.Call(Id);
        if (const auto injected = host.faults.Check(Id)) {
            OwnedArguments<Id>::Release(args...);
            return *injected;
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
