/*
 * Turns a profile's drawing and the list of its parameter names into JSON and reads both back.
 * Writing walks the drawing's containers and reports no error. Reading goes through small typed
 * helpers that look up a member, check its type and range, and throw Unreadable when it does not
 * fit; the two public readers catch that and return false with an error text. They fill a local
 * value and move it out at the end, so a refused document leaves the caller's value as it was.
 * Member names and kind words must stay the same on both sides.
 */
#include "model/ProfileDrawings.hpp"

#include <climits>
#include <utility>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// What a reader throws on a member of the wrong shape; caught where the drawing is read.
struct Unreadable {
    // The whole message, with the member's name in it; the public readers copy it into their error
    // text unchanged.
    std::string what;
};

// Null stands for an absent member. The JSON library's find gives end for a value that is no
// object, so a lookup in a number or a list also ends in null and not in an exception. The pointer
// reaches into the document and is good only as long as the document lives unchanged.
const Json* Member(const Json& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Only an absent member gives the fallback; one of the wrong type is refused, a JSON null
// included. Whole numbers pass, so 2 reads as 2.0.
double Number(const Json& object, const char* name, double fallback = 0.0)
{
    const Json* member = Member(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_number())
        throw Unreadable{std::string("\"") + name + "\" is no number"};
    return member->get<double>();
}

// Callers pass limits that lie within the type they cast to, so the cast cannot change the value:
// with the limits of Int16, 40000 is refused and does not wrap to -25536. 2.0 is refused as well,
// since the JSON library keeps it as a floating-point number. The fallback is returned without a
// range check.
Int64 Integer(const Json& object, const char* name, Int64 low, Int64 high, Int64 fallback = 0)
{
    const Json* member = Member(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_number_integer() || member->get<Int64>() < low || member->get<Int64>() > high)
        throw Unreadable{std::string("\"") + name + "\" is no integer from " + std::to_string(low) + " to " + std::to_string(high)};
    return member->get<Int64>();
}

// The numbers 0 and 1 do not pass for false and true.
bool Boolean(const Json& object, const char* name, bool fallback)
{
    const Json* member = Member(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_boolean())
        throw Unreadable{std::string("\"") + name + "\" is no boolean"};
    return member->get<bool>();
}

// There is no fallback here: an absent identifier is as wrong as a malformed one. The order of the
// tests matters, because get<std::string> on a value that is no text throws a library exception,
// which the readers in this file do not catch.
GS::Guid Identifier(const Json& object, const char* name)
{
    const Json* member = Member(object, name);
    GS::Guid guid;
    if (member == nullptr || !member->is_string() || !guid.ConvertFromString(member->get<std::string>().c_str()))
        throw Unreadable{std::string("\"") + name + "\" is no identifier"};
    return guid;
}

const Json& List(const Json& object, const char* name)
{
    // Static, so that the reference returned for an absent list stays valid after the call.
    static const Json empty = Json::array();
    const Json* member = Member(object, name);
    if (member == nullptr)
        return empty;
    if (!member->is_array())
        throw Unreadable{std::string("\"") + name + "\" is no list"};
    return *member;
}

// Hands its argument back, so a caller can check and read in one expression. The check is needed
// because Member treats a value that is no object as one without members: without it, the number 5
// in place of a point would read as the point (0, 0).
const Json& Object(const Json& value, const char* what)
{
    if (!value.is_object())
        throw Unreadable{std::string(what) + " is no object"};
    return value;
}

// An absent coordinate is 0, so a point with only "x": 2 reads as (2, 0).
Geometry::Coord Point(const Json& value)
{
    Object(value, "a point");
    return {Number(value, "x"), Number(value, "y")};
}

Json PointJson(const Geometry::Coord& point)
{
    return {{"x", point.x}, {"y", point.y}};
}

std::string Text(const GS::Guid& guid)
{
    return guid.ToString().ToStdString();
}

// An absent member gives the index 0; the limits keep the cast to Int32 exact.
ADB::AttributeIndex Index(const Json& object, const char* name)
{
    return ADB::CreateAttributeIndex(static_cast<Int32>(Integer(object, name, INT32_MIN, INT32_MAX)));
}

Int16 Pen(const Json& object, const char* name, Int16 fallback)
{
    return static_cast<Int16>(Integer(object, name, INT16_MIN, INT16_MAX, fallback));
}

// Writing and reading both use this table, so a kind added here works in both directions. The
// first entry has a second role: its word is what WordOf gives for a value the table lacks.
constexpr std::pair<ProfileDimControlTool::Kind, const char*> kToolKinds[] = {
    {ProfileDimControlTool::Euclidean, "Euclidean"},
    {ProfileDimControlTool::ProjectedToNominalDir, "ProjectedToNominalDirection"},
    {ProfileDimControlTool::ProjectedToAngleDir, "ProjectedToAngle"},
};

// The words belong to the file format and need not match the enumerators: VertexAssociated is
// written as "Vertex".
constexpr std::pair<ProfileAnchor::Type, const char*> kAnchorTypes[] = {
    {ProfileAnchor::VertexAssociated, "Vertex"},
    {ProfileAnchor::EdgeAssociated, "Edge"},
    {ProfileAnchor::Fixed, "Fixed"},
};

// A value without an entry gets the first entry's word, so the result is never null and ValueOf
// can read it back, though as the first entry's value.
template <typename Value, std::size_t N>
const char* WordOf(const std::pair<Value, const char*> (&table)[N], Value value)
{
    for (const auto& [known, word] : table)
        if (known == value)
            return word;
    return table[0].second;
}

// Stricter than WordOf: an absent member, one that is no text and an unknown word are all refused,
// and the comparison is exact, case included. The message lists the accepted words, so for an
// anchor it ends in "Vertex", "Edge", "Fixed".
template <typename Value, std::size_t N>
Value ValueOf(const std::pair<Value, const char*> (&table)[N], const Json& object, const char* name)
{
    const Json* member = Member(object, name);
    if (member != nullptr && member->is_string())
        for (const auto& [value, word] : table)
            if (member->get<std::string>() == word)
                return value;
    std::string words;
    for (const auto& [value, word] : table)
        words += std::string(words.empty() ? "" : ", ") + "\"" + word + "\"";
    throw Unreadable{std::string("\"") + name + "\" is none of " + words};
}

// Attributes are written as their integer indices. The polygon becomes three parallel lists,
// points, contour ends and arcs, which HatchFromJson gathers again before it hands them over
// together.
Json HatchToJson(const HatchObject& hatch)
{
    Json points = Json::array();
    for (const Geometry::Coord& point : hatch.GetCoords())
        points.push_back(PointJson(point));
    Json arcs = Json::array();
    for (const Geometry::PolyArcRec& arc : hatch.GetArcs())
        arcs.push_back({{"begIndex", arc.begIndex}, {"endIndex", arc.endIndex}, {"arcAngle", arc.arcAngle}});
    Json item = {{"guid", Text(hatch.GetUniqueId())},
                 {"buildingMaterial", hatch.GetBuildMatIdx().ToInt32()},
                 {"surface", hatch.GetSurfaceIdx().ToInt32()},
                 {"fill", hatch.GetFillIdx().ToInt32()},
                 {"flags", hatch.GetHatchFlags()},
                 {"contourPen", hatch.GetContPenVal().GetIndex()},
                 {"contourVisible", hatch.GetContVis()},
                 {"contourLineType", hatch.GetContLType().ToInt32()},
                 {"points", points},
                 {"contourEnds", hatch.GetContourEnds().AsStdVector()},
                 {"arcs", arcs}};
    // The edges stand beside "profileItem", not inside it, and both are written or neither, since
    // the reader looks at "edges" only when it has found "profileItem".
    if (hatch.HasProfileInfo()) {
        const ProfileItem& profileItem = hatch.GetProfileItem();
        item["profileItem"] = {{"flags", profileItem.GetFlags()},
                               {"cutEndLinePen", profileItem.GetCutEndLinePen()},
                               {"cutEndLineType", profileItem.GetCutEndLineType().ToInt32()}};
        Json edges = Json::array();
        for (const ProfileEdgeData& edge : hatch.GetProfileEdgeData())
            edges.push_back({{"buildingMaterial", edge.GetMaterial().ToInt32()},
                             {"pen", edge.GetPen()},
                             {"lineType", edge.GetLineType().ToInt32()},
                             {"flags", edge.GetFlags()}});
        item["edges"] = edges;
    }
    return item;
}

// The identifier is read first because the later messages name the hatch by it. Absent attributes
// become index 0, an absent pen 1, and the contour is visible unless the file says otherwise.
HatchObject HatchFromJson(const Json& item)
{
    Object(item, "a hatch");
    HatchObject hatch;
    hatch.SetUniqueId(Identifier(item, "guid"));
    hatch.SetBuildMatIdx(Index(item, "buildingMaterial"));
    hatch.SetSurfaceIdx(Index(item, "surface"));
    hatch.SetFillIdx(Index(item, "fill"));
    hatch.SetHatchFlags(static_cast<UInt32>(Integer(item, "flags", 0, UINT32_MAX)));
    hatch.SetContPen(VBAttr::ExtendedPen(Pen(item, "contourPen", 1)));
    hatch.SetContVis(Boolean(item, "contourVisible", true));
    hatch.SetContLType(Index(item, "contourLineType"));
    GS::Array<Geometry::Coord> points;
    for (const Json& point : List(item, "points"))
        points.Push(Point(point));
    GS::Array<UInt32> contourEnds;
    for (const Json& end : List(item, "contourEnds")) {
        // The JSON library keeps a non-negative whole number from parsed text as unsigned, so the
        // first test refuses -1, 1.5 and a text alike. The range must be tested on the 64-bit
        // value, since get<UInt32> would cut off the upper bits and turn 4294967296 into 0.
        if (!end.is_number_unsigned() || end.get<UInt64>() > UINT32_MAX)
            throw Unreadable{"\"contourEnds\" holds a number that is no vertex index"};
        contourEnds.Push(end.get<UInt32>());
    }
    GS::Array<Geometry::PolyArcRec> arcs;
    for (const Json& arc : List(item, "arcs")) {
        Object(arc, "an arc");
        arcs.Push({static_cast<Int32>(Integer(arc, "begIndex", 0, INT32_MAX)), static_cast<Int32>(Integer(arc, "endIndex", 0, INT32_MAX)),
                   Number(arc, "arcAngle")});
    }
    // The loops above check only types and ranges; whether the three lists fit together is decided
    // here, by the hatch itself.
    if (!hatch.SetPolygonGeometry(points, arcs, contourEnds))
        throw Unreadable{"the polygon of the hatch " + Text(hatch.GetUniqueId()) + " breaks the host's polygon convention"};
    // Without this member the hatch gets no profile part, and an "edges" list in the file is
    // passed over.
    if (const Json* profile = Member(item, "profileItem")) {
        Object(*profile, "\"profileItem\"");
        ProfileItem profileItem;
        profileItem.SetFlags(static_cast<UInt32>(Integer(*profile, "flags", 0, UINT32_MAX)));
        profileItem.SetCutEndLinePen(Pen(*profile, "cutEndLinePen", 1));
        profileItem.SetCutEndLineType(Index(*profile, "cutEndLineType"));
        GS::Array<ProfileEdgeData> edges;
        for (const Json& value : List(item, "edges")) {
            Object(value, "an edge");
            ProfileEdgeData edge;
            edge.SetMaterial(Index(value, "buildingMaterial"));
            edge.SetPen(Pen(value, "pen", 1));
            edge.SetLineType(Index(value, "lineType"));
            edge.SetFlags(static_cast<UInt32>(Integer(value, "flags", 0, UINT32_MAX)));
            edges.Push(edge);
        }
        // Must follow SetPolygonGeometry, because the number of edges is held against the vertices
        // the hatch already has. An absent "edges" arrives as an empty array, so a hatch with
        // vertices is refused.
        if (!hatch.SetProfileData(profileItem, edges))
            throw Unreadable{"the hatch " + Text(hatch.GetUniqueId()) + " needs one edge per vertex"};
    }
    return hatch;
}

Json ZoneJson(double begin, double end)
{
    return {{"begin", begin}, {"end", end}};
}

}  // namespace

