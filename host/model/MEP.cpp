/*
 * Keeps the rules for MEP elements: their JSON form, placing them, joining a route to another
 * element, and answering about ports and networks. A route is a chain of nodes with one segment
 * between neighbours and two end ports, whose geometry is worked out from the chain; other
 * elements store geometry in their ports. A connection is a pair of identifiers stored in a port,
 * and it counts only while HoldsConnection confirms it, so port information, free-port tests and
 * networks all ask that function. New elements enter the project through AddMEPElement, and
 * operations that cannot be done answer a refusal with a code and a reason.
 */
#include "model/MEP.hpp"

#include "model/Project.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// Points closer than this on every axis are the same point.
constexpr double kSamePoint = 0.001;
// How far from the origin, in metres, the host places anything.
constexpr double kModelExtent = 1e8;

// The order of each table follows the host's numbers without gaps, because a word's place plus the
// first number is its value. A new word goes where its number falls. The words are also what the
// project file holds, so changing one makes older files unreadable.
constexpr const char* kKindNames[] = {"RoutingElement", "RigidSegment", "Elbow",     "Transition",      "Branch", "Terminal",
                                      "Accessory",      "Equipment",    "Fitting",   "FlexibleSegment", "TakeOff"};
constexpr const char* kDomainNames[] = {"Ventilation", "Piping", "CableCarrier"};
constexpr const char* kShapeNames[] = {"Rectangular", "Circular", "Oval", "UShape"};

// The word at place 1 stands for first + 1. An unknown word gives no value, which the caller can
// tell from a true value of 0.
template <std::size_t Count>
std::optional<Int32> IndexOfName(const char* const (&names)[Count], const std::string& name, Int32 first)
{
    for (std::size_t i = 0; i < Count; ++i)
        if (name == names[i])
            return first + static_cast<Int32>(i);
    return std::nullopt;
}

