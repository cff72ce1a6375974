/*
 * Reads the project's element relations from JSON, writes them back, and strips out elements that
 * were removed. Reading sends the four lists through one RelationReader, whose methods share a
 * fault flag: after the first fault no further list is read and its message stays. What is read
 * collects in a separate result, which replaces the caller's relations only if no fault came up.
 * Two kinds of false must be kept apart: with Ok() still true an element is absent or unknown and
 * is skipped, with Ok() false the whole read fails.
 */
#include "model/ElementRelations.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>
#include <initializer_list>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// The text form used both in the file and in error messages; Guid() below parses identifiers back.
std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

using TypeOf = std::function<API_ElemTypeID(const API_Guid&)>;

// Reads the relations' members one by one; the first fault becomes the error.
class RelationReader {
public:
    // Both arguments are held by reference, so they must outlive the reader. The error text is
    // written only when a fault occurs.
    RelationReader(const TypeOf& typeOf, std::string& error) : typeOf_(typeOf), error_(error) {}

    bool Ok() const { return ok_; }

    // Returns false in every case, so that a caller can report and leave in one statement. Only
    // the first call writes the message, so a follow-on fault cannot hide the one that came first.
    bool Fail(const std::string& what)
    {
        if (ok_)
            error_ = "The project's relations: " + what + ".";
        ok_ = false;
        return false;
    }

    // An element of the project, of one of the types when any are given. False (and the null
    // identifier) for an element the project does not have: relations to it are dropped, as
    // when it is deleted.
    bool Element(const Json& object, const char* member, std::initializer_list<API_ElemTypeID> types, API_Guid& guid,
                 bool optional = false)
    {
        // Cleared first, so that a caller that ignores the result is left with the null identifier
        // when the member is absent or its element unknown.
        guid = APINULLGuid;
        if (!ok_)
            return false;
        const auto found = object.find(member);
        if (found == object.end())
            return optional ? false : Fail(std::string("an entry lacks \"") + member + "\"");
        return Guid(*found, types, guid);
    }

    // An empty types list accepts any type. Text that does not parse is a fault, while a
    // well-formed identifier with no element behind it gives a plain false, so relations to
    // deleted elements do not stop a project from loading.
    bool Guid(const Json& value, std::initializer_list<API_ElemTypeID> types, API_Guid& guid)
    {
        GS::Guid parsed;
        if (!value.is_string() || !parsed.ConvertFromString(value.get<std::string>().c_str()))
            return Fail("an element is not named by an identifier");
        guid = GSGuid2APIGuid(parsed);
        const API_ElemTypeID type = typeOf_(guid);
        // This has to come before the type check, or an unknown element would be reported as one
        // of the wrong type whenever types are given.
        if (type == API_ZombieElemID) {
            guid = APINULLGuid;
            return false;
        }
        if (types.size() != 0 && std::find(types.begin(), types.end(), type) == types.end())
            return Fail("the element " + GuidText(guid) + " cannot have this relation");
        return true;
    }

    // The pointer looks into object, so it lasts only as long as the document does. Null means an
    // absent member or a fault, now or earlier; Ok() tells the two apart.
    const Json* List(const Json& object, const char* member, bool optional = true)
    {
        if (!ok_)
            return nullptr;
        const auto found = object.find(member);
        if (found == object.end()) {
            if (!optional)
                Fail(std::string("an entry lacks \"") + member + "\"");
            return nullptr;
        }
        // The comma drops Fail's false, so that what is returned is a null pointer.
        if (!found->is_array())
            return Fail(std::string("\"") + member + "\" is not a list"), nullptr;
        return &*found;
    }

    // Hands each object of the list to read. That callback returns nothing, so a fault inside it
    // is noticed through ok_ after the call. An absent list counts as an empty one and succeeds.
    bool Entries(const Json& relations, const char* member, const std::function<void(const Json&)>& read)
    {
        const Json* list = List(relations, member);
        if (list == nullptr)
            return ok_;
        for (const Json& entry : *list) {
            if (!entry.is_object())
                return Fail(std::string("an entry of \"") + member + "\" is not an object");
            read(entry);
            if (!ok_)
                return false;
        }
        return true;
    }

