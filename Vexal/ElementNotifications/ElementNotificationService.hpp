#pragma once

// The element-change notification service: clients register a host and a port, and the add-on
// posts them JSON messages over HTTP ("/element_notification") about new, changed, deleted,
// reserved and released elements. Events outside a notification batch are posted at once on
// the host's thread; a batch collects the events of one command and, when it ends, a worker
// thread "ElementNotifications" posts it, one request per client.

#include "ApiTypes.hpp"
#include "Records/ElementEvents.hpp"

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"

#include <optional>

// The time-out of each connection to a client, in milliseconds: for connecting, for sending and
// for the wait for its answer alike. Posts outside a batch run on the host's thread, so a client
// that does not answer must cost it no more than a moment.
inline constexpr UInt32 kNotificationTimeoutMilliseconds = 100;

// The host name used when a registration gives none.
inline constexpr const char* kDefaultNotificationHost = "localhost";

// The entry for element events: the host's (new and observed elements) and the add-on's own,
// -1 opening and -2 ending a notification batch. Answers 0 in every case.
GSErrCode ElementEventHandler(const ElementEventRecord* record);
// The entry for teamwork reservation changes; answers 0.
GSErrCode ReservationChangeHandler(const GS::HashTable<API_Guid, Int16>* reserved, const GS::HashSet<API_Guid>* released);

// Around the model changes of a command that creates elements: the events between them reach
// each client in one request, posted from a worker thread.
void NotificationBatchBegin();
void NotificationBatchEnd();
// A new element the add-on made, reported into the open batch (the host fires no event for it).
void NotificationNewElement(const API_Elem_Head& head);

// The client key ("http://host:port/") of a registration or removal request; the failed
// execution result to answer when "port" or "host" is unusable.
std::optional<GS::ObjectState> ReadNotificationClientKey(const GS::ObjectState& parameters, GS::UniString& key);

// Whether a host text names a host and nothing else: a host name or IPv4 address (ASCII letters,
// digits, '-' and '.') or a bracketed IPv6 literal.
bool IsNotificationHostText(const GS::UniString& host);

struct NotificationChoices {
    bool notifyOnNewElement = true;
    bool notifyOnModificationOfAnElement = true;
    bool notifyOnReservationChanges = true;
};

// Adds the client, or gives a registered one the new choices, and installs the host hooks the
// choices need (each once per loaded add-on).
void RegisterNotificationClient(const GS::UniString& key, const NotificationChoices& choices);
// False when no client has the key.
bool UnregisterNotificationClient(const GS::UniString& key);
