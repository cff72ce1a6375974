/*
 * Plays the part of a user who creates, changes, deletes or reserves elements, and tells the
 * add-on through its element events. The commands that alter the project read and check their
 * whole list first and apply it afterwards, so a refused request changes nothing. Refusals are
 * thrown as std::invalid_argument, which HandleControlCommand turns into the failed answer. Two
 * further commands leave the project alone: one delivers events made up by the caller, the other
 * reports the installed handlers and observed elements.
 */
#include "server/ElementEventControl.hpp"

#include "GSRoot/Guid.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace DevHost {

namespace {

using Json = nlohmann::ordered_json;

// The tests run in this order because operator[] on a constant JSON object requires the key to
// exist. The reference returned points into "parameters".
const Json& ListMember(const Json& parameters, const char* name)
{
    if (!parameters.is_object() || !parameters.contains(name) || !parameters[name].is_array())
        throw std::invalid_argument(std::string("\"") + name + "\" must be a list.");
    return parameters[name];
}

// "what" opens the error text, so callers pass a phrase such as "An element". A null identifier is
// refused like an unreadable one.
API_Guid GuidOf(const Json& text, const char* what)
{
    if (!text.is_string())
        throw std::invalid_argument(std::string(what) + " must be an identifier text.");
    GS::Guid guid;
    if (!guid.ConvertFromString(text.get<std::string>().c_str()) || guid.IsNull())
        throw std::invalid_argument(std::string(what) + " is not an identifier: " + text.get<std::string>());
    return GSGuid2APIGuid(guid);
}

// "index" counts from 0 and the message from 1: a fault at index 0 is reported as "Element 1".
HostModel::Element ReadElement(const Json& document, std::size_t index)
{
    HostModel::Element element;
    std::string why;
    if (!HostModel::ElementFromJson(document, element, why))
        throw std::invalid_argument("Element " + std::to_string(index + 1) + " " + why + ".");
    return element;
}

}  // namespace

Json CreateElementsAsUser(Host& host, const Json& parameters)
{
    const Json& list = ListMember(parameters, "elements");
    std::vector<HostModel::Element> created;
    for (std::size_t i = 0; i < list.size(); ++i) {
        HostModel::Element element = ReadElement(list[i], i);
        // A reference into the element, so an identifier generated below lands in its header.
        API_Guid& guid = element.record.header.guid;
        if (guid == APINULLGuid)
            guid = GSGuid2APIGuid(GS::Guid::Generate());
        // The project does not hold the new elements yet, so the earlier entries of this list are
        // compared as well. If two entries share an identifier, the second is refused.
        bool taken = host.project.elements.Contains(guid);
        for (const HostModel::Element& earlier : created)
            taken = taken || earlier.record.header.guid == guid;
        if (taken)
            throw std::invalid_argument("Element " + std::to_string(i + 1) + " needs an identifier of its own.");
        if (element.database != APINULLGuid && host.project.FindDatabase(element.database) == nullptr)
            throw std::invalid_argument("Element " + std::to_string(i + 1) + " lies in a database the project does not have.");
        created.push_back(std::move(element));
    }
    Json guids = Json::array();
    std::vector<API_Elem_Head> heads;
    // The header and identifier are copied before the element is moved into the project, as a
    // moved-from element is not to be read again.
    for (HostModel::Element& element : created) {
        heads.push_back(element.record.header);
        guids.push_back(APIGuidToString(element.record.header.guid).ToUtf8());
        host.project.elements.Add(std::move(element));
    }
    host.ElementsChanged();
    // Events start only when all the elements are in the project and ElementsChanged() has run, so
    // a handler told of the first can already find the last.
    for (const API_Elem_Head& head : heads)
        FireNewElementEvent(host, head);
    return {{"elements", guids}};
}

// Of each given element only the record and the memo are taken over; its database, for one, is
// not. The type must stay as it is.
Json ChangeElementsAsUser(Host& host, const Json& parameters)
{
    const Json& list = ListMember(parameters, "elements");
    std::vector<HostModel::Element> changes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        HostModel::Element element = ReadElement(list[i], i);
        const HostModel::Element* existing = host.project.elements.Find(element.record.header.guid);
        if (existing == nullptr)
            throw std::invalid_argument("Element " + std::to_string(i + 1) + " names no element of the project.");
        if (existing->record.header.typeID != element.record.header.typeID)
            throw std::invalid_argument("Element " + std::to_string(i + 1) + " would change the element's type.");
        changes.push_back(std::move(element));
    }
    for (HostModel::Element& change : changes) {
        HostModel::Element* existing = host.project.elements.Find(change.record.header.guid);
        // The stamp continues from the project's element, and the one in the request is ignored: 5
        // becomes 6. An element listed twice is changed twice and ends at 7.
        change.record.header.modiStamp = existing->record.header.modiStamp + 1;
        host.project.elements.ReplaceRecord(*existing, change.record);
        existing->memo = std::move(change.memo);
        // Fired inside the loop, unlike at creation: during the first event the later entries
        // still have their old records, and ElementsChanged() has not run yet.
        FireObservedElementEvent(host, ElementEvent_Change, existing->record.header);
    }
    host.ElementsChanged();
    return Json::object();
}

