/*
 * Turns element events and reservation changes into JSON messages and posts them to the registered
 * HTTP clients. The two handlers build a message and pass it to QueueOrSendNotification, which
 * adds it to the open batch or, with none open, posts it on the calling thread. Closing a batch
 * moves it into a MessageSenderTask, whose worker copies the client table under the lock and posts
 * without it. Registration writes the table under the same lock, then installs the hooks that feed
 * the handlers. The batch slot and the hook flags are used without the lock, so they depend on
 * staying on the host's thread.
 */
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/NotificationClients.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "GSRoot/Debug.hpp"
#include "HTTP/Client.hpp"
#include "JSONConversion/JSONConversion.hpp"

#include <string>
#include <vector>

namespace {

// A new list id needs a case both here and in Subscribes, whose default of false would otherwise
// keep the list from every client.
const char* ListMemberName(NotificationListId list)
{
    switch (list) {
        case kNewElementsList: return "newElements";
        case kChangedElementsList: return "changedElements";
        case kDeletedElementsList: return "deletedElements";
        case kReservedElementsList: return "reservedElements";
        case kReleasedElementsList: return "releasedElements";
        default: return nullptr;
    }
}

// Five lists hang on three choices: changed and deleted elements share one, reserved and released
// elements another.
bool Subscribes(const NotificationClient& client, NotificationListId list)
{
    switch (list) {
        case kNewElementsList: return client.notifyOnNewElement;
        case kChangedElementsList:
        case kDeletedElementsList: return client.notifyOnModificationOfAnElement;
        case kReservedElementsList:
        case kReleasedElementsList: return client.notifyOnReservationChanges;
        default: return false;
    }
}

// {"elementId": {"guid"}, "elementType"}
GS::ObjectState CreateElementMessage(const API_Guid& guid, API_ElemTypeID type)
{
    GS::ObjectState message = CreateIdObjectState("elementId", guid);
    message.Add("elementType", GetElementTypeName(type));
    return message;
}

// Exceptions raised while connecting or sending end here, so one unreachable client does not stop
// the loop over the others, and nothing thrown here reaches the worker thread or the host's
// callback.
void SendHttpRequest(const IO::URI& address, const HTTP::Client::Request& request, const GS::UniString& body)
{
    try {
        HTTP::Client::ClientConnection connection(address);
        // Set before Connect, so that the limit already holds while connecting.
        connection.SetTimeout(kNotificationTimeoutMilliseconds);
        connection.Connect();
        // Kept in a local because Send receives a pointer into it. The length is taken after the
        // conversion, since the number of bytes can differ from the number of characters.
        const std::string bytes = body.ToCStr(CC_Default);
        connection.Send(request, bytes.data(), static_cast<USize>(bytes.size()));
        connection.Close(true);
    } catch (const GS::GSException& exception) {
        DBPrintf("Element notification to %s failed: %s: %s\n", address.ToString().ToCStr(CC_Default).c_str(), exception.GetName(),
                 exception.what());
    } catch (...) {
    }
}

void PostElementNotification(const IO::URI& address, const GS::ObjectState& tree)
{
    HTTP::Client::Request request(HTTP::MessageHeader::Method::Post, GS::UniString("/element_notification"),
                                  HTTP::MessageHeader::HTTPVersion::Version11);
    request.GetRequestHeaderFieldCollection().Add(HTTP::MessageHeader::HeaderFieldName::ContentType, GS::UniString("application/json"));
    GS::UniString body = JSON::CreateFromObjectState(tree, false);
    // The body has to end in a newline, and one is added if it is missing. The empty test comes
    // first because GetLength() - 1 is no valid index for an empty text.
    if (body.IsEmpty() || body[body.GetLength() - 1] != u'\n')
        body.Append(GS::UniString("\n"));
    SendHttpRequest(address, request, body);
}

// Owns one finished batch and posts it to every client that subscribes to one of its lists.
class MessageSenderTask : public GS::Runnable {
public:
    explicit MessageSenderTask(std::unique_ptr<NotificationBatch> batch) : batch_(std::move(batch)) {}