// A value outside the table gives an empty text, not null. CheckMEPParameter relies on this to
// recognise an unknown shape.
template <std::size_t Count>
const char* NameOfIndex(const char* const (&names)[Count], Int32 value, Int32 first)
{
    return value >= first && value < first + static_cast<Int32>(Count) ? names[value - first] : "";
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

API_Guid NewGuid()
{
    return GSGuid2APIGuid(GS::Guid::Generate());
}

API_Coord3D Minus(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

API_Coord3D Plus(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Adding zero keeps a negative zero out of what the host answers.
API_Coord3D Times(const API_Coord3D& a, double factor)
{
    return {a.x * factor + 0.0, a.y * factor + 0.0, a.z * factor + 0.0};
}

double Dot(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const API_Coord3D& a)
{
    return std::sqrt(Dot(a, a));
}

// The unit vector along a; the zero vector stays zero.
API_Coord3D Unit(const API_Coord3D& a)
{
    const double length = Length(a);
    // The test keeps a zero length out of the division. PlaceMEPElement counts on the zero result
    // when it refuses a direction without length.
    return length > 0.0 ? Times(a, 1.0 / length) : API_Coord3D{0.0, 0.0, 0.0};
}

// A unit vector across the direction, level where the direction allows.
API_Coord3D Across(const API_Coord3D& direction)
{
    // The direction's level part after a quarter turn in plan: (1, 0, 0) gives (0, 1, 0). A
    // vertical direction leaves nothing to turn, so the x axis is taken, which lies across any
    // vertical.
    const API_Coord3D level{-direction.y, direction.x, 0.0};
    return Length(level) > 1e-9 ? Unit(level) : API_Coord3D{1.0, 0.0, 0.0};
}

// A test per axis, not of the distance: points 0.0009 apart on all three axes are the same point,
// although they lie about 0.0016 from each other. A coordinate that is not a number matches
// nothing.
bool SamePoint(const API_Coord3D& a, const API_Coord3D& b)
{
    return std::abs(a.x - b.x) < kSamePoint && std::abs(a.y - b.y) < kSamePoint && std::abs(a.z - b.z) < kSamePoint;
}

// The finite test is needed beside the bound, because a value that is not a number compares false
// with the bound and would pass. The bound itself is still allowed, on either side of the origin.
bool InModel(const API_Coord3D& point)
{
    for (double c : {point.x, point.y, point.z})
        if (!std::isfinite(c) || std::abs(c) > kModelExtent)
            return false;
    return true;
}

bool IsSize(double value)
{
    return std::isfinite(value) && value > 0.0 && value <= kModelExtent;
}

// ---- The project file ----

Json PointToJson(const API_Coord3D& point)
{
    return {{"x", point.x}, {"y", point.y}, {"z", point.z}};
}

// Reads the members of one object of the "mep" forms; the first thing wrong becomes the error.
class MemberReader {
public:
    // Keeps references to the object and the error text, so both must outlive the reader. A value
    // that is no object fails at once, and Find then does not touch it.
    MemberReader(const Json& object, std::string where, std::string& error) : object_(object), where_(std::move(where)), error_(error)
    {
        if (!object_.is_object())
            Fail("is not an object");
    }

    bool Ok() const { return ok_; }

    const Json* Find(const char* name, bool optional)
    {
        if (!ok_)
            return nullptr;
        const auto found = object_.find(name);
        if (found == object_.end()) {
            if (!optional)
                Fail(std::string("has no \"") + name + "\"");
            return nullptr;
        }
        return &*found;
    }

    // Giving a fallback is what makes the member optional. A member that is present but no number
    // fails all the same, so the fallback does not hide a mistake in the file.
    double Number(const char* name, std::optional<double> fallback = std::nullopt)
    {
        const Json* member = Find(name, fallback.has_value());
        if (member == nullptr)
            return fallback.value_or(0.0);
        if (!member->is_number())
            return Fail(std::string("has a \"") + name + "\" that is no number"), 0.0;
        return member->get<double>();
    }

    Int32 Integer(const char* name, std::optional<Int32> fallback = std::nullopt)
    {
        const Json* member = Find(name, fallback.has_value());
        if (member == nullptr)
            return fallback.value_or(0);
        // Compared as Int64 first, so that 3000000000 is refused and not cut down to 32 bits.
        if (!member->is_number_integer() || member->get<Int64>() < INT32_MIN || member->get<Int64>() > INT32_MAX)
            return Fail(std::string("has a \"") + name + "\" that is no 32-bit integer"), 0;
        return member->get<Int32>();
    }

    // No value comes back both for an absent member and after a failure; Ok tells the two apart.
    std::optional<std::string> Text(const char* name, bool optional)
    {
        const Json* member = Find(name, optional);
        if (member == nullptr)
            return std::nullopt;
        if (!member->is_string())
            return Fail(std::string("has a \"") + name + "\" that is no text"), std::nullopt;
        return member->get<std::string>();
    }

    // A word of a table; absent: the fallback.
    template <typename Parse>
    Int32 Word(const char* name, Parse parse, std::optional<Int32> fallback)
    {
        // parse is a lookup such as MEPDomainFromName. An unknown word fails even where the member
        // is optional, so a misspelt word does not turn quietly into the fallback.
        const std::optional<std::string> text = Text(name, fallback.has_value());
        if (!text)
            return fallback.value_or(0);
        const std::optional<Int32> value = parse(*text);
        if (!value)
            return Fail(std::string("has the unknown ") + name + " \"" + *text + "\""), 0;
        return *value;
    }

    // A missing identifier is made new when made is true, else it is the null identifier.
    API_Guid Guid(const char* name, bool makeMissing)
    {
        // Asked for as optional, so absence is no failure here, whichever way makeMissing stands.
        // Text that does not parse is one.
        const std::optional<std::string> text = Text(name, true);
        if (!text)
            return makeMissing ? NewGuid() : APINULLGuid;
        GS::Guid guid;
        if (!guid.ConvertFromString(text->c_str()))
            return Fail(std::string("has a \"") + name + "\" that is no identifier"), APINULLGuid;
        return GSGuid2APIGuid(guid);
    }

    API_Coord3D Point(const char* name, std::optional<API_Coord3D> fallback = std::nullopt)
    {
        const Json* member = Find(name, fallback.has_value());
        if (member == nullptr)
            return fallback.value_or(API_Coord3D{0.0, 0.0, 0.0});
        // A nested reader writes to the same error text under a longer name, so a message can say
        // that the position of a certain node has no "x".
        MemberReader point(*member, where_ + "'s " + name, error_);
        API_Coord3D result{point.Number("x"), point.Number("y"), point.Number("z")};
        // The nested reader has already written its message. Only the flag is cleared here,
        // because Fail would put its own text over that message.
        if (!point.Ok())
            return ok_ = false, result;
        return result;
    }

    // Null means either absent or failed. With optional set, a caller has to test for null even
    // while Ok holds.
    const Json* List(const char* name, bool optional)
    {
        const Json* member = Find(name, optional);
        if (member != nullptr && !member->is_array())
            return Fail(std::string("has a \"") + name + "\" that is no list"), nullptr;
        return member;
    }

    void Fail(const std::string& what)
    {
        if (ok_)
            error_ = where_ + " " + what;
        ok_ = false;
    }

private:
    const Json& object_;
    std::string where_;
    std::string& error_;
    bool ok_ = true;
};

// Adds to the object handed in, so the caller's own members come first in the file.
Json CrossSectionMembers(const MEPCrossSection& section, Json out)
{
    out["shape"] = MEPShapeName(section.shape);
    out["width"] = section.width;
    out["height"] = section.height;
    return out;
}

// Width and height must both be positive, even for a circle. The reference id is read only where
// the form has one: in route segments and domain defaults, not in ports.
MEPCrossSection ReadCrossSection(MemberReader& reader, bool withReferenceId)
{
    MEPCrossSection section;
    section.shape = reader.Word("shape", MEPShapeFromName, std::nullopt);
    section.width = reader.Number("width");
    section.height = reader.Number("height");
    if (withReferenceId)
        section.referenceId = reader.Integer("referenceId", -1);
    if (reader.Ok() && (!IsSize(section.width) || !IsSize(section.height)))
        reader.Fail("has a cross section without a size");
    return section;
}

// An end port of a route is written with its identifier and connection only, since position,
// direction and cross section follow from the nodes and segments. Null connection members are left
// out and read back as null.
Json PortToJson(const MEPPort& port, bool ofRoute)
{
    Json out = {{"guid", GuidText(port.guid)}};
    if (!ofRoute) {
        out["name"] = port.name;
        out["position"] = PointToJson(port.position);
        out["direction"] = PointToJson(port.direction);
        out = CrossSectionMembers(port.crossSection, std::move(out));
        if (port.domain != API_MEPNoDomain)
            out["domain"] = MEPDomainName(port.domain);
        out["mepSystem"] = port.mepSystem;
    }
    if (port.connectedPort != APINULLGuid)
        out["connectedPort"] = GuidText(port.connectedPort);
    if (port.connectedElement != APINULLGuid)
        out["connectedElement"] = GuidText(port.connectedElement);
    return out;
}

// The counterpart of PortToJson, so ofRoute must be the same for both. A port without an
// identifier gets a new one, while a missing connection stays null. Whether the connection holds
// is not asked here, because the element it names may not have been read yet.
bool PortFromJson(const Json& in, const std::string& where, bool ofRoute, MEPPort& port, std::string& error)
{
    MemberReader reader(in, where, error);
    port.guid = reader.Guid("guid", true);
    if (!ofRoute) {
        port.name = reader.Text("name", true).value_or("");
        port.position = reader.Point("position");
        port.direction = reader.Point("direction", API_Coord3D{1.0, 0.0, 0.0});
        port.crossSection = ReadCrossSection(reader, false);
        port.domain = reader.Word("domain", MEPDomainFromName, API_MEPNoDomain);
        port.mepSystem = reader.Integer("mepSystem", -1);
    }
    port.connectedPort = reader.Guid("connectedPort", false);
    port.connectedElement = reader.Guid("connectedElement", false);
    return reader.Ok();
}

// Nodes and segments are required, ports are not. All three lists are fetched and Ok is tested
// before one is used, since a failed List answers null.
bool RouteFromJson(MemberReader& reader, const std::string& where, MEPElement& element, std::string& error)
{
    element.mepSystem = reader.Integer("mepSystem", -1);
    const Json* nodes = reader.List("nodes", false);
    const Json* segments = reader.List("segments", false);
    const Json* ports = reader.List("ports", true);
    if (!reader.Ok())
        return false;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        MemberReader node((*nodes)[i], where + "'s node " + std::to_string(i + 1), error);
        element.nodes.push_back(MEPNode{node.Guid("guid", true), node.Point("position")});
        if (!node.Ok())
            return false;
    }
    for (std::size_t i = 0; i < segments->size(); ++i) {
        MemberReader segment((*segments)[i], where + "'s segment " + std::to_string(i + 1), error);
        MEPSegment read{segment.Guid("guid", true), ReadCrossSection(segment, true)};
        if (!segment.Ok())
            return false;
        element.segments.push_back(read);
    }
    // Segment i runs from node i to node i + 1, so n nodes need n - 1 segments. EndDirection,
    // EndCrossSection and PlaceOnRoute index by this rule without testing it.
    if (element.nodes.size() < 2 || element.segments.size() + 1 != element.nodes.size()) {
        error = where + " needs two nodes or more and one segment fewer than nodes";
        return false;
    }
    // Neighbours in one place would leave a segment with no usable direction, and PlaceOnRoute
    // would divide by its squared length of zero. Nodes further apart in the chain may share a
    // place.
    for (std::size_t i = 1; i < element.nodes.size(); ++i)
        if (SamePoint(element.nodes[i - 1].position, element.nodes[i].position)) {
            error = where + " has two nodes in one place one after the other";
            return false;
        }
    // A route has its two end ports whatever the file says of them.
    element.ports.resize(2);
    if (ports != nullptr && ports->size() > 2) {
        error = where + " has more than its two end ports";
        return false;
    }
    // Port 0 is the start and port 1 the end. If the file gives one port, it is the start, and the
    // end gets a new identifier.
    for (std::size_t i = 0; i < 2; ++i) {
        if (ports != nullptr && i < ports->size()) {
            if (!PortFromJson((*ports)[i], where + "'s port " + std::to_string(i + 1), true, element.ports[i], error))
                return false;
        } else
            element.ports[i].guid = NewGuid();
    }
    return true;
}

// ---- Ports and connections ----

bool HoldsConnection(const Project& project, const API_Guid& owner, const MEPPort& port)
{
    // A connection holds only if the other element is in the model, is not the owner itself, and
    // its port names this port and this owner in return. A link left on one side alone, such as
    // after the other element was removed, counts as no connection.
    if (port.connectedElement == APINULLGuid)
        return false;
    const Element* other = FindMEPElement(project, port.connectedElement);
    if (other == nullptr || other->record.header.guid == owner)
        return false;
    // A port on a route names only the route.
    if (port.connectedPort == APINULLGuid)
        return other->mep->IsRoute();
    for (const MEPPort& counterpart : other->mep->ports)
        if (counterpart.guid == port.connectedPort)
            return counterpart.connectedPort == port.guid && counterpart.connectedElement == owner;
    return false;
}

// A port whose stored link no longer holds is free as well, and Connect may write over it.
bool IsFree(const Project& project, const Element& owner, std::size_t port)
{
    return !HoldsConnection(project, owner.record.header.guid, owner.mep->ports[port]);
}

// The route's end: 0 its start, 1 its end; the node there and the one next to it.
const API_Coord3D& EndPoint(const MEPElement& route, std::size_t end)
{
    return end == 0 ? route.nodes.front().position : route.nodes.back().position;
}

// Points outward, away from the route. With nodes at (0, 0, 0) and (2, 0, 0) the start looks along
// (-1, 0, 0) and the end along (1, 0, 0).
API_Coord3D EndDirection(const MEPElement& route, std::size_t end)
{
    const std::size_t last = route.nodes.size() - 1;
    return end == 0 ? Unit(Minus(route.nodes[0].position, route.nodes[1].position))
                    : Unit(Minus(route.nodes[last].position, route.nodes[last - 1].position));
}

const MEPCrossSection& EndCrossSection(const MEPElement& route, std::size_t end)
{
    return end == 0 ? route.segments.front().crossSection : route.segments.back().crossSection;
}

// For a route the port's number is also the number of its end, so only 0 and 1 are valid. The
// position member of a route's port is not filled in and must not be read in its place.
API_Coord3D PortPosition(const MEPElement& element, std::size_t port)
{
    return element.IsRoute() ? EndPoint(element, port) : element.ports[port].position;
}

// Writes all four identifiers, because HoldsConnection accepts a link between ports only when each
// side names the other. Whatever the ports held before is lost, so the callers hand in new ports
// or ones that IsFree has passed.
void Connect(MEPPort& a, const API_Guid& aOwner, MEPPort& b, const API_Guid& bOwner)
{
    a.connectedPort = b.guid;
    a.connectedElement = bOwner;
    b.connectedPort = a.guid;
    b.connectedElement = aOwner;
}

// ---- Placing ----

MEPRefusal Refuse(GSErrCode code, std::string why)
{
    return MEPRefusal{code, std::move(why)};
}

// The null identifier counts as taken, so a caller cannot request it. Elements, segments, nodes
// and ports share one range of identifiers, the rule that MEPIdentifiersAreUnique checks for the
// whole project.
bool IdentifierIsTaken(const Project& project, const API_Guid& guid)
{
    return guid == APINULLGuid || project.elements.Contains(guid) || FindMEPSegment(project, guid).element != nullptr ||
           FindMEPNode(project, guid).element != nullptr || FindMEPPort(project, guid).element != nullptr;
}

// A new MEP element in the model on the current story, from the tool's defaults of its type.
MEPRefusal AddMEPElement(Project& project, MEPElement mep, const API_Guid* requested, API_Guid& placed)
{
    // Both refusals come before anything is added and before placed is set, so a refused call
    // changes nothing.
    if (project.CurrentElementDatabase() != APINULLGuid)
        return Refuse(APIERR_REFUSEDCMD, "MEP elements are placed in the model only.");
    if (requested != nullptr && IdentifierIsTaken(project, *requested))
        return Refuse(APIERR_NAMEALREADYUSED, "The requested identifier is in use.");
    Element element = project.toolDefaults.Of(API_ExternalElemID);
    element.record.header.typeID = API_ExternalElemID;
    element.record.header.guid = requested != nullptr ? *requested : NewGuid();
    element.record.header.floorInd = project.currentStory;
    element.mep = std::move(mep);
    // Taken before the next line moves the element into the project; element must not be read
    // after that.
    placed = element.record.header.guid;
    project.elements.Add(std::move(element));
    return {};
}

// Gives a port that stores its own geometry, for elements other than routes. The direction is
// expected in unit length and pointing out of the element, as the callers pass it.
MEPPort NewPort(const char* name, const API_Coord3D& position, const API_Coord3D& direction, const MEPCrossSection& section, Int32 domain,
                API_AttributeIndex mepSystem)
{
    MEPPort port;
    port.guid = NewGuid();
    port.name = name;
    port.position = position;
    port.direction = direction;
    port.crossSection = section;
    // The section often comes from a route's segment. Its reference id is dropped, since the file
    // form of a port has no such member.
    port.crossSection.referenceId = -1;
    port.domain = domain;
    port.mepSystem = mepSystem;
    return port;
}

// An end port of a route needs nothing but an identifier; EndPoint, EndDirection and
// EndCrossSection supply the rest from the chain.
MEPPort RoutePort()
{
    MEPPort port;
    port.guid = NewGuid();
    return port;
}

// ---- Connecting ----

struct RoutePlace {
    enum class Kind { None, End, InnerNode, InsideSegment } kind = Kind::None;
    std::size_t index = 0;  // the end (0, 1), the node, or the segment
    API_Coord3D point{};
};

// Where the point lies on the route: at an end, at an inner node, or inside a segment.
RoutePlace PlaceOnRoute(const MEPElement& route, const API_Coord3D& point)
{
    // Ends are tried first, then inner nodes, then segments, because a point less than a
    // millimetre from a node can also pass as lying inside the segment next to it. Without this
    // order a route could be cut right beside a node it already has.
    for (std::size_t end : {std::size_t{0}, std::size_t{1}})
        if (SamePoint(EndPoint(route, end), point))
            return {RoutePlace::Kind::End, end, EndPoint(route, end)};
    for (std::size_t i = 1; i + 1 < route.nodes.size(); ++i)
        if (SamePoint(route.nodes[i].position, point))
            return {RoutePlace::Kind::InnerNode, i, route.nodes[i].position};
    for (std::size_t i = 0; i + 1 < route.nodes.size(); ++i) {
        const API_Coord3D& a = route.nodes[i].position;
        const API_Coord3D along = Minus(route.nodes[i + 1].position, a);
        // t tells where the foot of the perpendicular falls: 0 at node i, 1 at node i + 1. For a
        // segment from (0, 0, 0) to (4, 0, 0) and the point (1, 0, 0) it is 4 / 16 = 0.25, and the
        // foot is (1, 0, 0). The foot is answered in place of the point, so that a cut made there
        // stays on the segment's line.
        const double t = Dot(Minus(point, a), along) / Dot(along, along);
        const API_Coord3D foot = Plus(a, Times(along, t));
        if (t > 0.0 && t < 1.0 && SamePoint(foot, point))
            return {RoutePlace::Kind::InsideSegment, i, foot};
    }
    return {};
}

// Merges the other route into the route at the ends that meet: the route keeps its identifiers
// and takes the other's nodes, segments and its far end's connection.
void MergeRoutes(Project& project, const API_Guid& routeGuid, std::size_t end, const API_Guid& otherGuid, std::size_t otherEnd)
{
    // A copy, because its nodes and segments are turned round below while the element in the
    // project is still looked up, and because that element is removed at the end.
    MEPElement other = *FindMEPElement(project, otherGuid)->mep;
    const std::size_t farEnd = 1 - otherEnd;
    MEPPort farPort = other.ports[farEnd];
    // Asked before anything changes, while the far port's counterpart still names the other route.
    const bool farConnected = HoldsConnection(project, otherGuid, farPort);
    // The other route as it continues from the meeting point.
    if (otherEnd == 1) {
        // Both lists are turned, so that each segment stays between its own nodes. If the other
        // route runs A-B-C and C is the meeting point, it now reads C-B-A.
        std::reverse(other.nodes.begin(), other.nodes.end());
        std::reverse(other.segments.begin(), other.segments.end());
    }
    MEPElement& route = *FindMEPElementForChange(project, routeGuid)->mep;
    if (end == 1) {
        // The other's first node is left out, because the route's own end node already stands
        // there. P-Q joined with Q-R-S gives P-Q-R-S: four nodes and, from one and two, three
        // segments.
        route.nodes.insert(route.nodes.end(), other.nodes.begin() + 1, other.nodes.end());
        route.segments.insert(route.segments.end(), other.segments.begin(), other.segments.end());
    } else {
        // In front of the route the other has to lead up to it, so it is turned once more, and its
        // last node, the shared one, is left out. The route P-Q and the other P-R-S give S-R-P-Q.
        std::reverse(other.nodes.begin(), other.nodes.end());
        std::reverse(other.segments.begin(), other.segments.end());
        route.nodes.insert(route.nodes.begin(), other.nodes.begin(), other.nodes.end() - 1);
        route.segments.insert(route.segments.begin(), other.segments.begin(), other.segments.end());
    }
    // This end now lies where the other route's far end was, but its port keeps its identifier.
    // The old link is cleared first and then, if the far end was connected, replaced by the far
    // port's.
    MEPPort& routePort = route.ports[end];
    routePort.connectedPort = APINULLGuid;
    routePort.connectedElement = APINULLGuid;
    if (farConnected) {
        // The counterpart still names the far port of the route that is about to go. It is pointed
        // at this port and this route, so that both sides name each other again.
        const API_Guid counterpartOwner = farPort.connectedElement;
        const API_Guid counterpartPort = farPort.connectedPort;
        routePort.connectedPort = counterpartPort;
        routePort.connectedElement = counterpartOwner;
        const API_Guid routePortGuid = routePort.guid;
        for (MEPPort& counterpart : FindMEPElementForChange(project, counterpartOwner)->mep->ports)
            if (counterpart.guid == counterpartPort) {
                counterpart.connectedPort = routePortGuid;
                counterpart.connectedElement = routeGuid;
            }
    }
    // Branches that sat on the other route sit on this one now.
    for (const Element& element : project.elements.All())
        if (element.mep && element.mep->kind == API_MEPBranchKind)
            for (const MEPPort& port : element.mep->ports)
                if (port.connectedElement == otherGuid && port.connectedPort == APINULLGuid) {
                    // Both run ports of such a branch can name the same route, so the first match
                    // changes all the ports concerned in one go, and the break ends the search in
                    // this branch.
                    for (MEPPort& run : FindMEPElementForChange(project, element.record.header.guid)->mep->ports)
                        if (run.connectedElement == otherGuid && run.connectedPort == APINULLGuid)
                            run.connectedElement = routeGuid;
                    break;
                }
    // Removed last, once its links have been moved to the route, and outside the loop above, which
    // must not lose an element while it runs through them.
    project.elements.Remove(otherGuid);
}

// A branch at the point, of the route's domain and system, with two run ports along the route
// and a branch port towards the joining route.
MEPElement NewBranch(const MEPElement& route, const API_Coord3D& point, const API_Coord3D& along, const API_Coord3D& towardsBranch,
                     const MEPCrossSection& runSection, const MEPCrossSection& branchSection)
{
    MEPElement branch;
    branch.kind = API_MEPBranchKind;
    branch.domain = route.domain;
    branch.position = point;
    branch.orientation = API_MEPOrientation{along, Across(along)};
    // The order of the ports matters: 0 and 1 are the run and 2 is the branch, and BranchAtNode
    // and SplitAndBranch connect them by these numbers. All directions point out of the branch, so
    // with along at (1, 0, 0) "Run In" looks towards (-1, 0, 0).
    branch.ports.push_back(NewPort("Run In", point, Times(along, -1.0), runSection, route.domain, route.mepSystem));
    branch.ports.push_back(NewPort("Run Out", point, along, runSection, route.domain, route.mepSystem));
    branch.ports.push_back(NewPort("Branch", point, towardsBranch, branchSection, route.domain, route.mepSystem));
    return branch;
}

// The other route's inner node takes a branch; the other route runs on through it, so the run
// ports name only the route.
MEPRefusal BranchAtNode(Project& project, const API_Guid& routeGuid, std::size_t end, const API_Guid& otherGuid, std::size_t node,
                        API_MEPRouteConnectionResult& result)
{
    const MEPElement& route = *FindMEPElement(project, routeGuid)->mep;
    const MEPElement& other = *FindMEPElement(project, otherGuid)->mep;
    // The run follows the straight line from the node before to the node after. At the middle of
    // (0, 0, 0), (2, 0, 0), (2, 2, 0) that is about (0.71, 0.71, 0). The node is an inner one, so
    // both neighbours exist. The run takes the cross section of the segment that leaves the node,
    // and the route's end direction is reversed to point from the branch into the route.
    MEPElement branch = NewBranch(other, other.nodes[node].position,
                                  Unit(Minus(other.nodes[node + 1].position, other.nodes[node - 1].position)),
                                  Times(EndDirection(route, end), -1.0), other.segments[node].crossSection, EndCrossSection(route, end));
    // The other route has no ports at an inner node, so Connect has nothing to pair these with.
    // HoldsConnection accepts a link without a port when the element named is a route.
    branch.ports[0].connectedElement = otherGuid;
    branch.ports[1].connectedElement = otherGuid;
    API_Guid branchGuid;
    if (const MEPRefusal refusal = AddMEPElement(project, std::move(branch), nullptr, branchGuid); refusal.Refused())
        return refusal;
    // Both elements are looked up anew, so that no reference taken before the branch was added is
    // needed after it.
    Connect(FindMEPElementForChange(project, branchGuid)->mep->ports[2], branchGuid,
            FindMEPElementForChange(project, routeGuid)->mep->ports[end], routeGuid);
    result.createdBranch = branchGuid;
    return {};
}

// The other route is cut where the route's end meets its segment: its first part keeps it, the
// rest becomes a new route; a branch joins the three ends there.
MEPRefusal SplitAndBranch(Project& project, const API_Guid& routeGuid, std::size_t end, const API_Guid& otherGuid, const RoutePlace& place,
                          API_MEPRouteConnectionResult& result)
{
    const MEPElement& other = *FindMEPElement(project, otherGuid)->mep;
    const std::size_t segment = place.index;
    // The part after the cut: a new node at the cut, the nodes after it, a new segment to the
    // next node with the cut segment's cross section, and the segments after it; the far end's
    // port and connection go with it.
    MEPElement rest = other;
    // For nodes A-B-C-D and a cut at X in segment 1, between B and C, the rest becomes X-C-D and
    // the first part, shortened further down, A-B-X. Each has three nodes and two segments, and
    // each has its own node at X, with its own identifier.
    rest.nodes.assign(other.nodes.begin() + static_cast<std::ptrdiff_t>(segment) + 1, other.nodes.end());
    rest.nodes.insert(rest.nodes.begin(), MEPNode{NewGuid(), place.point});
    rest.segments.assign(other.segments.begin() + static_cast<std::ptrdiff_t>(segment) + 1, other.segments.end());
    // Needs a new identifier, because the first part keeps the cut segment with its old one.
    rest.segments.insert(rest.segments.begin(), MEPSegment{NewGuid(), other.segments[segment].crossSection});
    rest.ports = {RoutePort(), other.ports[1]};
    // Direction, cross section and far port are taken from the whole route here. Once it is cut,
    // its nodes and its port 1 are different ones.
    const API_Coord3D along = Unit(Minus(other.nodes[segment + 1].position, other.nodes[segment].position));
    const MEPCrossSection runSection = other.segments[segment].crossSection;
    const MEPPort farPort = other.ports[1];
    // Must be asked before the cut: the connection is confirmed against the other route as owner,
    // and the counterpart is pointed at the rest soon after.
    const bool farConnected = HoldsConnection(project, otherGuid, farPort);

    API_Guid restGuid;
    if (const MEPRefusal refusal = AddMEPElement(project, std::move(rest), nullptr, restGuid); refusal.Refused())
        return refusal;
    // The far port moved to the rest together with its identifier, so its counterpart still names
    // the right port and needs only the new owner.
    if (farConnected)
        for (MEPPort& counterpart : FindMEPElementForChange(project, farPort.connectedElement)->mep->ports)
            if (counterpart.guid == farPort.connectedPort)
                counterpart.connectedElement = restGuid;
    {
        MEPElement& first = *FindMEPElementForChange(project, otherGuid)->mep;
        // Keeps nodes 0 to segment and adds one at the cut. With segment 1 that leaves three
        // nodes, and the segments 0 and 1 below, which is again one segment fewer than nodes.
        first.nodes.resize(segment + 1);
        first.nodes.push_back(MEPNode{NewGuid(), place.point});
        first.segments.resize(segment + 1);
        // The old end port now belongs to the rest. A new one here keeps its identifier from
        // standing in two routes.
        first.ports[1] = RoutePort();
    }
    const MEPElement& route = *FindMEPElement(project, routeGuid)->mep;
    API_Guid branchGuid;
    if (const MEPRefusal refusal =
            AddMEPElement(project, NewBranch(*FindMEPElement(project, otherGuid)->mep, place.point, along, Times(EndDirection(route, end), -1.0),
                                             runSection, EndCrossSection(route, end)),
                          nullptr, branchGuid);
        refusal.Refused())
        return refusal;
    MEPElement& branch = *FindMEPElementForChange(project, branchGuid)->mep;
    // Run In meets the end of the first part, Run Out the start of the rest, and the third port
    // the joining route. All three counterparts are in the project by now, so each link can be
    // written on both sides.
    Connect(branch.ports[0], branchGuid, FindMEPElementForChange(project, otherGuid)->mep->ports[1], otherGuid);
    Connect(branch.ports[1], branchGuid, FindMEPElementForChange(project, restGuid)->mep->ports[0], restGuid);
    Connect(branch.ports[2], branchGuid, FindMEPElementForChange(project, routeGuid)->mep->ports[end], routeGuid);
    result.splitRoutingElement = restGuid;
    result.createdBranch = branchGuid;
    return {};
}

// Tries the route's start, then its end, and acts on the first that lies on the other route; the
// second end is not looked at after that. Where it lies decides between merging the two, a branch
// at a node, and a cut with a branch. An end of the other route that touches the middle of this
// one does not count, so the order of the two arguments matters.
MEPRefusal ConnectToRoute(Project& project, const API_Guid& routeGuid, const API_Guid& otherGuid, API_MEPRouteConnectionResult& result)
{
    const Element& routeElement = *FindMEPElement(project, routeGuid);
    const Element& otherElement = *FindMEPElement(project, otherGuid);
    const MEPElement& route = *routeElement.mep;
    const MEPElement& other = *otherElement.mep;
    if (route.domain != other.domain)
        return Refuse(APIERR_BADPARS, "The routing elements belong to different domains.");
    for (std::size_t end : {std::size_t{0}, std::size_t{1}}) {
        const RoutePlace place = PlaceOnRoute(other, EndPoint(route, end));
        if (place.kind == RoutePlace::Kind::None)
            continue;
        // Tested before any change, so that this refusal leaves both routes as they were.
        if (!IsFree(project, routeElement, end))
            return Refuse(APIERR_BADPARS, "The end of the routing element that meets the other is connected already.");
        switch (place.kind) {
            case RoutePlace::Kind::End:
                // A merge uses up an end of each route, so the other's has to be free as well. The
                // two cases below meet the other route away from its ends and need no such test.
                if (!IsFree(project, otherElement, place.index))
                    return Refuse(APIERR_BADPARS, "The end of the other routing element is connected already.");
                MergeRoutes(project, routeGuid, end, otherGuid, place.index);
                // Tells the caller which identifier is gone. The merged route goes on under
                // routeGuid.
                result.deletedRoutingElement = otherGuid;
                return {};
            case RoutePlace::Kind::InnerNode: return BranchAtNode(project, routeGuid, end, otherGuid, place.index, result);
            case RoutePlace::Kind::InsideSegment: return SplitAndBranch(project, routeGuid, end, otherGuid, place, result);
            case RoutePlace::Kind::None: break;
        }
    }
    return Refuse(APIERR_BADPARS, "Neither end of the routing element meets the other routing element.");
}

// The route's free end and the element's free port of the route's domain nearest to each other.
MEPRefusal ConnectToElement(Project& project, const API_Guid& routeGuid, const API_Guid& otherGuid)
{
    const Element& routeElement = *FindMEPElement(project, routeGuid);
    const Element& otherElement = *FindMEPElement(project, otherGuid);
    const MEPElement& route = *routeElement.mep;
    const MEPElement& other = *otherElement.mep;
    // Stays empty until a first pair of end and port qualifies, so the starting distance of 0 is
    // not compared with. On equal distances the earlier pair stays, which favours the route's
    // start and the element's lower port numbers.
    std::optional<std::pair<std::size_t, std::size_t>> nearest;
    double nearestDistance = 0.0;
    for (std::size_t end : {std::size_t{0}, std::size_t{1}}) {
        if (!IsFree(project, routeElement, end))
            continue;
        for (std::size_t port = 0; port < other.ports.size(); ++port) {
            if (other.ports[port].domain != route.domain || !IsFree(project, otherElement, port))
                continue;
            const double distance = Length(Minus(EndPoint(route, end), other.ports[port].position));
            if (!nearest || distance < nearestDistance) {
                nearest = std::make_pair(end, port);
                nearestDistance = distance;
            }
        }
    }
    if (!nearest)
        return Refuse(APIERR_BADPARS, "The routing element has no free end, or the element no free port of its domain.");
    MEPPort& routePort = FindMEPElementForChange(project, routeGuid)->mep->ports[nearest->first];
    // Nothing is moved, and the distance has no upper bound: the two are connected even when they
    // lie apart. MEPPortInfo tells whether they also meet.
    Connect(routePort, routeGuid, FindMEPElementForChange(project, otherGuid)->mep->ports[nearest->second], otherGuid);
    return {};
}

// One search serves nodes, segments and ports; the pointer to member says which list to walk. The
// null identifier is answered first, since it names no part. The elements are gone through one by
// one, so the cost grows with the project.
template <typename Part>
MEPPartPlace FindPart(const Project& project, const API_Guid& guid, const std::vector<Part> MEPElement::*parts)
{
    if (guid == APINULLGuid)
        return {};
    for (const Element& element : project.elements.All()) {
        if (!element.mep)
            continue;
        const std::vector<Part>& list = (*element.mep).*parts;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].guid == guid)
                return {&element, i};
    }
    return {};
}