nlohmann::ordered_json ProfileDrawingToJson(const ProfileVectorImage& drawing)
{
    Json hatches = Json::array();
    for (const auto& [id, hatch] : drawing.GetConstHatchObjects())
        hatches.push_back(HatchToJson(hatch));
    const ProfileStretchData& stretchData = drawing.GetStretchData();
    // A zone the drawing lacks is left out, not written with zero length, so the reader can tell
    // the two apart. A drawing without zones gives an empty object.
    Json stretch = Json::object();
    if (stretchData.HasHorizontalZone())
        stretch["horizontal"] = ZoneJson(stretchData.GetHorizontalBegin(), stretchData.GetHorizontalEnd());
    if (stretchData.HasVerticalZone())
        stretch["vertical"] = ZoneJson(stretchData.GetVerticalBegin(), stretchData.GetVerticalEnd());
    Json parameters = Json::array();
    for (const ProfileParameter& parameter : drawing.GetParameters()) {
        Json setups = Json::array();
        for (const ProfileParameterSetup& setup : parameter.GetSetups())
            setups.push_back(Text(setup.GetParameterDefID()));
        parameters.push_back({{"guid", Text(parameter.GetId())}, {"setups", setups}});
    }
    // Definitions, tools and anchors come out of the drawing as pairs of an identifier and a
    // value; the identifier becomes the "guid" member, by which the other lists refer to them.
    Json definitions = Json::array();
    for (const auto& [id, definition] : drawing.GetParameterDefs())
        definitions.push_back({{"guid", Text(id)},
                               {"type", definition.GetParamType()},
                               {"dimensionControlTool", Text(definition.GetEdgeOffsetParameter().GetDimControlToolID())}});
    Json tools = Json::array();
    for (const auto& [id, tool] : drawing.GetDimensionControlTools())
        tools.push_back({{"guid", Text(id)},
                         {"begAnchor", Text(tool.GetBegAnchorID())},
                         {"endAnchor", Text(tool.GetEndAnchorID())},
                         {"kind", WordOf(kToolKinds, tool.GetKind())},
                         {"angle", tool.GetProjAngleRad()}});
    Json anchors = Json::array();
    for (const auto& [id, anchor] : drawing.GetAnchors()) {
        Json item = {{"guid", Text(id)}, {"type", WordOf(kAnchorTypes, anchor.GetAnchorType())}};
        // A fixed anchor carries a position of its own, while the other types point at a part of a
        // hatch. Only the members that apply are written, and the reader asks for the same ones.
        if (anchor.GetAnchorType() == ProfileAnchor::Fixed) {
            item["position"] = PointJson(anchor.GetFixAnchorPosition());
        } else {
            const ProfileAnchor::HatchPart part = anchor.GetAssociatedVertexId();
            item["hatch"] = Text(part.hatch);
            item["index"] = part.index;
        }
        anchors.push_back(item);
    }
    return {{"hatches", hatches},
            {"stretch", stretch},
            {"parameters", parameters},
            {"parameterDefinitions", definitions},
            {"dimensionControlTools", tools},
            {"anchors", anchors}};
}

