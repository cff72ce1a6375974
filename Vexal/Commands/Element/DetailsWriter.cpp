// Changing element details, of the group "Element Commands": story, layer, draw order and the
// type-specific settings of walls, zones, drafting elements, hotspots, drawings, polylines and
// fills, each change sent with a change mask of exactly the fields it sets.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Records/DrawOrder.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

// Applies requested changes to existing elements and answers item by item. ChangeElementDetails
// reads the current record, and the readers write requested values into it while marking the same
// fields in a zeroed mask; new contours go into a PolygonMemo that has to live until the host
// takes the change. Draw order is handled afterwards by applying tools step by step, planned by
// PlanDrawIndexSteps. Execute looks up the owners of openings beforehand, handles openings first,
// and puts the answers back in input order within one undo step.
constexpr GSType kStepForward = APITool_BringForward;
constexpr GSType kStepBackward = APITool_SendBackward;
constexpr GSType kResetOrder = APITool_ResetOrder;

// An integer member, or a number rounded down; false when absent or no number.
bool GetIntFromNumber(const GS::ObjectState& object, const char* member, Int32& value)
{
    // The integer form is tried first, so a whole number is taken as it is, with no detour through
    // double.
    Int32 integer = 0;
    if (object.Get(member, integer)) {
        value = integer;
        return true;
    }
    double number = 0.0;
    // NaN and infinity are refused here, since neither can be converted to an integer in a defined
    // way.
    if (!object.Get(member, number) || !std::isfinite(number))
        return false;
    // Rounding goes down, not toward zero: 2.7 becomes 2 and -2.5 becomes -3.
    const double floored = std::floor(number);
    constexpr double lowest = std::numeric_limits<Int32>::min();
    constexpr double highest = std::numeric_limits<Int32>::max();
    // The limits are applied before the cast, because casting a double outside the Int32 range is
    // undefined. A request for 3000000000 becomes 2147483647.
    value = static_cast<Int32>(floored < lowest ? lowest : floored > highest ? highest : floored);
    return true;
}

// Goes through the 32-bit reader, so fractions are rounded in the same way. The output stays
// untouched when the member is absent, which lets callers preset a value meaning "not given". As
// an example of the narrowing, 70000 becomes 4464.
bool GetShortFromNumber(const GS::ObjectState& object, const char* member, Int16& value)
{
    Int32 wide = 0;
    if (!GetIntFromNumber(object, member, wide))
        return false;
    value = static_cast<Int16>(wide);  // stored as a 16-bit number: its low 16 bits
    return true;
}

// False means the member is absent, and the output is then unchanged. The object's own x and y are
// left to the shared coordinate reader.
bool GetCoordinate(const GS::ObjectState& object, const char* member, API_Coord& coordinate)
{
    GS::ObjectState value;
    if (!object.Get(member, value))
        return false;
    coordinate = Get2DCoordinateFromObjectState(value);
    return true;
}

// Writes the value and marks the field in one go. Keeping both together is what makes the mask
// match the record: a value written without its mark would not be part of the change.
template <typename Record, typename Field, typename Value>
void SetField(Record& record, Record& mask, Field Record::*field, const Value& value)
{
    record.*field = value;
    ChangeMaskSet(mask, field);
}

// An absent member touches neither record nor mask, so the element keeps its present value. The
// result tells the caller whether something was set.
template <typename Record, typename Field>
bool ReadNumberField(const GS::ObjectState& settings, const char* member, Record& record, Record& mask, Field Record::*field)
{
    double value = 0.0;
    if (!settings.Get(member, value))
        return false;
    SetField(record, mask, field, value);
    return true;
}

// Works like ReadNumberField, for a point. The point is read into a local first, so the record is
// written just when the member exists.
template <typename Record>
bool ReadCoordinateField(const GS::ObjectState& settings, const char* member, Record& record, Record& mask, API_Coord Record::*field)
{
    API_Coord value{};
    if (!GetCoordinate(settings, member, value))
        return false;
    SetField(record, mask, field, value);
    return true;
}

// The member's presence is judged apart from its value: a false in the request is a real change
// and gets marked, while an absent member is not.
template <typename Record>
bool ReadBoolField(const GS::ObjectState& settings, const char* member, Record& record, Record& mask, bool Record::*field)
{
    bool value = false;
    if (!settings.Get(member, value))
        return false;
    SetField(record, mask, field, value);
    return true;
}