// A union of elements into networks, by their places in a list.
class Networks {
public:
    // Each place starts as its own parent, which makes it a network of one.
    explicit Networks(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
    std::size_t Root(std::size_t at)
    {
        // Climbs to the place that is its own parent. On the way, places are hung on their
        // grandparents, which shortens later climbs and does not change the root.
        while (parent_[at] != at)
            at = parent_[at] = parent_[parent_[at]];
        return at;
    }
    // Hangs one root under the other. Two places that share a root already are left as they are.
    void Join(std::size_t a, std::size_t b) { parent_[Root(a)] = Root(b); }

private:
    std::vector<std::size_t> parent_;
};

}  // namespace

// The domain's number is the index into the defaults. A project file that says nothing of a domain
// keeps the cross section set here, and -1 stands for no reference id.
MEPSettings::MEPSettings()
{
    defaults[API_MEPVentilation].segment = MEPCrossSection{API_MEPRectangular, 0.4, 0.3, -1};
    defaults[API_MEPPiping].segment = MEPCrossSection{API_MEPCircular, 0.05, 0.05, -1};
    defaults[API_MEPCableCarrier].segment = MEPCrossSection{API_MEPRectangular, 0.3, 0.1, -1};
}

const char* MEPKindName(Int32 kind)
{
    return NameOfIndex(kKindNames, kind, API_MEPRoutingElementKind);
}

