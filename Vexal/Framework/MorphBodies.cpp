/*
 * Converts morphs between object descriptions and the host's own form, in both directions. The two
 * body builders create a host builder, add vertices, edges and polygons in that order, since each
 * step needs the indices of the one before, and finish into the caller's memo. ParseMorphDetails
 * copies the settings that are present into a morph, marking them in an optional change mask, and
 * AddMorphBodyFromMemo writes settings and mesh back out. Both directions share the name tables,
 * in which a name's position is the stored value.
 */
#include "Vexal/Framework/MorphBodies.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "Model3D/MeshBody.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The integers of a list member; false when it is no list of integers.
bool GetIntegerList(const GS::ObjectState& object, const char* member, std::vector<Int32>& values)
{
    // The list is emptied first, but a bad item partway leaves the items read before it, so the
    // values may be used only after a true result.
    values.clear();
    const GS::ObjectStateValue* value = object.GetValue(member);
    if (value == nullptr || value->GetType() != GS::ObjectStateValue::Type::Array)
        return false;
    for (const GS::ObjectStateValue& item : value->GetItems()) {
        Int32 read = 0;
        if (!item.Read(read))
            return false;
        values.push_back(read);
    }
    // An empty array also succeeds, which is why the callers check the number of values
    // themselves.
    return true;
}

GS::ObjectState IdObject(const API_Guid& guid)
{
    return GS::ObjectState("guid", APIGuidToString(guid));
}

// In these four tables the position is the number kept in the morph: "CutOnly" is 2. Moving or
// inserting a name changes what is read and what is written alike, so the order must stay matched
// to the host's values.
constexpr const char* kDisplayOptions[] = {"Standard", "StandardWithAbstract", "CutOnly", "OutLinesOnly", "AbstractAll", "CutAll"};
constexpr const char* kViewDepthLimitations[] = {"ToFloorPlanRange", "ToAbsoluteLimit", "EntireElement"};
constexpr const char* kTextureProjectionTypes[] = {"Invalid", "Planar", "Default", "Cylindric", "Spheric", "Box"};
constexpr const char* kOrientationTypes[] = {"Global", "Rotated", "Distorted", "Centered"};

// Looks the name up by a linear search and gives its position, so "EntireElement" in the view
// depth table gives 2. Without a match the value is left as it was, which keeps a morph's field
// intact when a name is rejected.
template <std::size_t N>
bool FindName(const char* const (&table)[N], const GS::UniString& name, Int32& value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == table[i]) {
            value = static_cast<Int32>(i);
            return true;
        }
    return false;
}

// A value outside the table is written as the table's first name instead of being read past the
// end. The sign is tested before the cast, because -1 would turn into a huge unsigned index.
template <std::size_t N>
const char* NameOf(const char* const (&table)[N], Int32 value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : table[0];
}

// A null mask means the caller needs no record of changed fields. Testing for it here lets the
// parser mark every field without asking at each place.
template <typename Field>
void Mark(API_MorphType* mask, Field API_MorphType::*field)
{
    if (mask != nullptr)
        ChangeMaskSet(*mask, field);
}

// Reads a named text member against a table; an absent member is no change.
template <std::size_t N>
bool ReadNamed(const GS::ObjectState& item, const char* member, const char* const (&table)[N], Int32& target, bool& given)
{
    // There are three outcomes: absent gives true with given false, a known name gives true with
    // given true, and an unreadable or unknown name gives false. Callers must therefore check the
    // result before they look at given.
    GS::UniString name;
    given = item.Contains(member);
    if (!given)
        return true;
    return item.Get(member, name) && FindName(table, name, target);
}

}  // namespace

// Gives the signed index of the edge between two host vertices, adding it to the body only when
// the pair is new. Faces that share a side thus share one edge, whichever way each of them runs
// along it.
bool AddMorphEdgeOnce(API_BodyBuilder body, Int32 first, Int32 second, MorphEdgeMap& edges, Int32& edge, GSErrCode& err)
{
    // The smaller vertex comes first in the key, so 3 to 7 and 7 to 3 find the same entry. The
    // edge is also added to the host in that direction, which is what gives the sign below its
    // meaning.
    const std::pair<Int32, Int32> key{std::min(first, second), std::max(first, second)};
    err = NoError;
    auto found = edges.find(key);
    if (found == edges.end()) {
        Int32 index = 0;
        err = HostBodyEdgeAdd(body, key.first, key.second, &index);
        if (err != NoError)
            return false;  // an index of 0 would end the contour where it stands
        found = edges.emplace(key, index).first;
    }
    // A negative index means the edge is walked against the direction it was added in. If the edge
    // from 3 to 7 got index 5, asking for 3, 7 gives 5 and asking for 7, 3 gives -5.
    edge = second < first ? -found->second : found->second;
    return true;
}