// "linePenIndex" (the colour override cleared), "lineTypeId", "roomSeparator".
template <typename Record>
bool ReadLineDetails(const GS::ObjectState& settings, Record& record, Record& mask)
{
    bool any = false;
    Int16 pen = 0;
    if (GetShortFromNumber(settings, "linePenIndex", pen)) {
        SetField(record, mask, &Record::linePen, API_ExtendedPenType{pen, 0});
        any = true;
    }
    GS::ObjectState lineType;
    if (settings.Get("lineTypeId", lineType)) {
        // The request names the line type by GUID, but the record stores an index, so the
        // reference is resolved before it is written.
        SetField(record, mask, &Record::ltypeInd, GetAttributeIndexFromGuid(API_LinetypeID, GetGuidFromObjectState(lineType)));
        any = true;
    }
    // The call stands to the left of || on purpose of evaluation order. On the right it would be
    // skipped once any is true, and roomSeparator would be ignored whenever a pen or line type was
    // also given.
    any = ReadBoolField(settings, "roomSeparator", record, mask, &Record::roomSeparator) || any;
    return any;
}

// The memo polygon built for one element; its handles are released with it.
class PolygonMemo {
public:
    // Zeroed at once because the destructor disposes the memo even when Allocate was never called,
    // as happens for types without a polygon.
    PolygonMemo() { ZeroFill(memo_); }
    // A copy would hold the same handles, and both destructors would release them.
    PolygonMemo(const PolygonMemo&) = delete;
    PolygonMemo& operator=(const PolygonMemo&) = delete;
    ~PolygonMemo() { HostElementMemoDispose(&memo_); }

    // False when memory ran out; the memo then holds nothing.
    bool Allocate(USize coordinates, USize ringEnds, USize arcs)
    {
        // Sizes are passed in entries and turned into bytes here. ALLOCATE_CLEAR zeroes the
        // memory, which RingWriter depends on: it doesn't write slot 0 of the coordinates or the
        // ring ends.
        memo_.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(static_cast<GSSize>(coordinates * sizeof(API_Coord)), ALLOCATE_CLEAR, 0));
        memo_.pends = reinterpret_cast<Int32**>(BMAllocateHandle(static_cast<GSSize>(ringEnds * sizeof(Int32)), ALLOCATE_CLEAR, 0));
        // Without arcs the handle stays null, and the memory check below doesn't count that as a
        // failure.
        if (arcs > 0)
            memo_.parcs = reinterpret_cast<API_PolyArc**>(BMAllocateHandle(static_cast<GSSize>(arcs * sizeof(API_PolyArc)), ALLOCATE_CLEAR, 0));
        if (memo_.coords == nullptr || memo_.pends == nullptr || (arcs > 0 && memo_.parcs == nullptr)) {
            // Whatever part was allocated is released, and the memo is zeroed again so that the
            // destructor doesn't release the same handles twice.
            HostElementMemoDispose(&memo_);
            ZeroFill(memo_);
            return false;
        }
        return true;
    }

    // This accessor and the next dereference the handle directly, so they may be used just after
    // Allocate has returned true.
    API_Coord* Coords() { return *memo_.coords; }
    Int32* Ends() { return *memo_.pends; }
    API_PolyArc* Arcs() { return memo_.parcs != nullptr ? *memo_.parcs : nullptr; }
    const API_ElementMemo& Memo() const { return memo_; }

private:
    API_ElementMemo memo_;
};

struct Ring {
    std::vector<API_Coord> points;
    std::vector<API_PolyArc> arcs;  // indices 0-based within the ring
};

// Arcs of a request ring: an arc lacking a member is skipped; false when an index lies outside
// the ring's points, which would make the host's polygon point past its contour.
bool ReadRingArcs(const GS::Array<GS::ObjectState>& arcs, std::size_t pointCount, std::vector<API_PolyArc>& ring)
{
    // The highest permitted index is passed, not the count: a ring of 4 points accepts indices up
    // to 3. On failure the output ring is left as it was.
    if (!ArcsWithinContour(arcs, static_cast<Int32>(pointCount) - 1))
        return false;
    // The offset of 0 keeps the indices relative to the ring. They are raised to memo slots later,
    // when the ring's place in the memo is known.
    for (const API_PolyArc& arc : GetPolyArcsFromObjectStates(arcs, 0))
        ring.push_back(arc);
    return true;
}

std::vector<API_Coord> CoordinatesOf(const GS::Array<GS::ObjectState>& points)
{
    std::vector<API_Coord> coordinates;
    for (const GS::ObjectState& point : points)
        coordinates.push_back(Get2DCoordinateFromObjectState(point));
    return coordinates;
}

// What a type-specific change built: nothing, a polygon memo, or a refusal.
struct PolygonChange {
    // When this has a value the caller answers the item with it and sends nothing to the host.
    std::optional<GS::ObjectState> failure;
    // Tells the caller to pass the memo along with the change. While false, the element keeps its
    // contour.
    bool built = false;
};