std::optional<Int32> MEPKindFromName(const std::string& name)
{
    return IndexOfName(kKindNames, name, API_MEPRoutingElementKind);
}

const char* MEPDomainName(Int32 domain)
{
    return NameOfIndex(kDomainNames, domain, API_MEPVentilation);
}

std::optional<Int32> MEPDomainFromName(const std::string& name)
{
    return IndexOfName(kDomainNames, name, API_MEPVentilation);
}

const char* MEPShapeName(Int32 shape)
{
    return NameOfIndex(kShapeNames, shape, API_MEPRectangular);
}

std::optional<Int32> MEPShapeFromName(const std::string& name)
{
    return IndexOfName(kShapeNames, name, API_MEPRectangular);
}

// A route writes its system, nodes and segments; an element of another kind writes its position
// and orientation; one without a kind writes neither. The ports take the short form for a route
// and the full one otherwise, which MEPElementFromJson expects in the same way.
Json MEPElementToJson(const MEPElement& element)
{
    Json out = Json::object();
    if (element.kind != API_MEPNoKind)
        out["kind"] = MEPKindName(element.kind);
    if (element.domain != API_MEPNoDomain)
        out["domain"] = MEPDomainName(element.domain);
    if (element.IsRoute()) {
        out["mepSystem"] = element.mepSystem;
        Json nodes = Json::array();
        for (const MEPNode& node : element.nodes)
            nodes.push_back({{"guid", GuidText(node.guid)}, {"position", PointToJson(node.position)}});
        out["nodes"] = nodes;
        Json segments = Json::array();
        for (const MEPSegment& segment : element.segments) {
            Json item = CrossSectionMembers(segment.crossSection, {{"guid", GuidText(segment.guid)}});
            item["referenceId"] = segment.crossSection.referenceId;
            segments.push_back(std::move(item));
        }
        out["segments"] = segments;
    } else if (element.kind != API_MEPNoKind) {
        out["position"] = PointToJson(element.position);
        out["direction"] = PointToJson(element.orientation.direction);
        out["rotation"] = PointToJson(element.orientation.rotation);
    }
    if (!element.ports.empty()) {
        Json ports = Json::array();
        for (const MEPPort& port : element.ports)
            ports.push_back(PortToJson(port, element.IsRoute()));
        out["ports"] = ports;
    }
    return out;
}