    // An item whose element is unknown still has its "withBeginPoint" checked before it is
    // dropped, so a malformed member is a fault either way. An absent member reads as false.
    void Connections(const Json& entry, const char* member, std::vector<Connection>& out)
    {
        if (const Json* list = List(entry, member)) {
            for (const Json& item : *list) {
                Connection connection;
                if (!item.is_object())
                    return void(Fail("a connection is not an object"));
                // A fault here does not leave the loop, but Element then answers false for the
                // items that follow, so nothing more is added.
                const bool known = Element(item, "element", {}, connection.element);
                const auto begin = item.find("withBeginPoint");
                if (begin != item.end() && !begin->is_boolean())
                    return void(Fail("\"withBeginPoint\" is not a boolean"));
                connection.withBeginPoint = begin != item.end() && begin->get<bool>();
                if (known)
                    out.push_back(connection);
            }
        }
    }

    // Unknown elements are skipped before their numbers are looked at, so only parts that will be
    // kept have their numbers checked. Absent numbers read as 0.
    void Parts(const Json& entry, const char* member, std::initializer_list<API_ElemTypeID> types, std::vector<BoundaryPart>& out)
    {
        if (const Json* list = List(entry, member)) {
            for (const Json& item : *list) {
                BoundaryPart part;
                if (!item.is_object())
                    return void(Fail("a boundary part is not an object"));
                if (!Element(item, "element", types, part.element))
                    continue;
                // The contains test comes first because operator[] on a const object requires the
                // key to exist.
                const auto number = [&item](const char* name) { return !item.contains(name) || item[name].is_number(); };
                // The edge must be written as an integer: 2 is taken, 2.0 is refused. The
                // distances take either form, so 3 is read as 3.0.
                if (!number("roomEdge") || !number("begDistance") || !number("endDistance") ||
                    (item.contains("roomEdge") && !item["roomEdge"].is_number_integer()))
                    return void(Fail("a boundary part has a member that is not a number"));
                part.roomEdge = item.value("roomEdge", 0);
                part.begDistance = item.value("begDistance", 0.0);
                part.endDistance = item.value("endDistance", 0.0);
                out.push_back(part);
            }
        }
    }

    // Keeps the file's order and any repeated identifiers; unknown ones are left out.
    void Guids(const Json& entry, const char* member, std::initializer_list<API_ElemTypeID> types, std::vector<API_Guid>& out)
    {
        if (const Json* list = List(entry, member)) {
            for (const Json& item : *list) {
                API_Guid guid{};
                if (Guid(item, types, guid))
                    out.push_back(guid);
            }
        }
    }

private:
    const TypeOf& typeOf_;
    std::string& error_;
    bool ok_ = true;
};

Json ConnectionsJson(const std::vector<Connection>& connections)
{
    Json list = Json::array();
    // Each inner pair begins with a string, which makes nlohmann build an object from the braces
    // and not an array of arrays.
    for (const Connection& connection : connections)
        list.push_back({{"element", GuidText(connection.element)}, {"withBeginPoint", connection.withBeginPoint}});
    return list;
}

Json PartsJson(const std::vector<BoundaryPart>& parts)
{
    Json list = Json::array();
    for (const BoundaryPart& part : parts)
        list.push_back({{"element", GuidText(part.element)},
                        {"roomEdge", part.roomEdge},
                        {"begDistance", part.begDistance},
                        {"endDistance", part.endDistance}});
    return list;
}

// Starting from Json::array() matters for an empty list: it is written as [], where a default Json
// would be written as null.
Json GuidsJson(const std::vector<API_Guid>& guids)
{
    Json list = Json::array();
    for (const API_Guid& guid : guids)
        list.push_back(GuidText(guid));
    return list;
}