// A drawing's clip frame: the closing repetition dropped, then one closed ring.
PolygonChange BuildClipPolygon(const GS::Array<GS::ObjectState>& points, PolygonMemo& memo)
{
    std::vector<API_Coord> ring = CoordinatesOf(points);
    // Clients may send the frame open or closed. The comparison is exact, so a last point that
    // differs even slightly from the first is kept as a corner of its own.
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    const auto count = static_cast<USize>(ring.size());
    // Two slots more than there are points: the unused slot 0 and the closing copy. Four points
    // need 6 slots, with the points in 1 to 4 and the copy of the first in slot 5.
    if (!memo.Allocate(count + 2, 2, 0))
        return {CreateFailedExecutionResult(APIERR_MEMFULL, "Failed to change element"), false};
    for (USize i = 0; i < count; ++i)
        memo.Coords()[i + 1] = ring[i];
    memo.Coords()[count + 1] = memo.Coords()[1];
    // The ring ends have their own unused first entry. The second one is the slot of the closing
    // point, 5 for a frame of four points.
    memo.Ends()[0] = 0;
    memo.Ends()[1] = static_cast<Int32>(count + 1);
    return {std::nullopt, true};
}

// The rings one after another, each closed on its first point; ring arcs raised to memo slots.
class RingWriter {
public:
    explicit RingWriter(PolygonMemo& memo) : memo_(memo) {}
    void Append(const Ring& ring)
    {
        // Slot of the last point written so far. The ring's own points begin one after it, which
        // the closing copy and the arcs both rely on.
        const Int32 start = k_;
        for (const API_Coord& point : ring.points)
            memo_.Coords()[++k_] = point;
        ++k_;
        // An outline of 4 points fills slots 1 to 4 and closes in 5. A hole of 3 points then has
        // start 5, fills 6 to 8, and closes in 9 with a copy of slot 6.
        memo_.Coords()[k_] = memo_.Coords()[start + 1];
        memo_.Ends()[ringNumber_++] = k_;
        // Arc indices count from 0 within the ring, hence start + 1. In a hole that starts after
        // slot 5, an arc from point 1 to point 2 is stored as 7 to 8. A ring without arcs doesn't
        // touch the arc handle, which may be null.
        for (const API_PolyArc& arc : ring.arcs)
            memo_.Arcs()[arcCount_++] = {arc.begIndex + start + 1, arc.endIndex + start + 1, arc.arcAngle};
    }

private:
    PolygonMemo& memo_;
    // Last coordinate slot used, carried from ring to ring. Rings must be appended in the order in
    // which they should stand in the polygon, outline first.
    Int32 k_ = 0;
    // Starts at 1 because entry 0 of the ring ends is not a ring.
    Int32 ringNumber_ = 1;
    Int32 arcCount_ = 0;
};

// Walls: "bottomOffset" is applied with the other members ("begThickness" and "endThickness"
// only on trapezoid walls).
bool ReadWallSettings(const GS::ObjectState& settings, API_WallType& wall, API_WallType& mask)
{
    bool any = ReadCoordinateField(settings, "begCoordinate", wall, mask, &API_WallType::begC);
    // From here on the reader is called before any is consulted. Swapping the two sides of ||
    // would skip the remaining members after the first one found.
    any = ReadCoordinateField(settings, "endCoordinate", wall, mask, &API_WallType::endC) || any;
    any = ReadNumberField(settings, "height", wall, mask, &API_WallType::height) || any;
    any = ReadNumberField(settings, "bottomOffset", wall, mask, &API_WallType::bottomOffset) || any;
    any = ReadNumberField(settings, "offset", wall, mask, &API_WallType::offset) || any;
    // The type is that of the existing wall, since a request can't change it here. The two ends go
    // to thickness and thickness1, the same fields WallDetails reports for a trapezoid wall.
    if (wall.type == 1) {
        any = ReadNumberField(settings, "begThickness", wall, mask, &API_WallType::thickness) || any;
        any = ReadNumberField(settings, "endThickness", wall, mask, &API_WallType::thickness1) || any;
    }
    return any;
}

// Turns the names written by GetDrawingNameTypeName back into numbers. A name that isn't
// recognised becomes 0, the number behind ViewOrSourceFileName.
Int32 DrawingNameType(const GS::UniString& name)
{
    return name == "ViewIdAndName" ? 1 : name == "CustomName" ? 2 : 0;
}

// Works the same way for numbering: ByLayout and unrecognised names both end as 0.
Int32 DrawingNumberingType(const GS::UniString& name)
{
    return name == "ByViewId" ? 1 : name == "CustomNumber" ? 2 : 0;
}