// The kind is read first, because it decides which members follow. The message is a fragment
// without a full stop, for a caller to build into a sentence. The caller's element is replaced
// only at the end, so a failure leaves it as it was.
bool MEPElementFromJson(const Json& document, MEPElement& element, std::string& error)
{
    const std::string where = "its \"mep\"";
    MemberReader reader(document, where, error);
    MEPElement result;
    result.kind = reader.Word("kind", MEPKindFromName, API_MEPNoKind);
    result.domain = reader.Word("domain", MEPDomainFromName, API_MEPNoDomain);
    if (!reader.Ok())
        return false;
    if (result.IsRoute()) {
        // The domain is optional for other elements, so a missing one is caught here. Routes are
        // matched with other routes and with ports by their domain.
        if (result.domain == API_MEPNoDomain) {
            error = where + " is a route without a domain";
            return false;
        }
        if (!RouteFromJson(reader, where, result, error))
            return false;
    } else {
        result.position = reader.Point("position", API_Coord3D{0.0, 0.0, 0.0});
        result.orientation.direction = reader.Point("direction", API_Coord3D{1.0, 0.0, 0.0});
        result.orientation.rotation = reader.Point("rotation", API_Coord3D{0.0, 1.0, 0.0});
        const Json* ports = reader.List("ports", true);
        if (!reader.Ok())
            return false;
        for (std::size_t i = 0; ports != nullptr && i < ports->size(); ++i) {
            MEPPort port;
            if (!PortFromJson((*ports)[i], where + "'s port " + std::to_string(i + 1), false, port, error))
                return false;
            result.ports.push_back(std::move(port));
        }
    }
    element = std::move(result);
    return true;
}

