#pragma once

// The element-change notification service's load-time objects: the table of registered clients,
// the slot of the open notification batch and the sender thread object.

#include "GSRoot/HashTable.hpp"
#include "GSRoot/Lock.hpp"
#include "GSRoot/Thread.hpp"
#include "GSRoot/UniString.hpp"

struct NotificationClient {
    GS::UniString host;
    Int32 port = 0;
};

// Clients keyed by "host:port"; shared between the host's thread and the sender threads.
struct NotificationClientTable {
    GS::Lock lock;
    GS::HashTable<GS::UniString, NotificationClient> clients;
};

class NotificationBatch;

// Defined with the add-on's other load-time objects (Src/AddOnStatics.cpp).
extern NotificationClientTable NotificationClientMap;
extern NotificationBatch* openNotificationBatch;
extern GS::Thread notificationThread;