void ReadDrawingSettings(const GS::ObjectState& settings, API_DrawingType& drawing, API_DrawingType& mask, PolygonMemo& memo,
                         PolygonChange& change)
{
    GS::Array<GS::ObjectState> clip;
    // A frame of fewer than three points is passed over, and the drawing keeps its current frame.
    // The other settings are still read.
    if (settings.Get("clipPolygon", clip) && clip.GetSize() >= 3) {
        const auto given = static_cast<Int32>(clip.GetSize());
        const API_Coord first = Get2DCoordinateFromObjectState(clip[0]);
        const API_Coord last = Get2DCoordinateFromObjectState(clip[clip.GetSize() - 1]);
        // The same test for a repeated last point as in BuildClipPolygon. The two must agree, or
        // the size in the record would not match the memo. Five given points with a repetition
        // count as 4, and the polygon is recorded with 5 coordinates including the closing one.
        const Int32 count = given > 1 && first.x == last.x && first.y == last.y ? given - 1 : given;
        // A new frame is of use just when the drawing is cut by it, so giving a clip polygon also
        // switches the cut on.
        SetField(drawing, mask, &API_DrawingType::isCutWithFrame, true);
        SetField(drawing, mask, &API_DrawingType::poly, API_Polygon{count + 1, 1, 0});
        // If memory runs out, the failure is returned through change. The settings read after it
        // do no harm, because the caller drops the record.
        change = BuildClipPolygon(clip, memo);
    }
    ReadNumberField(settings, "drawingScale", drawing, mask, &API_DrawingType::drawingScale);
    ReadNumberField(settings, "ratio", drawing, mask, &API_DrawingType::ratio);
    ReadNumberField(settings, "angle", drawing, mask, &API_DrawingType::angle);
    ReadCoordinateField(settings, "pos", drawing, mask, &API_DrawingType::pos);
    ReadCoordinateField(settings, "modelOffset", drawing, mask, &API_DrawingType::modelOffset);
    GS::UniString text;
    if (settings.Get("nameType", text))
        SetField(drawing, mask, &API_DrawingType::nameType, static_cast<Int32>(DrawingNameType(text)));
    // The helper writes straight into the record's buffer, so SetField can't be used and the mask
    // has to be marked by hand. The custom number is treated in the same way.
    if (GetStringFieldAsCharBuffer256(settings, "customName", drawing.name))
        ChangeMaskSet(mask, &API_DrawingType::name);
    if (settings.Get("numberingType", text))
        SetField(drawing, mask, &API_DrawingType::numberingType, static_cast<Int32>(DrawingNumberingType(text)));
    if (GetStringFieldAsCharBuffer256(settings, "customNumber", drawing.customNumber))
        ChangeMaskSet(mask, &API_DrawingType::customNumber);
    ReadBoolField(settings, "isInNumbering", drawing, mask, &API_DrawingType::isInNumbering);
    Int32 titleIndex = 0;
    if (GetIntFromNumber(settings, "titleLibraryPartIndex", titleIndex))
        SetField(drawing, mask, &API_DrawingType::titleLibInd, titleIndex);
}

// An open polyline: coordinate 0 unused, no closing copy, one ring ending at the last point.
void ReadPolylineSettings(const GS::ObjectState& settings, API_PolyLineType& polyline, API_PolyLineType& mask, PolygonMemo& memo,
                          PolygonChange& change)
{
    GS::Array<GS::ObjectState> points;
    // Two points are enough for an open line, where frames and fills need three. With fewer, the
    // contour stays as it is and just the line settings are applied.
    if (settings.Get("coordinates", points) && points.GetSize() >= 2) {
        std::vector<API_PolyArc> arcs;
        // Checked before memory is allocated. A bad index refuses the whole item instead of
        // dropping the arc.
        if (!ReadRingArcs(GetObjectListFromField(settings, "arcs"), points.GetSize(), arcs)) {
            change.failure = CreateFailedExecutionResult(APIERR_BADPARS, kArcIndexOutOfRange);
            return;
        }
        const std::vector<API_Coord> coordinates = CoordinatesOf(points);
        const auto count = static_cast<USize>(coordinates.size());
        // One slot more than there are points, for the unused slot 0. There is no closing copy, so
        // a line of 3 points takes 4 slots and its single ring ends at 3.
        if (!memo.Allocate(count + 1, 2, static_cast<USize>(arcs.size()))) {
            change.failure = CreateFailedExecutionResult(APIERR_MEMFULL, "Failed to change element");
            return;
        }
        memo.Coords()[0] = {-1.0, 0.0};
        for (USize i = 0; i < count; ++i)
            memo.Coords()[i + 1] = coordinates[i];
        memo.Ends()[0] = 0;
        memo.Ends()[1] = static_cast<Int32>(count);
        // Raised by 1 to skip slot 0: an arc from point 0 to point 1 is stored as 1 to 2.
        for (std::size_t a = 0; a < arcs.size(); ++a)
            memo.Arcs()[a] = {arcs[a].begIndex + 1, arcs[a].endIndex + 1, arcs[a].arcAngle};
        SetField(polyline, mask, &API_PolyLineType::poly, API_Polygon{static_cast<Int32>(count), 1, static_cast<Int32>(arcs.size())});
        change.built = true;
    }
    // Read whether or not new points were given, so pen and line type can be changed alone.
    ReadLineDetails(settings, polyline, mask);
}