Json DeleteElementsAsUser(Host& host, const Json& parameters)
{
    const Json& list = ListMember(parameters, "elements");
    std::vector<API_Guid> guids;
    std::vector<API_Elem_Head> heads;
    for (const Json& text : list) {
        const API_Guid guid = GuidOf(text, "An element");
        const HostModel::Element* element = host.project.elements.Find(guid);
        if (element == nullptr)
            throw std::invalid_argument("No element " + text.get<std::string>() + " in the project.");
        guids.push_back(guid);
        // Copied now because the events are sent after the removal, when the element can no longer
        // be read.
        heads.push_back(element->record.header);
    }
    host.project.elements.Remove(guids);
    host.ElementsChanged();
    for (const API_Elem_Head& head : heads)
        FireObservedElementEvent(host, ElementEvent_Delete, head);
    return Json::object();
}

Json ChangeReservationsAsUser(Host& host, const Json& parameters)
{
    // Both lists are optional and are read completely before the reservations are touched.
    GS::HashTable<API_Guid, Int16> reserved;
    GS::HashSet<API_Guid> released;
    if (parameters.is_object() && parameters.contains("reserved"))
        for (const Json& entry : ListMember(parameters, "reserved")) {
            if (!entry.is_object() || !entry.contains("guid") || !entry.contains("userId") || !entry["userId"].is_number_integer())
                throw std::invalid_argument("A reservation is {\"guid\", \"userId\"}.");
            reserved.Put(GuidOf(entry["guid"], "\"guid\""), entry["userId"].get<Int16>());
        }
    if (parameters.is_object() && parameters.contains("released"))
        for (const Json& text : ListMember(parameters, "released"))
            released.Add(GuidOf(text, "A released element"));
    HostModel::Teamwork& teamwork = host.project.teamwork;
    for (const auto& [guid, userId] : reserved)
        teamwork.reservations[guid] = userId;
    // Erased after the new reservations are entered, so an element in both lists ends up released.
    for (const API_Guid& guid : released)
        teamwork.reservations.erase(guid);
    FireReservationChangeEvent(host, reserved, released);
    return Json::object();
}

Json SendElementEvents(Host& host, const Json& parameters)
{
    struct Event {
        ElementEventId id;
        API_Elem_Head head;
        API_Guid parent;
    };
    std::vector<Event> events;
    for (const Json& entry : ListMember(parameters, "events")) {
        if (!entry.is_object() || !entry.contains("eventId") || !entry["eventId"].is_number_integer())
            throw std::invalid_argument("An event needs an integer \"eventId\".");
        // The header starts zeroed and is filled in steps: the given identifier, then the whole
        // header if the project has that element, then "elementType", which overrides the
        // project's type. An identifier unknown to the project is kept, so events can name
        // elements that do not exist.
        Event event{static_cast<ElementEventId>(entry["eventId"].get<Int32>()), API_Elem_Head{}, API_Guid{}};
        if (entry.contains("guid")) {
            event.head.guid = GuidOf(entry["guid"], "\"guid\"");
            if (const HostModel::Element* element = host.project.elements.Find(event.head.guid))
                event.head = element->record.header;
        }
        if (entry.contains("elementType")) {
            if (!entry["elementType"].is_string())
                throw std::invalid_argument("\"elementType\" must be a type name.");
            event.head.typeID = HostModel::ElementTypeFromName(entry["elementType"].get<std::string>());
        }
        if (entry.contains("parentGuid"))
            event.parent = GuidOf(entry["parentGuid"], "\"parentGuid\"");
        events.push_back(event);
    }
    ElementEventHooks& hooks = host.elementEvents;
    // The observer handler goes first and the new-element handler is the substitute. With neither,
    // the answer is 0 delivered, but the events have been checked by then.
    const API_ElementEventHandler handler = hooks.observerHandler != nullptr ? hooks.observerHandler : hooks.newElementHandler;
    if (handler == nullptr)
        return {{"delivered", 0}};
    for (const Event& event : events)
        DeliverElementEvent(host, handler, event.id, event.head, event.parent);
    return {{"delivered", events.size()}};
}

// Only reads the counters; they are not reset, so a caller interested in one step compares two
// answers.
Json GetElementEvents(Host& host, const Json&)
{
    const ElementEventHooks& hooks = host.elementEvents;
    return {{"newElementHandlerInstalls", hooks.newElementHandlerInstalls},
            {"observerHandlerInstalls", hooks.observerHandlerInstalls},
            {"reservationHandlerInstalls", hooks.reservationHandlerInstalls},
            {"observedElements", hooks.observed.size()}};
}

}  // namespace DevHost