// Erases the matching items in place and keeps the order of the rest.
template <typename Items, typename Gone>
void EraseGone(Items& items, Gone gone)
{
    items.erase(std::remove_if(items.begin(), items.end(), gone), items.end());
}

}  // namespace

// Entries keyed by a removed element go first, so the loops after that walk only the survivors and
// clean their lists. A survivor keeps its entry even when its lists end up empty.
void ElementRelations::Forget(const std::unordered_set<API_Guid>& removed)
{
    auto isGone = [&removed](const API_Guid& guid) { return removed.count(guid) != 0; };
    auto connectionGone = [&isGone](const Connection& c) { return isGone(c.element); };
    auto partGone = [&isGone](const BoundaryPart& p) { return isGone(p.element); };
    // map.erase returns the iterator after the erased entry; stepping on from an erased iterator
    // would be undefined.
    auto dropKeys = [&isGone](auto& map) {
        for (auto it = map.begin(); it != map.end();)
            it = isGone(it->first) ? map.erase(it) : std::next(it);
    };
    dropKeys(connections);
    dropKeys(zones);
    dropKeys(openingRooms);
    dropKeys(boundedRooms);
    // The addresses of the lists are gathered so that each vector is changed in place; a braced
    // list of the vectors themselves would hold copies.
    for (auto& [element, lists] : connections)
        for (auto* list : {&lists.toBeginPoint, &lists.toEndPoint, &lists.withReferenceLineToEndPoints, &lists.toReferenceLine,
                           &lists.crossingReferenceLine})
            EraseGone(*list, connectionGone);
    for (auto& [zone, relation] : zones) {
        EraseGone(relation.related, isGone);
        for (auto* parts : {&relation.wallParts, &relation.beamParts, &relation.curtainWallSegmentParts})
            EraseGone(*parts, partGone);
    }
    // A side is set to null and the entry stays, since the other side may still name a room: an
    // opening from A to B keeps B when A goes.
    for (auto& [opening, rooms] : openingRooms) {
        if (isGone(rooms.fromRoom))
            rooms.fromRoom = APINULLGuid;
        if (isGone(rooms.toRoom))
            rooms.toRoom = APINULLGuid;
    }
    for (auto& [element, rooms] : boundedRooms)
        EraseGone(rooms, isGone);
}

void ElementRelations::Clear()
{
    connections.clear();
    zones.clear();
    openingRooms.clear();
    boundedRooms.clear();
}