// The outline and its holes (holes of two points or fewer are left out), then the pens, fill,
// building material and flags.
void ReadHatchSettings(const GS::ObjectState& settings, API_HatchType& hatch, API_HatchType& mask, PolygonMemo& memo, PolygonChange& change)
{
    GS::Array<GS::ObjectState> points;
    if (settings.Get("coordinates", points) && points.GetSize() >= 3) {
        // The outline has to be the first ring, since the holes are appended after it and the
        // writer keeps that order.
        std::vector<Ring> rings(1);
        rings[0].points = CoordinatesOf(points);
        if (!ReadRingArcs(GetObjectListFromField(settings, "arcs"), rings[0].points.size(), rings[0].arcs)) {
            change.failure = CreateFailedExecutionResult(APIERR_BADPARS, kArcIndexOutOfRange);
            return;
        }
        for (const GS::ObjectState& hole : GetObjectListFromField(settings, "holes")) {
            GS::Array<GS::ObjectState> holePoints;
            GS::Array<GS::ObjectState> holeArcs;
            // A hole that can't be read or encloses no area is skipped, and the fill is still
            // changed with the others.
            if (!GetPolygonFromObjectState(hole, holePoints, holeArcs) || holePoints.GetSize() <= 2)
                continue;
            Ring ring;
            ring.points = CoordinatesOf(holePoints);
            // Indices are checked against this hole's own points. One bad hole refuses the whole
            // item, unlike a hole that is merely too short.
            if (!ReadRingArcs(holeArcs, ring.points.size(), ring.arcs)) {
                change.failure = CreateFailedExecutionResult(APIERR_BADPARS, kArcIndexOutOfRange);
                return;
            }
            rings.push_back(std::move(ring));
        }
        // Sizes are added up first because the memo is allocated once, at full size. An outline of
        // 4 and a hole of 3 give 5 + 4 = 9, each ring counting its closing point.
        USize total = 0;
        USize arcCount = 0;
        for (const Ring& ring : rings) {
            total += static_cast<USize>(ring.points.size()) + 1;
            arcCount += static_cast<USize>(ring.arcs.size());
        }
        // Both lists need one entry more for their unused slot 0: 10 coordinates and 3 ring ends
        // in the example of two rings with a total of 9.
        if (!memo.Allocate(total + 1, static_cast<USize>(rings.size()) + 1, arcCount)) {
            change.failure = CreateFailedExecutionResult(APIERR_MEMFULL, "Failed to change element");
            return;
        }
        RingWriter writer(memo);
        for (const Ring& ring : rings)
            writer.Append(ring);
        // The record's total leaves slot 0 out, so it equals the slot of the last closing point.
        SetField(hatch, mask, &API_HatchType::poly,
                 API_Polygon{static_cast<Int32>(total), static_cast<Int32>(rings.size()), static_cast<Int32>(arcCount)});
        change.built = true;
    }
    // One variable serves the three pens. That works because it is used just after a successful
    // read, so a value left from an earlier pen is not written to another.
    Int16 pen = 0;
    if (GetShortFromNumber(settings, "contourPenIndex", pen))
        SetField(hatch, mask, &API_HatchType::contPen, pen);
    if (GetShortFromNumber(settings, "fillPenIndex", pen))
        SetField(hatch, mask, &API_HatchType::fillPen, pen);
    if (GetShortFromNumber(settings, "fillBackgroundPenIndex", pen))
        SetField(hatch, mask, &API_HatchType::fillBGPen, pen);
    // The host's own colours of the pens are cleared with them.
    if (settings.Contains("contourPenIndex") || settings.Contains("fillPenIndex"))
        SetField(hatch, mask, &API_HatchType::hatchFlags, static_cast<Int16>(hatch.hatchFlags & ~0x3));
    // Both references are resolved from GUID to index, as the record stores indices.
    GS::ObjectState reference;
    if (settings.Get("fillId", reference))
        SetField(hatch, mask, &API_HatchType::fillInd, GetAttributeIndexFromGuid(API_FilltypeID, GetGuidFromObjectState(reference)));
    if (settings.Get("buildingMaterialId", reference))
        SetField(hatch, mask, &API_HatchType::buildingMaterial,
                 GetAttributeIndexFromGuid(API_BuildingMaterialID, GetGuidFromObjectState(reference)));
    Int32 roomSpecial = 0;
    if (GetIntFromNumber(settings, "roomSpecial", roomSpecial))
        SetField(hatch, mask, &API_HatchType::roomSpecial, static_cast<Int8>(roomSpecial));
    ReadBoolField(settings, "showArea", hatch, mask, &API_HatchType::showArea);
}