    void Run() override
    {
        std::vector<NotificationClient> clients;
        {
            // The lock covers the copy alone. Held during the posts, it would make a registration
            // on the host's thread wait for slow clients. A client removed after the copy can
            // still receive this batch, and one added after it does not.
            GS::Guard guard(NotificationClientMap.lock);
            for (const auto& [key, client] : NotificationClientMap.clients)
                clients.push_back(client);
        }
        for (const NotificationClient& client : clients) {
            GS::ObjectState tree;
            // Stays false when the client subscribes to none of the filled lists, and then no
            // request is made. With three new elements and one changed in the batch, a client that
            // chose new elements only gets a body with "newElements" alone.
            bool any = false;
            for (const auto& [list, messages] : *batch_) {
                if (!Subscribes(client, list) || messages.IsEmpty())
                    continue;
                tree.Add(ListMemberName(list), messages);
                any = true;
            }
            if (any)
                PostElementNotification(client.address, tree);
        }
    }

private:
    std::unique_ptr<NotificationBatch> batch_;
};

// Hands the open batch to a new worker; the host's thread does not wait for it.
void FlushNotificationBatch()
{
    // Makes a batch end without a matching begin a no-op.
    if (openNotificationBatch.batch == nullptr)
        return;
    // The move empties the slot, and that is what closes the batch: later events are posted at
    // once again. It happens before the start, so a failed start also leaves the slot closed and
    // frees the messages with the task.
    auto task = std::make_shared<MessageSenderTask>(std::move(openNotificationBatch.batch));
    if (!notificationWorkers.Start(task))
        DBPrintf("Element notifications: no worker thread could be started; the batch is dropped.\n");
}

void QueueOrSendNotification(NotificationListId list, const GS::ObjectState& message)
{
    // Subscriptions are not looked at here but when the worker sends, so a client registered while
    // the batch is open is served too. The index operator creates the list on its first message.
    if (openNotificationBatch.batch != nullptr) {
        (*openNotificationBatch.batch)[list].Push(message);
        return;
    }
    GS::ObjectState tree;
    // A list of one message, so that clients read the same body shape as for a batch.
    tree.Add(ListMemberName(list), GS::Array<GS::ObjectState>{message});
    // The table changes on this thread only, so it is read here without a copy.
    for (const auto& [key, client] : NotificationClientMap.clients)
        if (Subscribes(client, list))
            PostElementNotification(client.address, tree);
}

// The list an event goes to and the member naming the source element; none for the events that
// are not reported.
struct EventDispatch {
    NotificationListId list;
    const char* sourceMember;
};

// Id 13, for example, gives "newElements" with "copiedElementId", while 7 is not listed and gives
// no value, on which ElementEventHandler returns without a message. Deletions have no source
// member, so their message names the element alone.
std::optional<EventDispatch> DispatchOf(Int32 eventId)
{
    switch (eventId) {
        case 1:
        case 2:
        case 13:
        case 14: return EventDispatch{kNewElementsList, "copiedElementId"};
        case 3:
        case 4:
        case 12:
        case 15:
        case 17:
        case 18: return EventDispatch{kChangedElementsList, "oldElementId"};
        case 5:
        case 11:
        case 16: return EventDispatch{kDeletedElementsList, nullptr};
        default: return std::nullopt;
    }
}

// Each flag keeps its hook from being installed again by a later registration. Removing clients
// leaves the hooks in place; the handlers then find no subscriber and post nothing.
void InstallHooks(const NotificationChoices& choices)
{
    if (choices.notifyOnNewElement && !NotificationClientMap.newElementHandlerInstalled) {
        static_cast<void>(HostNewElementHandlerInstall(nullptr, ElementEventHandler));
        NotificationClientMap.newElementHandlerInstalled = true;
    }
    // Attaches to the elements that exist at this moment; ElementEventHandler attaches to those
    // reported as new afterwards.
    if (choices.notifyOnModificationOfAnElement && !NotificationClientMap.elementObserversAttached) {
        API_ElemType everyType;
        ZeroFill(everyType);
        GS::Array<API_Guid> elements;
        static_cast<void>(HostElementList(&everyType, &elements, 0, &APINULLGuid));
        for (const API_Guid& guid : elements)
            static_cast<void>(HostElementObserverAttach(&guid, 0));
        NotificationClientMap.elementObserversAttached = true;
    }
    if (choices.notifyOnReservationChanges && !NotificationClientMap.reservationHandlerInstalled) {
        static_cast<void>(HostReservationChangeHandlerInstall(ReservationChangeHandler, 0));
        NotificationClientMap.reservationHandlerInstalled = true;
    }
    // Not tied to a flag or a choice, so it runs at each registration.
    static_cast<void>(HostElementObserverHandlerInstall(ElementEventHandler));
}

// The dot is accepted for literals that end in an IPv4 part, such as ::ffff:10.0.0.1.
bool IsIPv6LiteralCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' || c == u'.';
}

}  // namespace

