/*
 * Turns one request into a terrain mesh with optional holes, level lines and a surface. CreateMesh
 * reads and checks the points, starts from the Mesh tool's defaults, puts the requested settings
 * over them and lays the geometry out in a memo, before the undo step opens. CreateMeshBody then
 * runs inside that step and makes the surface, the mesh and its element ID. Errors inside the step
 * travel out through a shared MeshStepOutcome, because the host call hands back only a code. The
 * new guid comes back in the header of the element that both functions share.
 */
#include "Src/Commands/CreateMeshCommand.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Src/SiteDrawing/SiteBatch.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

#include <new>

namespace Ombravo {

namespace {

// Only the outline is required. The readers below count the points of holes and level lines again,
// so their limits of 3 and 2 must stay in step with the minItems given here.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"outline": {
			"type": "array",
			"description": "The mesh's edge, each point at its own level; the first point is not repeated.",
			"minItems": 3,
			"items": {
				"type": "object",
				"properties": {
					"x": {"type": "number"},
					"y": {"type": "number"},
					"z": {"type": "number", "description": "The point's level."}
				},
				"required": ["x", "y", "z"]
			}
		},
		"holes": {
			"type": "array",
			"description": "Openings, each a ring inside the outline and clear of the others.",
			"items": {
				"type": "array",
				"minItems": 3,
				"items": {
					"type": "object",
					"properties": {
						"x": {"type": "number"},
						"y": {"type": "number"},
						"z": {"type": "number", "description": "The point's level."}
					},
					"required": ["x", "y", "z"]
				}
			}
		},
		"levelLines": {
			"type": "array",
			"description": "Level lines inside the outline, each a run of points at their levels.",
			"items": {
				"type": "array",
				"minItems": 2,
				"items": {
					"type": "object",
					"properties": {
						"x": {"type": "number"},
						"y": {"type": "number"},
						"z": {"type": "number", "description": "The point's level."}
					},
					"required": ["x", "y", "z"]
				}
			}
		},
		"skirt": {
			"type": "string",
			"description": "A solid body down to skirtLevel, a surface with a skirt, or the surface alone; left out, the Mesh tool's choice.",
			"enum": ["solid", "skirt", "surface"]
		},
		"skirtLevel": {"type": "number", "description": "The skirt's level."},
		"layerIndex": {"type": "integer"},
		"floorIndex": {"type": "integer", "description": "The story."},
		"elementId": {"type": "string", "description": "The element ID to give the mesh; empty is ignored."},
		"surface": {
			"type": "object",
			"description": "A Surface for every face of the mesh, by name; made in the colour when the project has none by that name.",
			"properties": {
				"name": {"type": "string"},
				"colour": {
					"type": "object",
					"properties": {
						"red": {"type": "number", "minimum": 0, "maximum": 1},
						"green": {"type": "number", "minimum": 0, "maximum": 1},
						"blue": {"type": "number", "minimum": 0, "maximum": 1}
					},
					"required": ["red", "green", "blue"]
				}
			},
			"required": ["name"]
		}
	},
	"additionalProperties": false,
	"required": ["outline"]
})";

// Neither guid nor error is required, since a reply carries guid on success and error on failure.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the mesh was made."},
		"guid": {"type": "string", "description": "The new mesh's identifier."},
		"error": {
			"type": "object",
			"description": "Why no mesh was made.",
			"properties": {
				"message": {"type": "string"},
				"code": {"type": "integer"}
			},
			"required": ["message", "code"]
		}
	}
})";

// The entries of a list of point lists up to the first that is not one.
GS::Array<GS::Array<GS::ObjectState>> ReadPointLists(const GS::ObjectState& parameters, const char* member)
{
    // A missing member, or one that is not an array, gives an empty list, which is what makes
    // holes and levelLines optional.
    GS::Array<GS::Array<GS::ObjectState>> lists;
    const GS::ObjectStateValue* value = parameters.GetValue(member);
    if (value == nullptr || value->GetType() != GS::ObjectStateValue::Type::Array)
        return lists;
    for (const GS::ObjectStateValue& entry : value->GetItems()) {
        GS::Array<GS::ObjectState> points;
        if (!entry.Read(points))
            break;
        lists.Push(std::move(points));
    }
    return lists;
}