// Writes into the part of the record that belongs to the element's type, and marks the matching
// part of the mask. Types without a case are left unchanged. The returned value says whether the
// memo was filled or the item has to be refused.
PolygonChange ReadTypeSpecificSettings(const GS::ObjectState& settings, API_Element& element, API_Element& mask, PolygonMemo& memo)
{
    PolygonChange change;
    switch (element.header.typeID) {
        case API_WallID: ReadWallSettings(settings, element.wall, mask.wall); break;
        case API_ZoneID:
            ReadCoordinateField(settings, "stampPosition", element.zone, mask.zone, &API_ZoneType::pos);
            ReadNumberField(settings, "stampAngle", element.zone, mask.zone, &API_ZoneType::stampAngle);
            ReadBoolField(settings, "fixedStampAngle", element.zone, mask.zone, &API_ZoneType::fixedStampAngle);
            break;
        case API_LineID:
            ReadCoordinateField(settings, "begCoordinate", element.line, mask.line, &API_LineType::begC);
            ReadCoordinateField(settings, "endCoordinate", element.line, mask.line, &API_LineType::endC);
            ReadLineDetails(settings, element.line, mask.line);
            break;
        case API_ArcID:
        case API_CircleID: {
            // Circles use the arc record as well, in the mask too, so the same field pointers
            // serve both types.
            API_ArcType& arc = element.arc;
            API_ArcType& arcMask = mask.arc;
            ReadCoordinateField(settings, "origin", arc, arcMask, &API_ArcType::origC);
            ReadNumberField(settings, "radius", arc, arcMask, &API_ArcType::r);
            ReadNumberField(settings, "angle", arc, arcMask, &API_ArcType::angle);
            ReadNumberField(settings, "ratio", arc, arcMask, &API_ArcType::ratio);
            // The begin and end angles are taken for arcs alone. For a circle these members have
            // no effect, just as ArcDetails doesn't report them.
            if (element.header.typeID == API_ArcID) {
                ReadNumberField(settings, "begAngle", arc, arcMask, &API_ArcType::begAng);
                ReadNumberField(settings, "endAngle", arc, arcMask, &API_ArcType::endAng);
            }
            ReadBoolField(settings, "reflected", arc, arcMask, &API_ArcType::reflected);
            ReadLineDetails(settings, arc, arcMask);
            break;
        }
        case API_SplineID: ReadLineDetails(settings, element.spline, mask.spline); break;
        case API_HotspotID: {
            ReadCoordinateField(settings, "position", element.hotspot, mask.hotspot, &API_HotspotType::pos);
            ReadNumberField(settings, "height", element.hotspot, mask.hotspot, &API_HotspotType::height);
            Int16 pen = 0;
            if (GetShortFromNumber(settings, "penIndex", pen))
                SetField(element.hotspot, mask.hotspot, &API_HotspotType::pen, pen);
            break;
        }
        case API_DrawingID: ReadDrawingSettings(settings, element.drawing, mask.drawing, memo, change); break;
        case API_PolyLineID: ReadPolylineSettings(settings, element.polyLine, mask.polyLine, memo, change); break;
        case API_HatchID: ReadHatchSettings(settings, element.hatch, mask.hatch, memo, change); break;
        default: break;
    }
    return change;
}

// The host takes a list of elements, so the single element is wrapped in one. The tool moves by
// one step per call, hence the repetition; with times at 0 the host is not called.
void ApplyTool(const API_Guid& element, GSType tool, Int32 times = 1)
{
    GS::Array<API_Guid> elements;
    elements.Push(element);
    for (Int32 i = 0; i < times; ++i)
        HostElementsToolApply(&elements, tool, 0);
}

// The reset has to come before the steps, because the plan counts them from the default position
// in that case. In the other order the element would end at its default index.
void SetElementDrawIndex(const API_Guid& element, API_ElemTypeID type, Int32 wanted, Int32 current)
{
    const DrawOrderSteps steps = PlanDrawIndexSteps(type, wanted, current);
    if (steps.reset)
        ApplyTool(element, kResetOrder);
    ApplyTool(element, steps.step, steps.count);
}

// An opening is drawn with its owner: its draw order is its owner's. The owner is stepped to the
// wanted index (8 to 14) when it stands below it.
void SetOpeningDrawIndex(const API_Guid& owner, Int32 wanted)
{
    API_Element ownerRecord;
    ZeroFill(ownerRecord);
    ownerRecord.header.guid = owner;
    // Without a known owner there is nothing to move, and the opening's item isn't refused for it.
    if (owner == APINULLGuid || HostElementGet(&ownerRecord, 0) != NoError)
        return;
    // A wanted index of 20 becomes 14. With the owner at 9 that means 5 steps forward; with the
    // owner at 14 there are none.
    const Int32 target = std::min(std::max(wanted, 8), 14);
    const Int32 current = ownerRecord.header.drwIndex;
    // The owner is never stepped backward, because it may already stand above the wanted index.
    if (current < target)
        ApplyTool(owner, kStepForward, target - current);
}