bool BuildMorphBodyFromGeometry(const GS::ObjectState& description, API_ElementMemo& memo, GS::UniString& error, GSErrCode& code)
{
    // Bad parameters is the code of every early return unless a failed edge puts the host's own
    // code in its place. It is cleared only after the body has been finished.
    code = APIERR_BADPARS;
    const GS::Array<GS::ObjectState> vertices = GetObjectListFromField(description, "vertices");
    const GS::Array<GS::ObjectState> faces = GetObjectListFromField(description, "polygons");
    const GS::Array<GS::ObjectState> wireEdges = GetObjectListFromField(description, "wireEdges");
    GS::UniString bodyType;
    description.Get("bodyType", bodyType);
    // Only "Surface" gets the looser minimum, which allows a body made of wire edges alone. Any
    // other body type, or none, is held to the solid rule of 4 vertices and 4 faces, the counts of
    // a tetrahedron.
    if (bodyType == "Surface") {
        if (vertices.GetSize() < 2 || (faces.IsEmpty() && wireEdges.IsEmpty())) {
            error = "A Morph body needs at least 2 vertices and 1 face or wire edge.";
            return false;
        }
    } else if (vertices.GetSize() < 4 || faces.GetSize() < 4) {
        error = "A Solid Morph body needs at least 4 vertices and 4 faces to form a closed volume.";
        return false;
    }

    // Null until the host creates the builder, so the guard has nothing to dispose when creation
    // fails. On every later return, the error paths included, it releases the builder if it is
    // still set.
    API_BodyBuilder body = nullptr;
    const ScopeExitAction disposeBody([&body] {
        if (body != nullptr)
            HostBodyDispose(&body);
    });
    if (HostBodyCreate(nullptr, 0, &body) != NoError || body == nullptr) {
        error = "Failed to start building the morph body.";
        return false;
    }
    // Holds the host's index for each position in "vertices". Descriptions speak of 0-based
    // positions, the host of its own indices, so each id has to pass through this list before it
    // reaches the builder.
    std::vector<Int32> hostVertices;
    for (const GS::ObjectState& vertex : vertices) {
        const API_Coord3D coordinate = Get3DCoordinateFromObjectState(vertex);
        Int32 index = 0;
        HostBodyVertexAdd(body, &coordinate, &index);
        hostVertices.push_back(index);
    }
    const auto vertexCount = static_cast<Int32>(hostVertices.size());
    MorphEdgeMap edgeMap;
    const char* const edgeFailure = "Failed to add an edge to the morph body.";
    // The edges of one closed loop of vertex positions, appended to the face's edge list.
    const auto addLoop = [&](const std::vector<Int32>& ids, GS::Array<Int32>& edgeList) {
        // The modulo closes the loop: ids 0, 1, 2 give the edges 0-1, 1-2 and 2-0. The first
        // vertex must therefore not be repeated at the end of the list.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Int32 a = ids[i];
            const Int32 b = ids[(i + 1) % ids.size()];
            // Checked before the ids are used as positions in hostVertices, which would otherwise
            // be read outside its bounds.
            if (a < 0 || a >= vertexCount || b < 0 || b >= vertexCount) {
                error = "A face or hole references a vertex index that is out of range.";
                return false;
            }
            Int32 edge = 0;
            GSErrCode err = NoError;
            if (!AddMorphEdgeOnce(body, hostVertices[static_cast<std::size_t>(a)], hostVertices[static_cast<std::size_t>(b)], edgeMap,
                                  edge, err)) {
                // This is the one failure that passes the host's code on; the other error paths
                // keep the code set at the start.
                error = edgeFailure;
                code = err;
                return false;
            }
            // The order of the list and the sign of each entry together describe how the contour
            // is walked, so neither may be changed here.
            edgeList.Push(edge);
        }
        return true;
    };

    for (const GS::ObjectState& face : faces) {
        std::vector<Int32> ids;
        // Missing vertex ids, ids that are no integers and fewer than 3 of them all end in the
        // same message.
        if (!GetIntegerList(face, "vertexIds", ids) || ids.size() < 3) {
            error = "Every face needs at least 3 vertices.";
            return false;
        }
        GS::Array<Int32> edgeList;
        if (!addLoop(ids, edgeList))
            return false;
        // A face counts as filled unless it says otherwise. An unfilled one has already added its
        // edges to the body by now, so it leaves its outline without a polygon, and its holes and
        // surface are not read.
        bool filled = true;
        face.Get("filled", filled);
        if (!filled)
            continue;
        for (const GS::ObjectState& hole : GetObjectListFromField(face, "holes")) {
            std::vector<Int32> holeIds;
            if (!GetIntegerList(hole, "vertexIds", holeIds) || holeIds.size() < 3) {
                error = "Every hole needs at least 3 vertices.";
                return false;
            }
            // A 0 ends one contour and starts the next. A square face with a triangular hole gives
            // 4 edges, a 0 and 3 edges, 8 entries in all; a face without holes has no 0.
            edgeList.Push(0);
            if (!addLoop(holeIds, edgeList))
                return false;
        }
        // Without a "surfaceId" the face goes to the host with no override. A surface that is
        // given but not found stops the build instead of falling back to this default.
        API_OverriddenAttribute material{false, 0};
        GS::ObjectState surface;
        if (face.Get("surfaceId", surface)) {
            API_AttributeIndex index = 0;
            if (!FindAttributeIndex(surface, API_MaterialID, index)) {
                error = "Invalid per-face surface.";
                return false;
            }
            material = {true, index};
        }
        Int32 faceIndex = 0;
        if (HostBodyPolygonAdd(body, &edgeList, 0, &material, &faceIndex) != NoError) {
            error = "Failed to build one of the morph's faces - check winding order and vertex indices.";
            return false;
        }
    }
    // Wire edges go through the same edge map as the faces, so one that lies on a side of a face
    // reuses that edge and adds nothing new.
    for (const GS::ObjectState& wire : wireEdges) {
        std::vector<Int32> ids;
        if (!GetIntegerList(wire, "vertexIds", ids) || ids.size() != 2) {
            error = "Every wire edge needs exactly 2 vertex indices.";
            return false;
        }
        // As with faces, the ids are positions in "vertices" and are checked before hostVertices
        // is indexed.
        if (ids[0] < 0 || ids[0] >= vertexCount || ids[1] < 0 || ids[1] >= vertexCount) {
            error = "A wire edge references a vertex index that is out of range.";
            return false;
        }
        Int32 edge = 0;
        GSErrCode err = NoError;
        if (!AddMorphEdgeOnce(body, hostVertices[static_cast<std::size_t>(ids[0])], hostVertices[static_cast<std::size_t>(ids[1])], edgeMap,
                              edge, err)) {
            error = edgeFailure;
            code = err;
            return false;
        }
    }
    // The finished body and its material table go into the caller's memo, which this function does
    // not dispose.
    if (HostBodyFinish(body, &memo.morphBody, &memo.morphMaterialMapTable) != NoError) {
        error = "Failed to finalize the morph body.";
        return false;
    }
    code = NoError;
    return true;
}