// Writes one defaults entry for each domain, changed or not. The loop counts from the first domain
// to the last, so their numbers must follow one another.
Json MEPSettingsToJson(const MEPSettings& settings)
{
    Json defaults = Json::array();
    for (Int32 domain = API_MEPVentilation; domain <= API_MEPCableCarrier; ++domain) {
        const MEPDomainDefaults& kept = settings.defaults[static_cast<std::size_t>(domain)];
        Json item = CrossSectionMembers(kept.segment, {{"domain", MEPDomainName(domain)}});
        item["referenceId"] = kept.segment.referenceId;
        item["mepSystem"] = kept.mepSystem;
        defaults.push_back(std::move(item));
    }
    Json tables = Json::array();
    for (const MEPPreferenceTable& table : settings.preferenceTables) {
        Json rows = Json::array();
        for (const MEPPreferenceRow& row : table.rows) {
            Json item = {{"referenceId", row.referenceId}, {"diameter", row.diameter}};
            // A missing description is kept apart from an empty one, which is written as an empty
            // text.
            if (row.description)
                item["description"] = *row.description;
            rows.push_back(std::move(item));
        }
        tables.push_back({{"guid", GuidText(table.guid)}, {"domain", MEPDomainName(table.domain)}, {"rows", rows}});
    }
    return {{"defaults", defaults}, {"preferenceTables", tables}};
}

namespace {

bool ReadMEPSettings(const Json& document, MEPSettings& settings, std::string& error)
{
    MemberReader top(document, "The project's \"mep\"", error);
    const Json* defaults = top.List("defaults", true);
    const Json* tables = top.List("preferenceTables", true);
    if (!top.Ok())
        return false;
    // Starts from the built-in defaults, not from what settings held. A domain the file leaves out
    // therefore falls back to the constructor's values.
    MEPSettings result;
    std::set<Int32> given;
    for (std::size_t i = 0; defaults != nullptr && i < defaults->size(); ++i) {
        MemberReader item((*defaults)[i], "The MEP defaults entry " + std::to_string(i + 1), error);
        const Int32 domain = item.Word("domain", MEPDomainFromName, std::nullopt);
        const MEPCrossSection segment = ReadCrossSection(item, true);
        const API_AttributeIndex mepSystem = item.Integer("mepSystem", -1);
        if (!item.Ok())
            return false;
        // A domain given twice is refused, so that no entry silently replaces an earlier one.
        if (!given.insert(domain).second) {
            error = "The MEP defaults entry " + std::to_string(i + 1) + " is of a domain given before";
            return false;
        }
        result.defaults[static_cast<std::size_t>(domain)] = MEPDomainDefaults{segment, mepSystem};
    }
    std::set<API_Guid> tableGuids;
    for (std::size_t i = 0; tables != nullptr && i < tables->size(); ++i) {
        const std::string where = "The MEP preference table " + std::to_string(i + 1);
        MemberReader item((*tables)[i], where, error);
        MEPPreferenceTable table;
        table.guid = item.Guid("guid", true);
        table.domain = item.Word("domain", MEPDomainFromName, std::nullopt);
        const Json* rows = item.List("rows", false);
        if (!item.Ok())
            return false;
        if (table.domain == API_MEPCableCarrier) {
            error = where + " is of cable carriers, which have none";
            return false;
        }
        // A table without an identifier got a new one above, so this concerns identifiers that the
        // file gives twice.
        if (!tableGuids.insert(table.guid).second) {
            error = where + " needs an identifier of its own";
            return false;
        }
        for (std::size_t r = 0; r < rows->size(); ++r) {
            MemberReader row((*rows)[r], where + "'s row " + std::to_string(r + 1), error);
            MEPPreferenceRow read{row.Integer("referenceId"), row.Number("diameter"), row.Text("description", true)};
            if (!row.Ok())
                return false;
            table.rows.push_back(std::move(read));
        }
        result.preferenceTables.push_back(std::move(table));
    }
    settings = std::move(result);
    return true;
}

}  // namespace

// The messages inside have no full stop; it is added here, in one place for all of them.
bool MEPSettingsFromJson(const Json& document, MEPSettings& settings, std::string& error)
{
    if (ReadMEPSettings(document, settings, error))
        return true;
    error += ".";
    return false;
}