// Handles one item in a fixed order: find the element, read the settings, send them in one change,
// then adjust the draw order. An error in an early stage ends the item, so the draw order isn't
// touched when the change was refused.
GS::ObjectState ChangeElementDetails(const GS::ObjectState& item, const std::map<API_Guid, API_Guid>& openingOwners)
{
    GS::ObjectState idObject;
    if (!item.Get("elementId", idObject))
        return CreateFailedExecutionResult(APIERR_BADPARS, "elementId is missing");
    API_Element element;
    ZeroFill(element);
    element.header.guid = GetGuidFromObjectState(idObject);
    // The current record is read first because the readers decide by its type, and because
    // unrequested fields should keep their present values.
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to find the element");
    GS::ObjectState details;
    if (!item.Get("details", details))
        return CreateFailedExecutionResult(APIERR_BADPARS, "details field is missing");

    // A zeroed mask marks nothing. Fields enter it one at a time as the readers find their
    // members.
    API_Element mask;
    ZeroFill(mask);
    bool change = false;
    Int16 floorIndex = 0;
    if (GetShortFromNumber(details, "floorIndex", floorIndex)) {
        SetField(element.header, mask.header, &API_Elem_Head::floorInd, floorIndex);
        change = true;
    }
    Int32 layerIndex = 0;
    if (GetIntFromNumber(details, "layerIndex", layerIndex)) {
        SetField(element.header, mask.header, &API_Elem_Head::layer, layerIndex);
        change = true;
    }
    // The preset of -1 stands for an absent member. A negative index in the request has the same
    // effect: the draw order is left alone.
    Int16 drawIndex = -1;
    GetShortFromNumber(details, "drawIndex", drawIndex);

    // Declared outside the block that fills it, as its handles must remain valid until
    // HostElementChange has returned.
    PolygonMemo memo;
    PolygonChange polygon;
    GS::ObjectState settings;
    if (details.Get("typeSpecificDetails", settings)) {
        // Set as soon as the member is there, even if the reader finds nothing it knows. A request
        // with just a drawIndex leaves it false and skips the change call.
        change = true;
        polygon = ReadTypeSpecificSettings(settings, element, mask, memo);
        if (polygon.failure.has_value())
            return std::move(*polygon.failure);  // nothing of the item has been written
    }
    if (change || polygon.built) {
        // The memo and its polygon mask are passed just when a contour was built. Otherwise null
        // and 0 leave the existing contour out of the change.
        const GSErrCode err =
            HostElementChange(&element, &mask, polygon.built ? &memo.Memo() : nullptr, polygon.built ? APIMemoMask_Polygon : 0, true);
        if (err != NoError)
            return CreateFailedExecutionResult(err, "Failed to change element");
    }

    // Draw order isn't written through the mask but stepped with tools. An index of 0 asks for the
    // default position, 1 and above for a given one.
    if (drawIndex >= 0) {
        const API_ElemTypeID type = element.header.typeID;
        const auto owner = openingOwners.find(element.header.guid);
        // Elements that are not in the map, openings with a wanted index of 1 to 7 among them, get
        // the null GUID, which the owner branches check for.
        const API_Guid ownerGuid = owner != openingOwners.end() ? owner->second : APINULLGuid;
        // For openings 8 and above concerns the owner, while 1 to 7 steps the opening itself. For
        // 0, an opening's owner is reset, other types are reset directly, and types that can't be
        // reset are stepped to their default index.
        if (IsOpeningType(type) && drawIndex > 7)
            SetOpeningDrawIndex(ownerGuid, drawIndex);
        else if (drawIndex >= 1)
            SetElementDrawIndex(element.header.guid, type, drawIndex, element.header.drwIndex);
        else if (IsOpeningType(type)) {
            if (ownerGuid != APINULLGuid)
                ApplyTool(ownerGuid, kResetOrder);
        } else if (CanResetDrawOrder(type))
            ApplyTool(element.header.guid, kResetOrder);
        else
            SetElementDrawIndex(element.header.guid, type, GetDefaultDrawIndex(type), element.header.drwIndex);
    }
    return CreateSuccessfulExecutionResult();
}

}  // namespace

Int32 GetDefaultDrawIndex(API_ElemTypeID type)
{
    return APIDefaultDrawIndex(type);
}

// These three types have to reach their default position by single steps. Both PlanDrawIndexSteps
// and the handling of index 0 depend on this answer.
bool CanResetDrawOrder(API_ElemTypeID type)
{
    return type != API_PolyLineID && type != API_MorphID && type != API_RailingID;
}

// Skylights count as openings too. Code that reads the owner must tell them apart, since their
// owner is in a different part of the record.
bool IsOpeningType(API_ElemTypeID type)
{
    return type == API_WindowID || type == API_DoorID || type == API_SkylightID;
}

