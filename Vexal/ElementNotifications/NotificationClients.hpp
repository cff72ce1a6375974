#pragma once

// The element-change notification service's load-time objects: the table of registered clients
// with the service's hook flags, the slot of the open notification batch, and the worker threads
// that post finished batches. They are defined with the add-on's other load-time objects
// (Src/AddOnStatics.cpp) in that order, so at unload the workers are waited for before the
// batch slot and the table go.

#include "GSRoot/Array.hpp"
#include "GSRoot/Lock.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Thread.hpp"
#include "GSRoot/UniString.hpp"
#include "IO/URI.hpp"

#include <list>
#include <map>
#include <memory>

// The lists of a notification body, by id.
using NotificationListId = Int32;
inline constexpr NotificationListId kNewElementsList = 0;
inline constexpr NotificationListId kChangedElementsList = 1;
inline constexpr NotificationListId kDeletedElementsList = 2;
inline constexpr NotificationListId kReservedElementsList = 3;
inline constexpr NotificationListId kReleasedElementsList = 4;

struct NotificationClient {
    IO::URI address;
    bool notifyOnNewElement = true;
    bool notifyOnModificationOfAnElement = true;
    bool notifyOnReservationChanges = true;
};

// Clients by their base address ("http://host:port/"), in text order. The host's thread changes
// the table under the lock; workers copy it under the lock.
struct NotificationClientTable {
    GS::Lock lock;
    std::map<GS::UniString, NotificationClient> clients;
    // Set once each by the first registration that needs the hook; never cleared.
    bool newElementHandlerInstalled = false;
    bool elementObserversAttached = false;
    bool reservationHandlerInstalled = false;
};

// The messages queued for each list, in arrival order.
using NotificationBatch = std::map<NotificationListId, GS::Array<GS::ObjectState>>;

// The open batch, touched on the host's thread only; empty when no batch is open.
struct NotificationBatchSlot {
    std::unique_ptr<NotificationBatch> batch;
};

// The worker threads started for finished batches. Ended ones are let go when the next one
// starts; the rest are waited for when the object goes (at unload).
class NotificationWorkers {
public:
    NotificationWorkers() = default;
    NotificationWorkers(const NotificationWorkers&) = delete;
    NotificationWorkers& operator=(const NotificationWorkers&) = delete;
    ~NotificationWorkers() { WaitForAll(); }

    bool Start(GS::RunnableTask task);
    void WaitForAll();
    // Workers started and not yet let go.
    USize GetCount() const { return static_cast<USize>(threads_.size()); }

private:
    std::list<GS::Thread> threads_;
};

extern NotificationClientTable NotificationClientMap;
extern NotificationBatchSlot openNotificationBatch;
extern NotificationWorkers notificationWorkers;