// The identifiers of all elements go into the set first and the parts after them, so a part that
// has the identifier of an element further down the list is found too. Parts are compared within
// one element as well as across elements. The identifiers a port's connection names are left out,
// since they belong to other elements by design.
bool MEPIdentifiersAreUnique(const Project& project, std::string& error)
{
    std::unordered_set<API_Guid> seen;
    for (const Element& element : project.elements.All())
        seen.insert(element.record.header.guid);
    for (const Element& element : project.elements.All()) {
        if (!element.mep)
            continue;
        std::vector<API_Guid> parts;
        for (const MEPNode& node : element.mep->nodes)
            parts.push_back(node.guid);
        for (const MEPSegment& segment : element.mep->segments)
            parts.push_back(segment.guid);
        for (const MEPPort& port : element.mep->ports)
            parts.push_back(port.guid);
        for (const API_Guid& guid : parts)
            if (!seen.insert(guid).second) {
                error = "The MEP element " + GuidText(element.record.header.guid) + " has a node, segment or port whose identifier " +
                        GuidText(guid) + " is taken.";
                return false;
            }
    }
    return true;
}

// The model's own database is the null identifier. An element that has MEP data but lies in
// another database is answered as not found, like one that does not exist.
const Element* FindMEPElement(const Project& project, const API_Guid& guid)
{
    const Element* element = project.elements.Find(guid);
    return element != nullptr && element->mep && element->database == APINULLGuid ? element : nullptr;
}

// The conditions are those of FindMEPElement; the second lookup only fetches the same element in a
// form that can be changed.
Element* FindMEPElementForChange(Project& project, const API_Guid& guid)
{
    if (FindMEPElement(project, guid) == nullptr)
        return nullptr;
    return project.elements.Find(guid);
}

// An answer whose element is null means that nothing was found. IdentifierIsTaken builds on that
// for all three kinds of part.
MEPPartPlace FindMEPSegment(const Project& project, const API_Guid& guid)
{
    return FindPart(project, guid, &MEPElement::segments);
}

MEPPartPlace FindMEPNode(const Project& project, const API_Guid& guid)
{
    return FindPart(project, guid, &MEPElement::nodes);
}

MEPPartPlace FindMEPPort(const Project& project, const API_Guid& guid)
{
    return FindPart(project, guid, &MEPElement::ports);
}

// The port must be a valid index: for a route 0 or 1, otherwise below the number of ports. What is
// not set further down stays as ZeroFill left it, so a port without a holding connection shows no
// connected element or port.
API_MEPPortInfo MEPPortInfo(const Project& project, const Element& owner, std::size_t port)
{
    const MEPElement& element = *owner.mep;
    const MEPPort& kept = element.ports[port];
    API_MEPPortInfo info;
    ZeroFill(info);
    info.owner = owner.record.header.guid;
    // A route's port has no geometry of its own. It is worked out from the nodes and the segment
    // at that end, and domain and system come from the route.
    if (element.IsRoute()) {
        const MEPCrossSection& section = EndCrossSection(element, port);
        info.position = EndPoint(element, port);
        info.orientation.direction = EndDirection(element, port);
        info.shape = section.shape;
        info.width = section.width;
        info.height = section.height;
        info.domain = element.domain;
        info.mepSystem = element.mepSystem;
    } else {
        info.position = kept.position;
        info.orientation.direction = kept.direction;
        info.shape = kept.crossSection.shape;
        info.width = kept.crossSection.width;
        info.height = kept.crossSection.height;
        info.domain = kept.domain;
        info.mepSystem = kept.mepSystem;
    }
    // Ports store no rotation, so one across the direction is worked out, in the same way for
    // routes and for other elements.
    info.orientation.rotation = Across(info.orientation.direction);
    // Two questions are kept apart: whether the link holds, and whether the two ports are in one
    // place within SamePoint's tolerance. ConnectToElement can link ports that lie apart; they are
    // then connected, but not physically.
    if (HoldsConnection(project, info.owner, kept)) {
        info.connectedElement = kept.connectedElement;
        info.connectedPort = kept.connectedPort;
        // A run port on a route that passes through has no counterpart port to compare positions
        // with, so it counts as meeting the route.
        if (kept.connectedPort == APINULLGuid)
            info.isPhysicallyConnected = true;
        else {
            const MEPPartPlace counterpart = FindMEPPort(project, kept.connectedPort);
            info.isPhysicallyConnected = counterpart.element != nullptr &&
                                         SamePoint(info.position, PortPosition(*counterpart.element->mep, counterpart.index));
        }
    }
    return info;
}

// The end ports of a route carry no name of their own and are named by their number.
std::string MEPPortName(const Element& owner, std::size_t port)
{
    if (owner.mep->IsRoute())
        return port == 0 ? "Start" : "End";
    return owner.mep->ports[port].name;
}

// Numbers the MEP elements of the model, joins the numbers of elements linked by a connection that
// holds, and then collects the elements by their root. Networks come in the order of their first
// element, and the elements inside one keep the project's order. firstRoute is the first route met
// in that order.
std::vector<MEPNetwork> MEPNetworks(const Project& project)
{
    std::vector<const Element*> members;
    std::unordered_map<API_Guid, std::size_t> placeOf;
    for (const Element& element : project.elements.All())
        if (FindMEPElement(project, element.record.header.guid) != nullptr) {
            placeOf[element.record.header.guid] = members.size();
            members.push_back(&element);
        }
    Networks networks(members.size());
    // The lookup with at() finds its entry, because HoldsConnection found the other element
    // through FindMEPElement, the same test that filled placeOf.
    for (std::size_t i = 0; i < members.size(); ++i)
        for (const MEPPort& port : members[i]->mep->ports)
            if (HoldsConnection(project, members[i]->record.header.guid, port))
                networks.Join(i, placeOf.at(port.connectedElement));
    std::vector<MEPNetwork> found;
    std::unordered_map<std::size_t, std::size_t> networkOfRoot;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t root = networks.Root(i);
        // A root met for the first time gets the next free place in found, and added tells that
        // the network must be made. If elements 0 and 2 share a root and 1 has its own, the
        // networks are {0, 2} and {1}.
        auto [at, added] = networkOfRoot.emplace(root, found.size());
        if (added)
            found.emplace_back();
        MEPNetwork& network = found[at->second];
        network.elements.push_back(members[i]->record.header.guid);
        if (network.firstRoute == APINULLGuid && members[i]->mep->IsRoute())
            network.firstRoute = members[i]->record.header.guid;
    }
    // Elements that are linked to each other but to no route do not count as a network. The order
    // of the remaining ones is kept.
    found.erase(std::remove_if(found.begin(), found.end(), [](const MEPNetwork& network) { return network.firstRoute == APINULLGuid; }),
                found.end());
    return found;
}

// Everything is checked on a local route, and AddMEPElement at the end is the only step that
// changes the project. The segments start with the default's cross section, and the entries of
// crossSections then change single segments, counted from 0. If two entries name the same segment,
// the later one wins.
MEPRefusal PlaceMEPRoute(Project& project, const MEPDefaultObject& defaults, const std::vector<API_Coord3D>& polyline,
                         const std::vector<API_MEPSegmentCrossSection>& crossSections, const API_Guid* requested, API_Guid& placed)
{
    if (polyline.size() < 2)
        return Refuse(APIERR_BADPARS, "A route needs two points or more.");
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        if (!InModel(polyline[i]))
            return Refuse(APIERR_BADPARS, "A point of the route is not within the model's extent.");
        if (i > 0 && SamePoint(polyline[i - 1], polyline[i]))
            return Refuse(APIERR_BADPARS, "Two points of the route one after the other are in one place.");
    }
    MEPElement route;
    route.kind = API_MEPRoutingElementKind;
    route.domain = defaults.domain;
    route.mepSystem = defaults.mepSystem;
    for (const API_Coord3D& point : polyline)
        route.nodes.push_back(MEPNode{NewGuid(), point});
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
        route.segments.push_back(MEPSegment{NewGuid(), defaults.segment});
    for (const API_MEPSegmentCrossSection& given : crossSections) {
        if (given.segment >= route.segments.size())
            return Refuse(APIERR_BADPARS, "A cross section is given to a segment the route does not have.");
        // Narrower than the table of shapes: only a rectangle or a circle may be given here,
        // although the project file may hold the others.
        if ((given.shape != API_MEPRectangular && given.shape != API_MEPCircular) || !IsSize(given.width) || !IsSize(given.height))
            return Refuse(APIERR_BADPARS, "A cross section given to a segment has no shape or size.");
        // Shape and size are replaced one by one, so the segment keeps the reference id it took
        // from the default.
        MEPCrossSection& section = route.segments[given.segment].crossSection;
        section.shape = given.shape;
        section.width = given.width;
        section.height = given.height;
    }
    route.ports = {RoutePort(), RoutePort()};
    return AddMEPElement(project, std::move(route), requested, placed);
}

