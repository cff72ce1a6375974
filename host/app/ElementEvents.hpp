#pragma once

// The element events of the host: the handlers the add-on installed (new elements, observed
// elements, teamwork reservations), how often it installed each, the elements it observes, and
// the firing of the events. Elements created "by the user" (through the control interface) fire
// the new-element handler; those the add-on creates do not, as it reports them itself. Changes,
// moves and deletions of observed elements fire the observer handler, whoever makes them.

#include "ApiTypes.hpp"
#include "Records/ElementEvents.hpp"

#include <unordered_set>

namespace DevHost {

class Host;

struct ElementEventHooks {
    API_ElementEventHandler newElementHandler = nullptr;
    API_ElementEventHandler observerHandler = nullptr;
    API_ReservationChangeHandler reservationHandler = nullptr;
    Int32 newElementHandlerInstalls = 0;
    Int32 observerHandlerInstalls = 0;
    Int32 reservationHandlerInstalls = 0;
    std::unordered_set<API_Guid> observed;
    // While a handler runs: the element the notified one came from (null for none).
    API_Guid notifiedParent{};

    // Everything goes with the library the handlers are in.
    void Clear() { *this = ElementEventHooks(); }
};

// Hands one event record to a handler (none: nothing happens), with the element the notified one
// came from for the handler to ask for.
void DeliverElementEvent(Host& host, API_ElementEventHandler handler, ElementEventId eventId, const API_Elem_Head& head,
                         const API_Guid& parent);
// A new element "by the user": the new-element handler, when one is installed.
void FireNewElementEvent(Host& host, const API_Elem_Head& head);
// An observed element's event (change, edit, delete); nothing for an element not observed.
void FireObservedElementEvent(Host& host, ElementEventId eventId, const API_Elem_Head& head, const API_Guid& parent = API_Guid{});
// Reservation changes: the reservation handler, when one is installed and something changed.
void FireReservationChangeEvent(Host& host, const GS::HashTable<API_Guid, Int16>& reserved, const GS::HashSet<API_Guid>& released);

}  // namespace DevHost