// On false, relations is left unchanged and error says why. A document without "relations"
// succeeds and leaves relations empty.
bool ElementRelationsFromJson(const Json& document, const TypeOf& typeOf, ElementRelations& relations, std::string& error)
{
    ElementRelations result;
    const auto found = document.find("relations");
    if (found == document.end()) {
        relations = std::move(result);
        return true;
    }
    if (!found->is_object()) {
        error = "The project's \"relations\" is not an object.";
        return false;
    }
    const Json& in = *found;
    RelationReader reader(typeOf, error);
    // The results of the Entries calls are not looked at one by one: after a fault List returns
    // null, so the later calls do nothing, and Ok() decides at the end.
    reader.Entries(in, "connections", [&](const Json& entry) {
        API_Guid element{};
        EndpointConnections lists;
        // The lists are read even when the element is unknown, so that faults in them are still
        // found; known then decides whether they are stored. A second entry for the same element
        // replaces the first.
        const bool known = reader.Element(entry, "element", {API_WallID, API_BeamID, API_BeamSegmentID}, element);
        reader.Connections(entry, "toBeginPoint", lists.toBeginPoint);
        reader.Connections(entry, "toEndPoint", lists.toEndPoint);
        reader.Connections(entry, "withReferenceLineToEndPoints", lists.withReferenceLineToEndPoints);
        reader.Connections(entry, "toReferenceLine", lists.toReferenceLine);
        reader.Connections(entry, "crossingReferenceLine", lists.crossingReferenceLine);
        if (known)
            result.connections[element] = std::move(lists);
    });
    reader.Entries(in, "zones", [&](const Json& entry) {
        API_Guid zone{};
        ZoneRelation relation;
        const bool known = reader.Element(entry, "zone", {API_ZoneID}, zone);
        // No types are given here, so related elements may be of any type.
        reader.Guids(entry, "related", {}, relation.related);
        reader.Parts(entry, "wallParts", {API_WallID}, relation.wallParts);
        reader.Parts(entry, "beamParts", {API_BeamID, API_BeamSegmentID}, relation.beamParts);
        reader.Parts(entry, "curtainWallSegmentParts", {API_CurtainWallSegmentID}, relation.curtainWallSegmentParts);
        if (known)
            result.zones[zone] = std::move(relation);
    });
    reader.Entries(in, "openingRooms", [&](const Json& entry) {
        API_Guid opening{};
        OpeningRooms rooms;
        const bool known = reader.Element(entry, "element", {API_WindowID, API_DoorID, API_CurtainWallPanelID, API_SkylightID}, opening);
        // The results are ignored because an absent or unknown room simply leaves that side null,
        // and the reader remembers a fault.
        reader.Element(entry, "fromRoom", {API_ZoneID}, rooms.fromRoom, true);
        reader.Element(entry, "toRoom", {API_ZoneID}, rooms.toRoom, true);
        if (known)
            result.openingRooms[opening] = rooms;
    });
    reader.Entries(in, "boundedRooms", [&](const Json& entry) {
        API_Guid element{};
        std::vector<API_Guid> rooms;
        const bool known = reader.Element(entry, "element", {API_RoofID, API_ShellID}, element);
        reader.Guids(entry, "rooms", {API_ZoneID}, rooms);
        if (known)
            result.boundedRooms[element] = std::move(rooms);
    });
    if (!reader.Ok())
        return false;
    relations = std::move(result);
    return true;
}

// Writes all four lists, empty ones too, and replaces any "relations" the document already has.
// The maps are walked in key order, so the output does not depend on the order in which relations
// were added.
void ElementRelationsToJson(const ElementRelations& relations, Json& document)
{
    Json out = Json::object();
    Json connections = Json::array();
    for (const auto& [element, lists] : relations.connections)
        connections.push_back({{"element", GuidText(element)},
                               {"toBeginPoint", ConnectionsJson(lists.toBeginPoint)},
                               {"toEndPoint", ConnectionsJson(lists.toEndPoint)},
                               {"withReferenceLineToEndPoints", ConnectionsJson(lists.withReferenceLineToEndPoints)},
                               {"toReferenceLine", ConnectionsJson(lists.toReferenceLine)},
                               {"crossingReferenceLine", ConnectionsJson(lists.crossingReferenceLine)}});
    out["connections"] = connections;
    Json zones = Json::array();
    for (const auto& [zone, relation] : relations.zones)
        zones.push_back({{"zone", GuidText(zone)},
                         {"related", GuidsJson(relation.related)},
                         {"wallParts", PartsJson(relation.wallParts)},
                         {"beamParts", PartsJson(relation.beamParts)},
                         {"curtainWallSegmentParts", PartsJson(relation.curtainWallSegmentParts)}});
    out["zones"] = zones;
    Json openings = Json::array();
    for (const auto& [opening, rooms] : relations.openingRooms) {
        // A null side is left out of the entry, and reading turns the absent member back into the
        // null identifier.
        Json entry = {{"element", GuidText(opening)}};
        if (rooms.fromRoom != APINULLGuid)
            entry["fromRoom"] = GuidText(rooms.fromRoom);
        if (rooms.toRoom != APINULLGuid)
            entry["toRoom"] = GuidText(rooms.toRoom);
        openings.push_back(entry);
    }
    out["openingRooms"] = openings;
    Json bounded = Json::array();
    for (const auto& [element, rooms] : relations.boundedRooms)
        bounded.push_back({{"element", GuidText(element)}, {"rooms", GuidsJson(rooms)}});
    out["boundedRooms"] = bounded;
    document["relations"] = out;
}

}  // namespace HostModel