// The kind of default decides the kind of element and its ports: one port for a terminal, two
// opposite ones for the others. No connection is made here; ConnectMEPRoute does that later.
MEPRefusal PlaceMEPElement(Project& project, const MEPDefaultObject& defaults, const API_Coord3D& position,
                           const API_MEPOrientation& orientation, const API_Guid* requested, API_Guid& placed)
{
    if (!InModel(position) || !InModel(orientation.direction) || !InModel(orientation.rotation))
        return Refuse(APIERR_BADPARS, "The position or the orientation is not within the model's extent.");
    // The ports use the direction at unit length, so that the offsets below are lengths in metres.
    // The element itself keeps the orientation as it was given.
    const API_Coord3D direction = Unit(orientation.direction);
    // Comparing with exactly 0.0 is enough, because Unit gives either a vector of length one,
    // within rounding, or the exact zero vector.
    if (Length(direction) == 0.0)
        return Refuse(APIERR_BADPARS, "The orientation's direction is the zero vector.");
    MEPElement element;
    element.domain = defaults.domain;
    element.position = position;
    element.orientation = orientation;
    const MEPCrossSection& section = defaults.segment;
    // An inline element is as long as its ports are wide, one port at each end.
    const double half = std::max(section.width, section.height);
    switch (defaults.kind) {
        case API_MEPTerminalDefault:
            element.kind = API_MEPTerminalKind;
            element.ports.push_back(NewPort("Connection", position, direction, section, defaults.domain, defaults.mepSystem));
            break;
        case API_MEPAccessoryDefault:
        case API_MEPFittingDefault:
            element.kind = defaults.kind == API_MEPAccessoryDefault ? API_MEPAccessoryKind : API_MEPFittingKind;
            // Inlet lies behind the position and looks back, Outlet lies ahead and looks forward,
            // so routes can be joined from both sides along one line.
            element.ports.push_back(NewPort("Inlet", Plus(position, Times(direction, -half)), Times(direction, -1.0), section, defaults.domain,
                                            defaults.mepSystem));
            element.ports.push_back(NewPort("Outlet", Plus(position, Times(direction, half)), direction, section, defaults.domain,
                                            defaults.mepSystem));
            break;
        // Any default that has no case of its own ends up here and is placed as equipment.
        default: {
            // Equipment belongs to no domain: it takes a duct and a pipe, as the domains' defaults are.
            element.kind = API_MEPEquipmentKind;
            // Read from the project's settings and not from the default handed in. The two ports
            // lie half a metre ahead of the position and half a metre behind it, each with the
            // cross section, domain and system of its own domain.
            const MEPDomainDefaults& duct = project.mep.defaults[API_MEPVentilation];
            const MEPDomainDefaults& pipe = project.mep.defaults[API_MEPPiping];
            element.ports.push_back(NewPort("Duct Connection", Plus(position, Times(direction, 0.5)), direction, duct.segment,
                                            API_MEPVentilation, duct.mepSystem));
            element.ports.push_back(NewPort("Pipe Connection", Plus(position, Times(direction, -0.5)), Times(direction, -1.0), pipe.segment,
                                            API_MEPPiping, pipe.mepSystem));
            break;
        }
    }
    return AddMEPElement(project, std::move(element), requested, placed);
}

// Clears the result first, so a member is set only if that step took place: a merge reports the
// deleted route, a branch its identifier, and a cut the new route as well. Joining to an element
// that is no route reports nothing. The checks here must come before the two helpers, which use
// both elements without testing whether they were found.
MEPRefusal ConnectMEPRoute(Project& project, const API_Guid& route, const API_Guid& other, API_MEPRouteConnectionResult& result)
{
    ZeroFill(result);
    const Element* routeElement = FindMEPElement(project, route);
    if (routeElement == nullptr)
        return Refuse(APIERR_NOTFOUND, "The routing element does not exist.");
    if (!routeElement->mep->IsRoute())
        return Refuse(APIERR_BADELEMENTTYPE, "The element to connect is no routing element.");
    const Element* otherElement = FindMEPElement(project, other);
    if (otherElement == nullptr)
        return Refuse(APIERR_NOTFOUND, "The element to connect to is no MEP element.");
    if (other == route)
        return Refuse(APIERR_BADPARS, "A routing element cannot be connected to itself.");
    if (otherElement->mep->IsRoute())
        return ConnectToRoute(project, route, other, result);
    return ConnectToElement(project, route, other);
}

// Only checks, and changes neither the project nor the session. Each case first asks whether this
// object takes the parameter at all and breaks out to the common refusal at the end if not; then
// it tests the value. A parameter without a case ends at the same refusal.
MEPRefusal CheckMEPParameter(const Project& project, const MEPSession& session, MEPObjectKind object, Int32 domain, Int32 parameter,
                             const API_MEPParameterValue& value)
{
    const bool ofSegment = object == MEPObjectKind::RoutingSegmentDefault || object == MEPObjectKind::RoutingSegment;
    const bool ofRoute = object == MEPObjectKind::RoutingElementDefault || object == MEPObjectKind::RoutingElement;
    switch (parameter) {
        case API_MEPCrossSectionShape:
            if (!ofSegment)
                break;
            // The name of a value outside the table is an empty text, so a first character that is
            // the end mark means an unknown shape.
            if (MEPShapeName(value.integer)[0] == '\0')
                return Refuse(APIERR_BADPARS, "The cross section shape is none of the shapes.");
            return {};
        case API_MEPCrossSectionWidth:
        case API_MEPCrossSectionHeight:
            if (!ofSegment)
                break;
            if (!IsSize(value.number))
                return Refuse(APIERR_BADPARS, "A cross section's width and height are positive lengths.");
            return {};
        case API_MEPCrossSectionReferenceId:
            // Taken by the default of a segment only; a placed segment refuses it. Zero is a valid
            // id.
            if (object != MEPObjectKind::RoutingSegmentDefault)
                break;
            if (value.integer < 0)
                return Refuse(APIERR_BADPARS, "A cross section reference id is not negative.");
            return {};
        case API_MEPSystem: {
            if (!ofRoute)
                break;
            // The index has to name an attribute of the MEP system type, so a negative or free one
            // is refused when it finds nothing.
            const Attribute* system = project.attributes.Find(API_MEPSystemID, value.integer);
            if (system == nullptr)
                return Refuse(APIERR_BADPARS, "The index names no MEP system.");
            return {};
        }
        case API_MEPSegmentDefault: {
            if (object != MEPObjectKind::RoutingElementDefault)
                break;
            const auto found = session.defaults.find(value.guid);
            // The identifier must be known to this session, belong to a segment default, and be of
            // the domain asked for, so a pipe's segment default cannot be set on a duct route. The
            // end test stands first, because the other two read the entry that was found.
            if (found == session.defaults.end() || found->second.kind != API_MEPRoutingSegmentDefault || found->second.domain != domain)
                return Refuse(APIERR_BADPARS, "The segment default is none of this domain.");
            return {};
        }
        case API_MEPNodePosition:
            if (object != MEPObjectKind::RoutingNode)
                break;
            // Checks this position alone. Whether the node would then coincide with its neighbour
            // is not asked here, so a caller that moves nodes has to keep that rule itself.
            if (!InModel(value.point))
                return Refuse(APIERR_BADPARS, "The position is not within the model's extent.");
            return {};
        default: break;
    }
    return Refuse(APIERR_BADPARS, "The value is none that this object takes.");
}

}  // namespace HostModel
