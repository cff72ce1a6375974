#pragma once

// The add-on's host operations: one callable per line of HostOperations.def. Each call puts the
// token (and, where the host wants it, the registration context) in front of the caller's
// arguments and answers 0x81060387 without calling anything when the host lacks the operation.

#include "HostInterface.hpp"
#include "HostOperationList.hpp"

template <HostOpId Id, HostTokenUse Use, typename Signature>
struct HostOperation;

// Operations that take ownership of an argument release it themselves when the host lacks them.
template <HostOpId Id>
struct ReleaseWhenNotOffered {
    template <typename... Args>
    static void Release(Args&&...)
    {
    }
};
template <>
struct ReleaseWhenNotOffered<HostOpId::HostCommandInstall> {
    static void Release(API_AddOnCommand* ownedCommand) { delete ownedCommand; }
};

template <HostOpId Id, HostTokenUse Use, typename... Args>
struct HostOperation<Id, Use, GSErrCode(Args...)> {
    GSErrCode operator()(Args... args) const
    {
        using Entry = typename HostOperationDetail::EntrySignature<Use, GSErrCode(Args...)>::type*;
        const HostFunction function = HostInterface::HostFunctionEntry(Id);
        if (function == nullptr) {
            ReleaseWhenNotOffered<Id>::Release(args...);
            return APIERR_NOTOFFERED;
        }
        const auto entry = reinterpret_cast<Entry>(function);
        if constexpr (Use == HostTokenUse::NoToken)
            return entry(args...);
        else if constexpr (Use == HostTokenUse::Token)
            return entry(HostInterface::AddOnToken(), args...);
        else
            return entry(HostInterface::RegistrationContext(), HostInterface::AddOnToken(), args...);
    }
};

#define HOST_OPERATION(name, use, signature, p27, p28, p29, p30) \
    inline constexpr HostOperation<HostOpId::name, HostTokenUse::use, signature> name{};
#include "HostOperations.def"
#undef HOST_OPERATION
