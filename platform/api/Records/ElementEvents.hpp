#pragma once

// Element events of the host interface: the record the host hands to an add-on's element event
// handler (for new elements and for observed ones), and the teamwork reservation changes.

#include "Records/Elements.hpp"

#include "GSRoot/HashSet.hpp"
#include "GSRoot/HashTable.hpp"

// The event ids the host sends. Ids 6 to 18 are the host's undo, redo, merge and teamwork
// variants of these; a handler gets only the ids the host fires.
enum ElementEventId : Int32 {
    ElementEvent_BatchBegin = -1,  // add-on internal: a notification batch opens
    ElementEvent_BatchEnd = -2,    // add-on internal: the open batch ends
    ElementEvent_New = 1,
    ElementEvent_Copy = 2,
    ElementEvent_Change = 3,
    ElementEvent_Edit = 4,
    ElementEvent_Delete = 5,
};

struct ElementEventRecord {
    Int32 eventId;
    API_Elem_Head elemHead;
};

using API_ElementEventHandler = GSErrCode (*)(const ElementEventRecord* record);
// Newly reserved elements with the teamwork user that holds each, and released elements.
using API_ReservationChangeHandler = GSErrCode (*)(const GS::HashTable<API_Guid, Int16>* reserved, const GS::HashSet<API_Guid>* released);
