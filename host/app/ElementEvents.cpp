/*
 * Calls the add-on's element handlers synchronously, on the caller's thread, and discards what
 * they return. New-element and observed-element events share one delivery routine, which publishes
 * the parent element in the host's hooks for the length of the call; reservation changes go
 * straight to their handler.
 */
#include "app/ElementEvents.hpp"

#include "Host.hpp"

namespace DevHost {

void DeliverElementEvent(Host& host, API_ElementEventHandler handler, ElementEventId eventId, const API_Elem_Head& head,
                         const API_Guid& parent)
{
    if (handler == nullptr)
        return;
    ElementEventRecord record{};
    record.eventId = eventId;
    record.elemHead = head;
    // A handler may itself cause another event. Saving the outer parent and restoring it
    // afterwards lets the outer handler still find its own parent once the inner event is done.
    const API_Guid outerParent = host.elementEvents.notifiedParent;
    host.elementEvents.notifiedParent = parent;
    static_cast<void>(handler(&record));
    host.elementEvents.notifiedParent = outerParent;
}

void FireNewElementEvent(Host& host, const API_Elem_Head& head)
{
    DeliverElementEvent(host, host.elementEvents.newElementHandler, ElementEvent_New, head, API_Guid{});
}

void FireObservedElementEvent(Host& host, ElementEventId eventId, const API_Elem_Head& head, const API_Guid& parent)
{
    if (host.elementEvents.observed.count(head.guid) == 0)
        return;
    // Erased before the handler runs, so a second deletion event for the same guid, even one
    // raised from inside the handler, finds nothing observed and stops above.
    if (eventId == ElementEvent_Delete)
        host.elementEvents.observed.erase(head.guid);
    DeliverElementEvent(host, host.elementEvents.observerHandler, eventId, head, parent);
}

void FireReservationChangeEvent(Host& host, const GS::HashTable<API_Guid, Int16>& reserved, const GS::HashSet<API_Guid>& released)
{
    if (host.elementEvents.reservationHandler == nullptr || (reserved.IsEmpty() && released.IsEmpty()))
        return;
    static_cast<void>(host.elementEvents.reservationHandler(&reserved, &released));
}

}  // namespace DevHost