bool NotificationWorkers::Start(GS::RunnableTask task)
{
    // Ended threads are joined and removed first, so the list does not grow by one entry with each
    // batch.
    threads_.remove_if([](GS::Thread& thread) {
        if (thread.IsAlive())
            return false;
        thread.Join();
        return true;
    });
    // The reference stays valid because a std::list does not move its elements.
    GS::Thread& thread = threads_.emplace_back(std::move(task), GS::UniString("ElementNotifications"));
    if (thread.Start())
        return true;
    // Taken out again so that WaitForAll does not join a thread that never ran.
    threads_.pop_back();
    return false;
}

// Joins before clearing, so that no worker outlives its thread object or the client table it
// reads. It blocks until the last post has finished, and returns at once when the list is empty.
void NotificationWorkers::WaitForAll()
{
    for (GS::Thread& thread : threads_)
        thread.Join();
    threads_.clear();
}

GSErrCode ElementEventHandler(const ElementEventRecord* record)
{
    if (record == nullptr)
        return NoError;
    if (record->eventId == ElementEvent_BatchBegin) {
        // Batches do not nest: a begin sends off a batch that is still open. Begin, new A, begin,
        // new B, end gives two batches, one with A and one with B.
        FlushNotificationBatch();
        openNotificationBatch.batch = std::make_unique<NotificationBatch>();
        return NoError;
    }
    if (record->eventId == ElementEvent_BatchEnd) {
        FlushNotificationBatch();
        return NoError;
    }
    const std::optional<EventDispatch> dispatch = DispatchOf(record->eventId);
    if (!dispatch.has_value())
        return NoError;

    API_Element parent;
    // Zeroed first, so that when the host supplies no parent the identifier stays null and the
    // source member is left out below.
    ZeroFill(parent);
    static_cast<void>(HostNotificationParentElementGet(&parent, nullptr, 0, nullptr));
    GS::ObjectState message = CreateElementMessage(record->elemHead.guid, record->elemHead.typeID);
    if (dispatch->sourceMember != nullptr && parent.header.guid != APINULLGuid)
        message.Add(dispatch->sourceMember, GS::ObjectState("guid", APIGuidToString(parent.header.guid)));
    QueueOrSendNotification(dispatch->list, message);

    // A new element is observed too, so that its later changes reach the clients.
    if (dispatch->list == kNewElementsList && NotificationClientMap.elementObserversAttached)
        static_cast<void>(HostElementObserverAttach(&record->elemHead.guid, 0));
    return NoError;
}

// Either argument may be null, and that half is then skipped. Each change becomes one message per
// element, queued or posted like an element event.
GSErrCode ReservationChangeHandler(const GS::HashTable<API_Guid, Int16>* reserved, const GS::HashSet<API_Guid>* released)
{
    // The arguments carry identifiers only, so the element type for the message is read from the
    // host here.
    const auto typeOf = [](const API_Guid& guid) {
        API_Elem_Head head;
        ZeroFill(head);
        head.guid = guid;
        static_cast<void>(HostElementHeaderGet(&head));
        return head.typeID;
    };
    if (reserved != nullptr) {
        GS::HashTable<Int16, GS::UniString> userNames;
        for (const auto& [guid, userId] : *reserved) {
            // Declared inside the loop, so a lookup that yields nothing leaves an empty name and
            // not that of the user before.
            GS::UniString name;
            static_cast<void>(HostTeamworkUserNameGet(userId, &name));
            userNames.Put(userId, name);
        }
        for (const auto& [guid, userId] : *reserved) {
            GS::ObjectState message = CreateElementMessage(guid, typeOf(guid));
            GS::UniString name;
            userNames.Get(userId, &name);
            message.Add("reservedBy", name);
            QueueOrSendNotification(kReservedElementsList, message);
        }
    }
    if (released != nullptr)
        for (const API_Guid& guid : *released)
            QueueOrSendNotification(kReleasedElementsList, CreateElementMessage(guid, typeOf(guid)));
    return NoError;
}