// Picks the shorter of two ways: stepping from the current index, or resetting and stepping from
// the default. Assuming a default of 7, going from 2 to 9 takes 7 steps directly but one reset and
// 2 steps forward otherwise, so it resets. Going from 6 to 4 takes 2 steps against 4, so it steps
// directly.
DrawOrderSteps PlanDrawIndexSteps(API_ElemTypeID type, Int32 wanted, Int32 current)
{
    const Int32 reset = GetDefaultDrawIndex(type);
    // The wanted index is limited to 1 to 14 before distances are measured, so the number of steps
    // stays small for extreme requests.
    const Int32 a = std::min(std::max(wanted, 1), 14);
    const Int32 direct = std::abs(a - current);
    // The added 1 counts the reset itself as a move. On a tie the direct way wins, as the
    // comparison is strict.
    if (CanResetDrawOrder(type) && std::abs(a - reset) + 1 < direct)
        return {true, reset < a ? kStepForward : kStepBackward, std::abs(a - reset)};
    // When the element already stands at the wanted index the count is 0, and ApplyTool then does
    // nothing, whatever the direction says.
    return {false, current < a ? kStepForward : kStepBackward, direct};
}

SetDetailsOfElementsCommand::SetDetailsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetDetailsOfElementsCommand::GetCommandName() const
{
    return "SetDetailsOfElements";
}

GS::Optional<GS::UniString> SetDetailsOfElementsCommand::GetInputSchema() const
{
    // No member of details is required, which fits the readers: what is absent stays unchanged.
    // The indices are declared as numbers, so fractions can arrive and are rounded down.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementsWithDetails": {
            "type": "array",
            "description": "The elements with parameters.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "details": {
                        "type": "object",
                        "description": "Details of an element.",
                        "properties": {
                            "floorIndex": {
                                "type": "number"
                            },
                            "layerIndex": {
                                "type": "number"
                            },
                            "drawIndex": {
                                "type": "number"
                            },
                            "typeSpecificDetails": {
                                "$ref": "#/TypeSpecificSettings"
                            }
                        },
                        "additionalProperties": false,
                        "required": []
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "details"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "elementsWithDetails"
    ]
})");
}

GS::Optional<GS::UniString> SetDetailsOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

// Openings are changed first, so their owners' draw order is stepped before the other items
// change it; the answers stand in input order all the same.
GS::ObjectState SetDetailsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elementsWithDetails");
    // Holds the openings of this request with their owners. It decides both which items go first
    // and whose draw order is stepped for them.
    std::map<API_Guid, API_Guid> openingOwners;
    for (const GS::ObjectState& item : items) {
        GS::ObjectState details;
        // Incomplete items are passed over here and not refused. They get their error later from
        // ChangeElementDetails.
        if (!item.Contains("elementId") || !item.Get("details", details))
            continue;
        Int16 drawIndex = -1;
        // With an index of 1 to 7 the opening itself is stepped, so no owner is needed and the
        // item stays in its normal place.
        if (GetShortFromNumber(details, "drawIndex", drawIndex) && drawIndex >= 1 && drawIndex <= 7)
            continue;
        API_Elem_Head head;
        // An element that can't be found is not entered, and the failure is reported when its own
        // turn comes. An opening named twice is entered once.
        if (GetElementHeaderByGuid(GetElementGuidFromObjectState(item), head) && IsOpeningType(head.typeID))
            openingOwners.emplace(head.guid, APINULLGuid);
    }
    // Owners are read before the first change is made. If a read fails the null GUID remains, and
    // the owner is then left alone.
    for (auto& [opening, owner] : openingOwners) {
        API_Element record;
        ZeroFill(record);
        record.header.guid = opening;
        if (HostElementGet(&record, 0) == NoError)
            owner = record.header.typeID == API_SkylightID ? record.skylight.owner : record.window.openingBase.owner;
    }
    // Positions are sorted, not the items. For a wall, a door and a window in that order, with
    // both openings in the map, the sequence becomes 1, 2, 0.
    std::vector<UIndex> order;
    for (UIndex i = 0; i < items.GetSize(); ++i)
        if (items[i].Contains("elementId") && openingOwners.count(GetElementGuidFromObjectState(items[i])) != 0)
            order.push_back(i);
    // The exact opposite of the condition above, so an item enters the sequence once. Were the two
    // to differ, an item could be changed twice or left without an answer.
    for (UIndex i = 0; i < items.GetSize(); ++i)
        if (!items[i].Contains("elementId") || openingOwners.count(GetElementGuidFromObjectState(items[i])) == 0)
            order.push_back(i);

    // One slot per input item, filled by input position, so the order of work doesn't show in the
    // response.
    std::vector<GS::ObjectState> answers(items.GetSize());
    GS::Array<GS::ObjectState> results;
    RunItemsInUndoStep(
        "SetDetailsOfElementsCommand", items.GetSize(), results,
        [&] {
            for (UIndex index : order)
                answers[index] = ChangeElementDetails(items[index], openingOwners);
            // Moved over after the loop has finished, since the slots aren't filled from front to
            // back.
            for (GS::ObjectState& answer : answers)
                results.Push(std::move(answer));
        },
        [](UIndex, GSErrCode code) { return CreateFailedExecutionResult(code, "Failed to change element"); });
    GS::ObjectState response;
    response.Add("executionResults", results);
    return response;
}