// Builds a box with one corner at the local origin and the opposite one at (x, y, z), with the
// given surface overriding the material on all six faces. The memo receives the body and remains
// the caller's to release.
bool BuildCuboidMorphMemo(double x, double y, double z, API_AttributeIndex surface, API_ElementMemo& memo)
{
    API_BodyBuilder body = nullptr;
    const ScopeExitAction disposeBody([&body] {
        if (body != nullptr)
            HostBodyDispose(&body);
    });
    if (HostBodyCreate(nullptr, 0, &body) != NoError || body == nullptr)
        return false;
    // Corners 0 to 3 go round the box at z 0, and corners 4 to 7 repeat them in the same order at
    // height z, so corner i + 4 lies straight across from corner i.
    const API_Coord3D corners[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    Int32 p[8] = {};
    for (int i = 0; i < 8; ++i)
        HostBodyVertexAdd(body, &corners[i], &p[i]);
    // Edges 0 to 3 go round at z 0, 4 to 7 round at height z, and 8 to 11 join corner i to corner
    // i + 4. The face table below relies on this order and on the direction of each pair.
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    Int32 e[12] = {};
    for (int i = 0; i < 12; ++i)
        HostBodyEdgeAdd(body, p[pairs[i][0]], p[pairs[i][1]], &e[i]);
    // A minus walks the edge backwards so that each face is one unbroken loop. The third face runs
    // 0 to 1 (e0), 1 to 5 (e9), 5 to 4 (-e4) and 4 to 0 (-e8). A wrong sign would break the chain
    // of corners.
    const Int32 faces[6][4] = {{e[0], e[1], e[2], e[3]},       {e[4], e[5], e[6], e[7]},        {e[0], e[9], -e[4], -e[8]},
                               {e[1], e[10], -e[5], -e[9]},    {e[2], e[11], -e[6], -e[10]},    {e[3], e[8], -e[7], -e[11]}};
    const API_OverriddenAttribute material{true, surface};
    for (const auto& face : faces) {
        GS::Array<Int32> edgeList;
        for (Int32 edge : face)
            edgeList.Push(edge);
        Int32 index = 0;
        HostBodyPolygonAdd(body, &edgeList, 0, &material, &index);
    }
    return HostBodyFinish(body, &memo.morphBody, &memo.morphMaterialMapTable) == NoError;
}

// Each setting is optional, and one that is absent leaves its field alone. The changes counter is
// added to, not reset, so a caller can sum over several parsers. Fields are written as they are
// read: after a false result the morph, mask and counter may already hold the settings that came
// before the bad one.
bool ParseMorphDetails(const GS::ObjectState& item, API_MorphType& morph, API_MorphType* mask, Int32& changes, GS::UniString& error)
{
    const bool hasX = item.Contains("xAxis");
    const bool hasY = item.Contains("yAxis");
    const bool hasZ = item.Contains("zAxis");
    if (hasX || hasY || hasZ) {
        // The axes are accepted only as a set, since replacing one or two would mix new axes with
        // those already in the matrix.
        if (!(hasX && hasY && hasZ)) {
            error = "Give all three of 'xAxis', 'yAxis' and 'zAxis' together, or none at all.";
            return false;
        }
        GS::ObjectState axes[3];
        item.Get("xAxis", axes[0]);
        item.Get("yAxis", axes[1]);
        item.Get("zAxis", axes[2]);
        for (int a = 0; a < 3; ++a) {
            const API_Coord3D axis = Get3DCoordinateFromObjectState(axes[a]);
            // The matrix is 3 rows of 4 entries, each row holding one axis and then one coordinate
            // of the origin. The y axis (a = 1) goes to entries 4, 5 and 6, leaving 7 alone.
            morph.tranmat[a * 4 + 0] = axis.x;
            morph.tranmat[a * 4 + 1] = axis.y;
            morph.tranmat[a * 4 + 2] = axis.z;
        }
        // Only the axis entries change; the origin (entries 3, 7 and 11) keeps its value.
        if (mask != nullptr)
            for (int a = 0; a < 3; ++a)
                std::memset(&mask->tranmat[a * 4], 0xFF, 3 * sizeof(double));
        // The three axes count as one change.
        ++changes;
    }
    GS::ObjectState reference;
    if (item.Get("surfaceId", reference)) {
        // The reference is resolved into a local first, so an unknown surface leaves the morph's
        // material as it was.
        API_AttributeIndex index = 0;
        if (!FindAttributeIndex(reference, API_MaterialID, index)) {
            error = "Invalid morph default surface ('surfaceId').";
            return false;
        }
        morph.material = {true, index};
        Mark(mask, &API_MorphType::material);
        ++changes;
    }
    // One reader serves all the flags through a pointer to member. It reads into a local, so the
    // field, its mask and the counter change together or not at all.
    const auto readFlag = [&](const char* member, bool API_MorphType::*field) {
        bool value = false;
        if (item.Get(member, value)) {
            morph.*field = value;
            Mark(mask, field);
            ++changes;
        }
    };
    readFlag("castShadow", &API_MorphType::castShadow);
    readFlag("receiveShadow", &API_MorphType::receiveShadow);
    readFlag("isAutoOnStoryVisibility", &API_MorphType::isAutoOnStoryVisibility);
    // ReadStoryVisibility reports only through the counter, so comparing it before and after tells
    // whether the field has to be marked.
    const auto readVisibility = [&](const char* member, API_StoryVisibility API_MorphType::*field) {
        const Int32 before = changes;
        ReadStoryVisibility(item, member, morph.*field, changes);
        if (changes != before)
            Mark(mask, field);
    };
    readVisibility("showContour", &API_MorphType::showContour);
    readVisibility("showFill", &API_MorphType::showFill);
    GS::ObjectState link;
    // Members missing from the link keep their present values, yet the whole structure is marked
    // and counted as one change, even when only one of them was given.
    if (item.Get("linkToSettings", link)) {
        GetInt16FromField(link, "homeStoryDifference", morph.linkToSettings.homeStoryDifference);
        link.Get("newCreationMode", morph.linkToSettings.newCreationMode);
        Mark(mask, &API_MorphType::linkToSettings);
        ++changes;
    }
    bool given = false;
    if (!ReadNamed(item, "displayOption", kDisplayOptions, morph.displayOption, given)) {
        error = "Invalid 'displayOption'.";
        return false;
    }
    if (given) {
        Mark(mask, &API_MorphType::displayOption);
        ++changes;
    }
    if (!ReadNamed(item, "viewDepthLimitation", kViewDepthLimitations, morph.viewDepthLimitation, given)) {
        error = "Invalid 'viewDepthLimitation'.";
        return false;
    }
    if (given) {
        Mark(mask, &API_MorphType::viewDepthLimitation);
        ++changes;
    }
    // Giving a pen also switches its override on. Nothing here switches one off; leaving the
    // member out keeps the present state.
    const auto readPenOverride = [&](const char* member, API_OverriddenPen API_MorphType::*field) {
        Int16 pen = 0;
        if (GetInt16FromField(item, member, pen)) {
            morph.*field = {true, pen};
            Mark(mask, field);
            ++changes;
        }
    };
    readPenOverride("cutFillPen", &API_MorphType::cutFillPen);
    readPenOverride("cutFillBackgroundPen", &API_MorphType::cutFillBackgroundPen);
    // ParseLineTypeReference counts the change and sets the error text itself. This wrapper adds
    // only the mask and must not count again.
    const auto readLineType = [&](const char* member, API_AttributeIndex API_MorphType::*field) {
        const Int32 before = changes;
        if (!ParseLineTypeReference(item, member, morph.*field, changes, error))
            return false;
        if (changes != before)
            Mark(mask, field);
        return true;
    };
    // The chain stops at the first bad line type, so the error text belongs to that one.
    if (!readLineType("cutLineType", &API_MorphType::cutLineType) || !readLineType("uncutLineType", &API_MorphType::uncutLineType) ||
        !readLineType("overheadLineType", &API_MorphType::overheadLineType))
        return false;
    // These pens have no override flag, so the number is read straight into the field.
    const auto readPen = [&](const char* member, Int16 API_MorphType::*field) {
        if (GetInt16FromField(item, member, morph.*field)) {
            Mark(mask, field);
            ++changes;
        }
    };
    readPen("cutLinePen", &API_MorphType::cutLinePen);
    readPen("uncutLinePen", &API_MorphType::uncutLinePen);
    readPen("overheadLinePen", &API_MorphType::overheadLinePen);
    readPen("coverFillPen", &API_MorphType::coverFillPen);
    readPen("coverFillBGPen", &API_MorphType::coverFillBGPen);
    readFlag("useCoverFillType", &API_MorphType::useCoverFillType);
    readFlag("outlineContourDisplay", &API_MorphType::outlineContourDisplay);
    readFlag("use3DHatching", &API_MorphType::use3DHatching);
    readFlag("useDistortedCoverFill", &API_MorphType::useDistortedCoverFill);
    // Presence is tested apart from reading, so a member that is there but cannot be read as a
    // reference is an error and is not silently skipped.
    if (item.Contains("coverFillType")) {
        API_AttributeIndex index = 0;
        if (!item.Get("coverFillType", reference) || !FindAttributeIndex(reference, API_FilltypeID, index)) {
            error = "Invalid 'coverFillType' fill reference.";
            return false;
        }
        morph.coverFillType = index;
        Mark(mask, &API_MorphType::coverFillType);
        ++changes;
    }
    GS::ObjectState orientation;
    if (item.Get("coverFillOrientation", orientation)) {
        // Work starts from a copy of the present orientation, so a description with only
        // "innerRadius" keeps the type, origin and matrix. The copy is stored only after the type
        // has been accepted, so a bad type leaves the morph's orientation whole.
        API_HatchOrientation result = morph.coverFillOrientation;
        GS::UniString typeName;
        if (orientation.Contains("type")) {
            Int32 type = 0;
            if (!orientation.Get("type", typeName) || !FindName(kOrientationTypes, typeName, type)) {
                error = "Invalid 'coverFillOrientation.type'.";
                return false;
            }
            // The position in kOrientationTypes is the host's type number: "Distorted" becomes 2.
            result.type = static_cast<API_HatchOrientationTypeID>(type);
        }
        GS::ObjectState origo;
        if (orientation.Get("origo", origo))
            result.origin = Get2DCoordinateFromObjectState(origo);
        orientation.Get("matrix00", result.matrix00);
        orientation.Get("matrix10", result.matrix10);
        orientation.Get("matrix01", result.matrix01);
        orientation.Get("matrix11", result.matrix11);
        orientation.Get("innerRadius", result.innerRadius);
        morph.coverFillOrientation = result;
        Mark(mask, &API_MorphType::coverFillOrientation);
        ++changes;
    }
    if (!ReadNamed(item, "textureProjectionType", kTextureProjectionTypes, morph.textureProjectionType, given)) {
        error = "Invalid 'textureProjectionType'.";
        return false;
    }
    if (given) {
        Mark(mask, &API_MorphType::textureProjectionType);
        ++changes;
    }
    // A member that is no array is passed over without an error; an array must have exactly four
    // objects.
    const GS::ObjectStateValue* coords = item.GetValue("textureProjectionCoords");
    if (coords != nullptr && coords->GetType() == GS::ObjectStateValue::Type::Array) {
        const auto& entries = coords->GetItems();
        // All entries are checked before the first one is stored, so a bad list cannot leave the
        // four points half replaced.
        const bool allObjects = std::all_of(entries.begin(), entries.end(),
                                            [](const GS::ObjectStateValue& entry) { return entry.GetType() == GS::ObjectStateValue::Type::Object; });
        if (entries.size() != 4 || !allObjects) {
            error = "'textureProjectionCoords' needs exactly 4 entries.";
            return false;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            GS::ObjectState point;
            entries[i].Read(point);
            morph.textureProjectionCoords[i] = Get3DCoordinateFromObjectState(point);
        }
        Mark(mask, &API_MorphType::textureProjectionCoords);
        ++changes;
    }
    double level = 0.0;
    if (item.Get("level", level)) {
        morph.level = level;
        Mark(mask, &API_MorphType::level);
        ++changes;
    }
    return true;
}

// Writes the settings from the element itself and the geometry from its memo. The settings do not
// depend on the memo: if the host refuses it, "body" is still added, holding only its type and
// edge default.
void AddMorphBodyFromMemo(const API_Element& element, GS::ObjectState& details)
{
    const API_MorphType& morph = element.morph;
    const double* m = morph.tranmat;
    // Entries 3, 7 and 11 are the origin; the other three of each row are an axis. This is the
    // same layout that ParseMorphDetails writes.
    details.Add("origin", Create3DCoordinateObjectState({m[3], m[7], m[11]}));
    details.Add("xAxis", Create3DCoordinateObjectState({m[0], m[1], m[2]}));
    details.Add("yAxis", Create3DCoordinateObjectState({m[4], m[5], m[6]}));
    details.Add("zAxis", Create3DCoordinateObjectState({m[8], m[9], m[10]}));
    // Index 0 stands for no attribute here, so the member is left out instead of looking up a guid
    // for it. The line types and the cover fill below follow the same rule.
    if (morph.buildingMaterial != 0)
        details.Add("buildingMaterialId", IdObject(GetAttributeGuidFromIndex(API_BuildingMaterialID, morph.buildingMaterial)));
    if (morph.material.overridden)
        details.Add("surfaceId", IdObject(GetAttributeGuidFromIndex(API_MaterialID, morph.material.attributeIndex)));
    details.Add("castShadow", morph.castShadow);
    details.Add("receiveShadow", morph.receiveShadow);
    details.Add("isAutoOnStoryVisibility", morph.isAutoOnStoryVisibility);
    WriteStoryVisibility(details, "showContour", morph.showContour);
    WriteStoryVisibility(details, "showFill", morph.showFill);
    GS::ObjectState link;
    link.Add("homeStoryDifference", static_cast<Int32>(morph.linkToSettings.homeStoryDifference));
    link.Add("newCreationMode", morph.linkToSettings.newCreationMode);
    details.Add("linkToSettings", link);
    details.Add("displayOption", NameOf(kDisplayOptions, morph.displayOption));
    details.Add("viewDepthLimitation", NameOf(kViewDepthLimitations, morph.viewDepthLimitation));
    // An override pen is written only while it is switched on. Writing it regardless would turn
    // the override on when the details are read back by ParseMorphDetails.
    if (morph.cutFillPen.overridden)
        details.Add("cutFillPen", static_cast<Int32>(morph.cutFillPen.penIndex));
    if (morph.cutFillBackgroundPen.overridden)
        details.Add("cutFillBackgroundPen", static_cast<Int32>(morph.cutFillBackgroundPen.penIndex));
    const auto lineType = [&](const char* member, API_AttributeIndex index) {
        if (index != 0)
            details.Add(member, IdObject(GetAttributeGuidFromIndex(API_LinetypeID, index)));
    };
    lineType("cutLineType", morph.cutLineType);
    details.Add("cutLinePen", static_cast<Int32>(morph.cutLinePen));
    lineType("uncutLineType", morph.uncutLineType);
    details.Add("uncutLinePen", static_cast<Int32>(morph.uncutLinePen));
    lineType("overheadLineType", morph.overheadLineType);
    details.Add("overheadLinePen", static_cast<Int32>(morph.overheadLinePen));
    details.Add("useCoverFillType", morph.useCoverFillType);
    details.Add("outlineContourDisplay", morph.outlineContourDisplay);
    if (morph.coverFillType != 0)
        details.Add("coverFillType", IdObject(GetAttributeGuidFromIndex(API_FilltypeID, morph.coverFillType)));
    details.Add("coverFillPen", static_cast<Int32>(morph.coverFillPen));
    details.Add("coverFillBGPen", static_cast<Int32>(morph.coverFillBGPen));
    details.Add("use3DHatching", morph.use3DHatching);
    const API_HatchOrientation& orientation = morph.coverFillOrientation;
    GS::ObjectState orientationState;
    orientationState.Add("type", NameOf(kOrientationTypes, orientation.type));
    orientationState.Add("origo", Create2DCoordinateObjectState(orientation.origin));
    orientationState.Add("matrix00", orientation.matrix00);
    orientationState.Add("matrix10", orientation.matrix10);
    orientationState.Add("matrix01", orientation.matrix01);
    orientationState.Add("matrix11", orientation.matrix11);
    orientationState.Add("innerRadius", orientation.innerRadius);
    details.Add("coverFillOrientation", orientationState);
    details.Add("useDistortedCoverFill", morph.useDistortedCoverFill);
    details.Add("textureProjectionType", NameOf(kTextureProjectionTypes, morph.textureProjectionType));
    GS::Array<GS::ObjectState> projection;
    for (const API_Coord3D& c : morph.textureProjectionCoords)
        projection.Push(Create3DCoordinateObjectState(c));
    details.Add("textureProjectionCoords", projection);
    details.Add("level", morph.level);

    // Edge type 1 is hard and hidden, 2 is hard and visible, and anything else is reported as soft
    // and hidden. Edges that differ from the default are listed further down.
    const char* const edgeDefault = morph.edgeType == 1 ? "HardHidden" : morph.edgeType == 2 ? "HardVisible" : "SoftHidden";
    GS::ObjectState body;
    body.Add("bodyType", morph.bodyType == 1 ? "Solid" : "Surface");
    body.Add("edgeDefault", edgeDefault);
    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    if (HostElementMemoGet(&morph.head.guid, &memo, kAllMemoParts) == NoError && memo.morphBody != nullptr) {
        // The mesh belongs to the memo and must not be used after the guard has disposed it, so
        // everything needed is turned into objects within this block.
        const Modeler::MeshBody& mesh = *memo.morphBody;
        body.Add("isClosed", (mesh.GetStatus() & Modeler::BodyClosed) != 0);
        GS::Array<GS::ObjectState> vertexList;
        for (UInt32 i = 0; i < mesh.GetVertexCount(); ++i) {
            const Modeler::MeshVertex& v = mesh.GetConstVertex(i);
            vertexList.Push(Create3DCoordinateObjectState({v.x, v.y, v.z}));
        }
        body.Add("vertices", vertexList);
        // The count is 0 when there is no table, so the one index test in the polygon loop also
        // keeps a null table from being read.
        const USize materialCount = memo.morphMaterialMapTable != nullptr
                                        ? static_cast<USize>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.morphMaterialMapTable)) /
                                                             static_cast<GSSize>(sizeof(API_OverriddenAttribute)))
                                        : 0;
        GS::Array<GS::ObjectState> polygons;
        for (UInt32 i = 0; i < mesh.GetPolygonCount(); ++i) {
            std::vector<UInt32> loop;
            std::vector<UInt32> holeStarts;
            // The loop is one flat list, the outline followed by the holes, and holeStarts gives
            // the position where each hole begins. A loop of 7 with holeStarts {4} is an outline
            // at positions 0 to 3 and a hole at 4 to 6.
            mesh.GetPolygonVertices(i, loop, holeStarts);
            // Takes the positions from "from" up to but not including "to", cut off at the loop's
            // end, so a start beyond the loop gives a short or empty list.
            const auto ids = [&loop](std::size_t from, std::size_t to) {
                GS::Array<Int32> list;
                for (std::size_t k = from; k < to && k < loop.size(); ++k)
                    list.Push(static_cast<Int32>(loop[k]));
                return list;
            };
            GS::ObjectState polygon;
            polygon.Add("vertexIds", ids(0, holeStarts.empty() ? loop.size() : holeStarts.front()));
            if (!holeStarts.empty()) {
                GS::Array<GS::ObjectState> holes;
                // A hole ends where the next one starts, and the last one runs to the end of the
                // loop.
                for (std::size_t h = 0; h < holeStarts.size(); ++h)
                    holes.Push(GS::ObjectState("vertexIds", ids(holeStarts[h], h + 1 < holeStarts.size() ? holeStarts[h + 1] : loop.size())));
                polygon.Add("holes", holes);
            }
            // The material table runs parallel to the polygons. A polygon beyond its end, or one
            // whose entry has no override, gets no "surfaceId".
            if (i < materialCount && (*memo.morphMaterialMapTable)[i].overridden)
                polygon.Add("surfaceId", IdObject(GetAttributeGuidFromIndex(API_MaterialID, (*memo.morphMaterialMapTable)[i].attributeIndex)));
            polygons.Push(polygon);
        }
        body.Add("polygons", polygons);
        GS::Array<GS::ObjectState> wireEdges;
        GS::Array<GS::ObjectState> overrides;
        // These two repeat the edge default as flags: type 0 is hidden and smooth, 1 hidden and
        // sharp, 2 visible and sharp. They have to agree with the name chosen for "edgeDefault",
        // or ordinary edges would be listed as overrides.
        const bool defaultHidden = morph.edgeType != 2;
        const bool defaultSmooth = morph.edgeType == 0;
        for (UInt32 i = 0; i < mesh.GetEdgeCount(); ++i) {
            const Modeler::MeshEdge& edge = mesh.GetConstEdge(i);
            GS::Array<Int32> ends;
            ends.Push(edge.vert1);
            ends.Push(edge.vert2);
            // A negative polygon index means no polygon on that side. With none on either side the
            // edge stands alone and is a wire edge; it can still appear among the overrides too.
            if (edge.pgon1 < 0 && edge.pgon2 < 0)
                wireEdges.Push(GS::ObjectState("vertexIds", ends));
            const UInt32 flags = mesh.GetConstEdgeAttributes(i);
            const bool hidden = (flags & Modeler::EdgeHidden) != 0;
            const bool silhouetteOnly = (flags & Modeler::EdgeSilhouetteOnly) != 0;
            const bool smooth = (flags & Modeler::EdgeSharp) == 0;
            // Only edges that depart from the default are listed. With edge type 2, an edge
            // flagged hidden and sharp is listed as hidden true, smooth false. The default cannot
            // express silhouette only, so such an edge is listed whatever its other flags are.
            if (hidden != defaultHidden || smooth != defaultSmooth || silhouetteOnly) {
                GS::ObjectState override;
                override.Add("vertexIds", ends);
                override.Add("hidden", hidden);
                override.Add("smooth", smooth);
                override.Add("silhouetteOnly", silhouetteOnly);
                overrides.Push(override);
            }
        }
        // Overrides and wire edges are left out when there are none, whereas "vertices" and
        // "polygons" are present, even if empty, whenever the mesh was read.
        if (!overrides.IsEmpty())
            body.Add("edgeOverrides", overrides);
        if (!wireEdges.IsEmpty())
            body.Add("wireEdges", wireEdges);
    }
    details.Add("body", body);
}
