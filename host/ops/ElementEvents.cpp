// Host operations of the element events: installing the add-on's handlers and observers, and
// the element a notified one came from.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// A null type record means every element type; this host keeps one handler for all of them.
GSErrCode HostNewElementHandlerInstall(API_Token, const API_ElemType* /*type*/, API_ElementEventHandler handler)
{
    DevHost::ElementEventHooks& hooks = TheHost().elementEvents;
    hooks.newElementHandler = handler;
    ++hooks.newElementHandlerInstalls;
    return NoError;
}

GSErrCode HostElementObserverAttach(API_Token, const API_Guid* element, UInt32 /*flags*/)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    if (!host.project.elements.Contains(*element))
        return APIERR_NOTFOUND;
    host.elementEvents.observed.insert(*element);
    return NoError;
}

GSErrCode HostElementObserverHandlerInstall(API_Token, API_ElementEventHandler handler)
{
    DevHost::ElementEventHooks& hooks = TheHost().elementEvents;
    hooks.observerHandler = handler;
    ++hooks.observerHandlerInstalls;
    return NoError;
}

GSErrCode HostReservationChangeHandlerInstall(API_Token, API_ReservationChangeHandler handler, Int32 /*reserved*/)
{
    DevHost::ElementEventHooks& hooks = TheHost().elementEvents;
    hooks.reservationHandler = handler;
    ++hooks.reservationHandlerInstalls;
    return NoError;
}

// Only while a handler runs: the record of the element the notified one was copied from or
// replaced; APIERR_GENERAL (the record untouched) when it came from none.
GSErrCode HostNotificationParentElementGet(API_Token, API_Element* parent, API_ElementMemo* /*memo*/, UInt64 /*memoMask*/,
                                           void* /*userData*/)
{
    if (parent == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    const API_Guid source = host.elementEvents.notifiedParent;
    if (source == APINULLGuid)
        return APIERR_GENERAL;
    if (const HostModel::Element* found = host.project.elements.Find(source))
        *parent = found->record;
    else
        parent->header.guid = source;
    return NoError;
}

}  // namespace HostImplementation