// Goes through ElementEventHandler so that the begin follows the same rules as any other event.
// Until the matching NotificationBatchEnd or another begin, messages stay queued and reach no
// client.
void NotificationBatchBegin()
{
    ElementEventRecord record;
    ZeroFill(record);
    record.eventId = ElementEvent_BatchBegin;
    static_cast<void>(ElementEventHandler(&record));
}

void NotificationBatchEnd()
{
    ElementEventRecord record;
    ZeroFill(record);
    record.eventId = ElementEvent_BatchEnd;
    static_cast<void>(ElementEventHandler(&record));
}

// Wraps the header in a record for the handler, so the message is built, then queued or posted,
// just as for an event from the host.
void NotificationNewElement(const API_Elem_Head& head)
{
    ElementEventRecord record;
    ZeroFill(record);
    record.eventId = ElementEvent_New;
    record.elemHead = head;
    static_cast<void>(ElementEventHandler(&record));
}

bool IsNotificationHostText(const GS::UniString& host)
{
    const std::u16string& text = host.ToU16String();
    if (text.empty())
        return false;
    if (text.front() == u'[') {
        // The shortest literal, "[::]", has four characters.
        if (text.size() < 4 || text.back() != u']')
            return false;
        // Skips the two brackets: for "[::1]", five characters long, i runs from 1 to 3.
        for (std::size_t i = 1; i + 1 < text.size(); ++i)
            if (!IsIPv6LiteralCharacter(text[i]))
                return false;
        return text.find(u':') != std::u16string::npos;
    }
    for (const char16_t c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
            return false;
    return true;
}

std::optional<GS::ObjectState> ReadNotificationClientKey(const GS::ObjectState& parameters, GS::UniString& key)
{
    // Outside the valid range, so the value could not pass the check below unless the request sets
    // it.
    Int32 port = -1;
    if (!parameters.Get("port", port))
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("Port number is required."));
    if (port < 1 || port > 65535)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("Invalid port number."));
    GS::UniString host(kDefaultNotificationHost);
    static_cast<void>(parameters.Get("host", host));
    // The host text goes into the address as it stands: anything but a host would move the
    // request to another authority, port or path.
    if (!IsNotificationHostText(host))
        return CreateFailedExecutionResult(APIERR_BADPARS,
                                           GS::UniString("Invalid host: give a host name or an IP address (an IPv6 address in brackets)."));
    key = GS::UniString("http://") + host + GS::UniString(":") + GS::UniString(std::to_string(port).c_str()) + GS::UniString("/");
    return std::nullopt;
}

void RegisterNotificationClient(const GS::UniString& key, const NotificationChoices& choices)
{
    {
        // The braces end the lock before InstallHooks, so workers need not wait while observers
        // are attached to every element.
        GS::Guard guard(NotificationClientMap.lock);
        NotificationClient& client = NotificationClientMap.clients[key];
        client.address = IO::URI(key);
        client.notifyOnNewElement = choices.notifyOnNewElement;
        client.notifyOnModificationOfAnElement = choices.notifyOnModificationOfAnElement;
        client.notifyOnReservationChanges = choices.notifyOnReservationChanges;
    }
    InstallHooks(choices);
}

// For a map, erase returns 0 or 1, so an unknown key answers false. Hooks and their flags are left
// as they are, and a later registration builds on them.
bool UnregisterNotificationClient(const GS::UniString& key)
{
    GS::Guard guard(NotificationClientMap.lock);
    return NotificationClientMap.clients.erase(key) != 0;
}