// Appends to the list it is given. CreateMesh passes one that already holds the outline at index
// 0, so holes land from index 1 on. The first bad point or short hole ends the reading with a
// message and APIERR_BADPARS, and the caller then refuses the whole request.
GSErrCode ReadHoles(const GS::ObjectState& parameters, GS::Array<GS::Array<API_Coord3D>>& holes, GS::UniString& message)
{
    for (const GS::Array<GS::ObjectState>& points : ReadPointLists(parameters, "holes")) {
        GS::Array<API_Coord3D> hole;
        for (const GS::ObjectState& item : points) {
            API_Coord3D point{0.0, 0.0, 0.0};
            if (!ReadPoint3D(item, point)) {
                message = "Each hole point needs an x, a y and a z.";
                return APIERR_BADPARS;
            }
            hole.Push(point);
        }
        // Counts the points without a repeated first corner; LayOutMesh adds the closing point
        // itself.
        if (hole.GetSize() < 3) {
            message = "A hole needs at least three points.";
            return APIERR_BADPARS;
        }
        holes.Push(std::move(hole));
    }
    return NoError;
}

// Gives a zero-filled handle with room for count entries of T, or null when memory runs out.
// LayOutMesh relies on the zeros: it never writes entry 0 of its arrays.
template <typename T>
T** AllocateCleared(std::size_t count)
{
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

// The rings (outline first) as the memo's polygon with one level per coordinate.
bool LayOutMesh(const GS::Array<GS::Array<API_Coord3D>>& rings, API_MeshType& mesh, API_ElementMemo& memo)
{
    // Each ring takes one entry more than it has points, because its first point is stored again
    // at the end to close it.
    std::size_t coordCount = 0;
    for (const GS::Array<API_Coord3D>& ring : rings)
        coordCount += ring.GetSize() + 1;
    // The counts leave out the unused entry 0. The last number is the arc count: every edge is
    // straight.
    mesh.poly = API_Polygon{static_cast<Int32>(coordCount), static_cast<Int32>(rings.GetSize()), 0};
    // The host's polygon arrays count from 1, hence one extra entry in each. The levels in
    // meshPolyZ run parallel to coords, so both need the same size.
    memo.coords = AllocateCleared<API_Coord>(coordCount + 1);
    memo.pends = AllocateCleared<Int32>(rings.GetSize() + 1);
    memo.meshPolyZ = AllocateCleared<double>(coordCount + 1);
    // Handles that were allocated before the failure stay in the memo; the caller's Dispose
    // releases them.
    if (memo.coords == nullptr || memo.pends == nullptr || memo.meshPolyZ == nullptr)
        return false;
    // An outline of 4 points and a hole of 3 give 5 + 4 = 9 coordinates. The outline fills entries
    // 1 to 5 and the hole 6 to 9, so pends becomes 0, 5, 9: each entry is the index of a ring's
    // closing point.
    Int32 next = 1;
    for (UIndex k = 0; k < rings.GetSize(); ++k) {
        const GS::Array<API_Coord3D>& ring = rings[k];
        for (UIndex i = 0; i <= ring.GetSize(); ++i) {
            // The last round has i equal to the ring's size, and the remainder brings it back to
            // point 0 to close the ring. An empty ring would divide by zero, so rings must hold
            // points before they get here.
            const API_Coord3D& point = ring[i % ring.GetSize()];
            (*memo.coords)[next] = API_Coord{point.x, point.y};
            (*memo.meshPolyZ)[next] = point.z;
            ++next;
        }
        (*memo.pends)[k + 1] = next - 1;
    }
    return true;
}

// The level lines that keep at least two whole points; a point missing a coordinate is left out.
GS::Array<GS::Array<API_Coord3D>> ReadLevelLines(const GS::ObjectState& parameters)
{
    // More lenient than ReadHoles: a bad point is skipped rather than refused. A line of three
    // points with one lacking its z is kept as a line of two; with two of them bad it is dropped.
    GS::Array<GS::Array<API_Coord3D>> lines;
    for (const GS::Array<GS::ObjectState>& points : ReadPointLists(parameters, "levelLines")) {
        GS::Array<API_Coord3D> line;
        for (const GS::ObjectState& item : points) {
            API_Coord3D point{0.0, 0.0, 0.0};
            if (ReadPoint3D(item, point))
                line.Push(point);
        }
        if (line.GetSize() >= 2)
            lines.Push(std::move(line));
    }
    return lines;
}

// Unlike the polygon arrays, these count from 0 and have no spare entry. Lines of 2 and 3 points
// fill coordinates 0 to 4, and the ends become 2 and 5, each one past the line's last point.
bool LayOutLevelLines(const GS::Array<GS::Array<API_Coord3D>>& lines, API_MeshType& mesh, API_ElementMemo& memo)
{
    std::size_t pointCount = 0;
    for (const GS::Array<API_Coord3D>& line : lines)
        pointCount += line.GetSize();
    // Without level lines no handle is allocated, and that counts as success.
    if (pointCount == 0)
        return true;
    mesh.levelLines = API_MeshLevel{static_cast<Int32>(pointCount), static_cast<Int32>(lines.GetSize())};
    memo.meshLevelCoords = AllocateCleared<API_MeshLevelCoord>(pointCount);
    memo.meshLevelEnds = AllocateCleared<Int32>(lines.GetSize());
    if (memo.meshLevelCoords == nullptr || memo.meshLevelEnds == nullptr)
        return false;
    // Count is both the next free index and, plus one, the number stored with each point, so
    // points are numbered from 1 through all the lines without starting over.
    Int32 count = 0;
    for (UIndex k = 0; k < lines.GetSize(); ++k) {
        for (const API_Coord3D& point : lines[k]) {
            (*memo.meshLevelCoords)[count] = API_MeshLevelCoord{point, count + 1};
            ++count;
        }
        (*memo.meshLevelEnds)[k] = count;
    }
    return true;
}

// Carries the reason for a failure out of the undo step. Fail records the code and text and
// returns the code, so a step can record and leave in one statement.
struct MeshStepOutcome {
    GSErrCode code = NoError;
    GS::UniString message;

    GSErrCode Fail(GSErrCode errorCode, const GS::UniString& text)
    {
        code = errorCode;
        message = text;
        return errorCode;
    }
};

// Inside the undo step: the surface, the mesh and its element ID.
GSErrCode CreateMeshBody(const GS::ObjectState& parameters, API_Element& element, const API_ElementMemo& memo, MeshStepOutcome& outcome)
{
    // The surface is settled first because its index has to be in the element before the mesh is
    // created.
    GS::ObjectState surface;
    if (parameters.Get("surface", surface)) {
        GS::UniString name;
        if (!surface.Get("name", name) || name.IsEmpty())
            return outcome.Fail(APIERR_BADPARS, "A mesh's surface needs a name.");
        API_RGBColor colour{0.0, 0.0, 0.0};
        GS::UniString why;
        // A false result has two meanings: with an empty text the colour was simply left out, with
        // a text it was malformed. Only the second refuses the request; the first passes a null
        // colour on.
        const bool hasColour = ReadColorField(surface, "colour", colour, why);
        if (!hasColour && !why.IsEmpty())
            return outcome.Fail(APIERR_BADPARS, why);
        API_AttributeIndex index = 0;
        if (!FindOrCreateSurface(name, hasColour ? &colour : nullptr, index, why))
            return outcome.Fail(APIERR_GENERAL, why);
        API_MeshType& mesh = element.mesh;
        mesh.topMat = mesh.sideMat = mesh.botMat = API_OverriddenAttribute{true, index};
    }
    // Creation puts the new guid into the element's header. The element ID below and the answer in
    // CreateMesh both read it there.
    if (const GSErrCode err = HostElementCreate(&element, &memo); err != NoError)
        return outcome.Fail(err, "Archicad refused to create the mesh.");
    if (const GSErrCode err = SetRequestedElementId(parameters, element.header.guid); err != NoError)
        return outcome.Fail(err, "The mesh was created but would not take its element ID.");
    return NoError;
}

GS::ObjectState CreateMesh(const GS::ObjectState& parameters)
{
    GS::UniString message;
    GS::Array<API_Coord3D> outline;
    if (!ReadMeshOutline(parameters, outline, message))
        return MakeErrorResult(message, APIERR_BADPARS);
    GS::Array<GS::Array<API_Coord3D>> rings;
    // The outline must go in before ReadHoles runs, as LayOutMesh expects it to be the first ring.
    rings.Push(outline);
    if (const GSErrCode err = ReadHoles(parameters, rings, message); err != NoError)
        return MakeErrorResult(message, err);

    // The type has to be set before the defaults are asked for, since it tells the host which tool
    // is meant.
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_MeshID;
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return MakeErrorResult("Could not read the Mesh tool's defaults.", err);
    API_MeshType& mesh = element.mesh;
    ReadAttributeIndexField(parameters, "layerIndex", mesh.head.layer);
    ReadShortField(parameters, "floorIndex", mesh.head.floorInd);
    GS::UniString skirt;
    // Left out, the tool's own setting stays. "solid" gives 1, "skirt" gives 2, and "surface" or
    // any other word gives 3.
    if (parameters.Get("skirt", skirt))
        mesh.skirt = skirt == "solid" ? 1 : skirt == "skirt" ? 2 : 3;
    parameters.Get("skirtLevel", mesh.skirtLevel);
    // Point levels are measured from the mesh's own level, so a level left over from the tool's
    // defaults would shift the whole terrain.
    mesh.level = 0.0;

    // The memo outlives the undo step; it is handed back on every path.
    ElementMemoKeeper keeper;
    if (!LayOutMesh(rings, mesh, keeper.memo)) {
        keeper.Dispose();
        return MakeErrorResult("Ran out of memory laying out the mesh.", APIERR_MEMFULL);
    }
    if (!LayOutLevelLines(ReadLevelLines(parameters), mesh, keeper.memo)) {
        keeper.Dispose();
        return MakeErrorResult("Ran out of memory laying out the level lines.", APIERR_MEMFULL);
    }

    MeshStepOutcome outcome;
    // Memory failure is caught here so that no exception passes through the host's call. It leaves
    // an empty message, which makes the reply below use its general text with APIERR_MEMFULL.
    const API_UndoableCommandBody body = [&]() -> GSErrCode {
        try {
            return CreateMeshBody(parameters, element, keeper.memo, outcome);
        } catch (const std::bad_alloc&) {
            return outcome.Fail(APIERR_MEMFULL, GS::UniString());
        }
    };
    const GS::UniString title("Create terrain mesh");
    const GSErrCode result = HostUndoableCommandRun(&title, &body);
    // The body reads the memo, so it may be released only after the run, and before the result is
    // checked so that failures release it too.
    keeper.Dispose();
    // When the host fails without the body recording anything, outcome is still empty, and the
    // host's own code and the general text are used.
    if (result != NoError)
        return MakeErrorResult(outcome.message.IsEmpty() ? GS::UniString("Failed to create the mesh.") : outcome.message,
                               outcome.code != NoError ? outcome.code : result);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("guid", APIGuidToString(element.header.guid));
    return answer;
}

}  // namespace

GS::String CreateMeshCommand::GetCommandName() const
{
    return GS::String("CreateMesh");
}

GS::Optional<GS::UniString> CreateMeshCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> CreateMeshCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

bool CreateMeshCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState CreateMeshCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Covers memory failures outside the undo step, such as while reading points; those inside it
    // are already turned into a code by the body.
    try {
        return CreateMesh(parameters);
    } catch (const std::bad_alloc&) {
        return MakeErrorResult("Failed to create the mesh.", APIERR_MEMFULL);
    }
}

}  // namespace Ombravo