// Only Unreadable is turned into an error text; an exception of another type passes through to the
// caller, with the drawing still unchanged.
bool ProfileDrawingFromJson(const nlohmann::ordered_json& document, ProfileVectorImage& drawing, std::string& error)
{
    try {
        Object(document, "\"drawing\"");
        ProfileVectorImage read;
        for (const Json& item : List(document, "hatches")) {
            const HatchObject hatch = HatchFromJson(item);
            // Tested before the hatch is added, since anchors name a hatch by this identifier and
            // it must lead to one hatch only.
            if (read.GetConstHatchObjects().ContainsKey(hatch.GetUniqueId()))
                throw Unreadable{"the hatch " + Text(hatch.GetUniqueId()) + " stands twice"};
            read.AddHatch(hatch, Sy_HatchType{});
        }
        if (const Json* stretch = Member(document, "stretch")) {
            Object(*stretch, "\"stretch\"");
            ProfileStretchData data;
            // The arguments may be evaluated in either order. If "end" is read first from a value
            // that is no object, Number finds nothing and gives 0, and Object still throws.
            if (const Json* zone = Member(*stretch, "horizontal"))
                data.SetHorizontalZone(Number(Object(*zone, "a zone"), "begin"), Number(*zone, "end"));
            if (const Json* zone = Member(*stretch, "vertical"))
                data.SetVerticalZone(Number(Object(*zone, "a zone"), "begin"), Number(*zone, "end"));
            read.SetStretchData(data);
        }
        for (const Json& item : List(document, "parameters")) {
            ProfileParameter parameter(Identifier(Object(item, "a parameter"), "guid"));
            for (const Json& setup : List(item, "setups")) {
                GS::Guid definition;
                if (!setup.is_string() || !definition.ConvertFromString(setup.get<std::string>().c_str()))
                    throw Unreadable{"a parameter setup is no identifier"};
                // A setup holds just the identifier of a definition, which is not looked up here,
                // so the parameters can be read before the definitions.
                parameter.AddSetup(ProfileParameterSetup(definition));
            }
            read.AddParameter(parameter);
        }
        for (const Json& item : List(document, "parameterDefinitions")) {
            Object(item, "a parameter definition");
            // The link to the tool is also kept as an identifier, as are the tool's links to its
            // anchors below, so none of these lists has to be read before another.
            read.SetParameterDef(Identifier(item, "guid"),
                                 ProfileVectorImageParameter(static_cast<Int32>(Integer(item, "type", INT32_MIN, INT32_MAX)),
                                                             ProfileEdgeOffsetParameter(Identifier(item, "dimensionControlTool"))));
        }
        for (const Json& item : List(document, "dimensionControlTools")) {
            Object(item, "a dimension control tool");
            read.SetDimensionControlTool(Identifier(item, "guid"), ProfileDimControlTool(Identifier(item, "begAnchor"), Identifier(item, "endAnchor"),
                                                                                         ValueOf(kToolKinds, item, "kind"), Number(item, "angle")));
        }
        for (const Json& item : List(document, "anchors")) {
            Object(item, "an anchor");
            const ProfileAnchor::Type type = ValueOf(kAnchorTypes, item, "type");
            const GS::Guid id = Identifier(item, "guid");
            // Handled apart because a fixed anchor has no "hatch", which Identifier would refuse
            // as absent. An absent position is allowed and gives a default coordinate.
            if (type == ProfileAnchor::Fixed) {
                const Json* position = Member(item, "position");
                read.SetAnchor(id, ProfileAnchor::MakeFixed(position != nullptr ? Point(*position) : Geometry::Coord{}));
                continue;
            }
            const GS::Guid hatch = Identifier(item, "hatch");
            const Int32 index = static_cast<Int32>(Integer(item, "index", INT32_MIN, INT32_MAX));
            // Fixed is dealt with above, so what is not a vertex is an edge here. A further type
            // added to kAnchorTypes would need a branch of its own, or it would become an edge
            // anchor.
            read.SetAnchor(id, type == ProfileAnchor::VertexAssociated ? ProfileAnchor::MakeVertex(hatch, index) : ProfileAnchor::MakeEdge(hatch, index));
        }
        drawing = std::move(read);
        return true;
    } catch (const Unreadable& unreadable) {
        error = unreadable.what;
        return false;
    }
}

nlohmann::ordered_json ParameterNamesToJson(const std::vector<std::pair<GS::Guid, std::string>>& names)
{
    Json list = Json::array();
    for (const auto& [id, name] : names)
        list.push_back({{"guid", Text(id)}, {"name", name}});
    return list;
}

// The document itself must be the list; unlike the lists inside a drawing, it is not allowed to be
// absent. Names are kept in file order and without a test for repeated identifiers.
bool ParameterNamesFromJson(const nlohmann::ordered_json& document, std::vector<std::pair<GS::Guid, std::string>>& names, std::string& error)
{
    try {
        if (!document.is_array())
            throw Unreadable{"\"parameterNames\" is no list"};
        std::vector<std::pair<GS::Guid, std::string>> read;
        for (const Json& item : document) {
            Object(item, "a parameter name");
            const Json* name = Member(item, "name");
            // The name has to be there and be a text, but an empty one is accepted.
            if (name == nullptr || !name->is_string())
                throw Unreadable{"a parameter name needs a text \"name\""};
            read.emplace_back(Identifier(item, "guid"), name->get<std::string>());
        }
        names = std::move(read);
        return true;
    } catch (const Unreadable& unreadable) {
        error = unreadable.what;
        return false;
    }
}

}  // namespace HostModel
