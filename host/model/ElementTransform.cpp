/*
 * Changes where elements are and what they belong to by editing records in place, without going
 * through the element store. One path turns and shifts an element: the type in its head picks the
 * record fields, outline points in the memo get the same motion as the record, and vertical shift
 * goes into a level or offset where the points are plan points. Types without a case of their own
 * go through the layout table of sub-elements. The other path works the opposite way, putting an
 * element's old position, size and identity back into a record that brings new settings. Both
 * depend on the type in the head being right, since it decides which part of the record is read.
 */
#include "model/ElementTransform.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <initializer_list>

namespace HostModel {

// Turns the point about the centre first and shifts it afterwards, so the shift is not turned.
// Angles are in radians, counterclockwise. With centre (1, 0), a quarter turn and shift (5, 0),
// the point (2, 0) has dx 1 and dy 0, turns to (1, 1) and ends at (6, 1).
API_Coord PlanMotion::Apply(const API_Coord& point) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return API_Coord{centre.x + dx * c - dy * s + shift.x, centre.y + dx * s + dy * c + shift.y};
}

// The turn is about a vertical axis, so the height takes nothing but the shift's z and the plan
// part can go through the overload above.
API_Coord3D PlanMotion::Apply(const API_Coord3D& point) const
{
    const API_Coord plan = Apply(API_Coord{point.x, point.y});
    return API_Coord3D{plan.x, plan.y, point.z + shift.z};
}

namespace {

void MovePolygon(ElementMemo& memo, const PlanMotion& motion)
{
    // Point lists count from 1 in this API and entry 0 is a placeholder, so it keeps its value. An
    // empty list passes through untouched, because the loop test fails at once.
    for (std::size_t i = 1; i < memo.coords.size(); ++i)
        memo.coords[i] = motion.Apply(memo.coords[i]);
    // Level points keep their heights: they are measured from the mesh's level.
    for (API_MeshLevelCoord& point : memo.meshLevelCoords) {
        const API_Coord plan = motion.Apply(API_Coord{point.c.x, point.c.y});
        point.c.x = plan.x;
        point.c.y = plan.y;
    }
}

// Works for any record with begC and endC; their coordinate type picks the Apply overload. Plan
// points lose the vertical shift here, which is why walls, beams, stairs and the like add the lift
// to their own level or offset.
template <typename Record>
void MoveLine(Record& record, const PlanMotion& motion)
{
    record.begC = motion.Apply(record.begC);
    record.endC = motion.Apply(record.endC);
}

}  // namespace

// Tells which types have their place set by the owner. Skylights, objects and lamps can have an
// owner too, but they are not among these: they carry a position of their own, which
// MoveElementGeometry moves.
bool IsPlacedByOwner(API_ElemTypeID type)
{
    return type == API_WindowID || type == API_DoorID || type == API_BeamSegmentID || type == API_ColumnSegmentID;
}

// Moves the record and the memo together, so a caller has to keep both afterwards; keeping one
// alone would separate an outline from its level or reference line. Answers false for a type it
// does not know, and then neither has been changed.
bool MoveElementGeometry(API_Element& record, ElementMemo& memo, const PlanMotion& motion)
{
    const double lift = motion.shift.z;
    switch (record.header.typeID) {
        case API_WallID:
            MoveLine(record.wall, motion);
            record.wall.bottomOffset += lift;
            return true;
        case API_ColumnID:
            record.column.origoPos = motion.Apply(record.column.origoPos);
            record.column.bottomOffset += lift;
            // Moving the origin cannot show a turn of the column about itself, so the axis
            // rotation takes the angle as well.
            record.column.axisRotationAngle += motion.angle;
            return true;
        case API_BeamID:
            MoveLine(record.beam, motion);
            record.beam.level += lift;
            return true;
        case API_SlabID:
            MovePolygon(memo, motion);
            record.slab.level += lift;
            return true;
        case API_RoofID:
            // The pivot line is in the record and the outline in the memo. Both get the same
            // motion, so the outline keeps its place relative to the line.
            record.roof.pivotBegC = motion.Apply(record.roof.pivotBegC);
            record.roof.pivotEndC = motion.Apply(record.roof.pivotEndC);
            MovePolygon(memo, motion);
            record.roof.level += lift;
            return true;
        case API_ZoneID:
            MovePolygon(memo, motion);
            record.zone.pos = motion.Apply(record.zone.pos);
            record.zone.roomBaseLev += lift;
            return true;
        case API_MeshID:
            MovePolygon(memo, motion);
            record.mesh.level += lift;
            return true;
        case API_HatchID:
        case API_PolyLineID:
        case API_SplineID: MovePolygon(memo, motion); return true;
        case API_LineID: MoveLine(record.line, motion); return true;
        case API_ArcID:
        case API_CircleID:
            // This host keeps an arc's begin and end angles as directions in plan, as its axis.
            record.arc.origC = motion.Apply(record.arc.origC);
            // All three angles grow by the same amount, so the sweep stays: an arc from 0 to 1.5
            // turned by 0.5 runs from 0.5 to 2.0. The sums are not brought back into one full
            // turn.
            record.arc.angle += motion.angle;
            record.arc.begAng += motion.angle;
            record.arc.endAng += motion.angle;
            return true;
        case API_HotspotID:
            record.hotspot.pos = motion.Apply(record.hotspot.pos);
            record.hotspot.height += lift;
            return true;
        case API_LabelID: {
            API_LabelType& label = record.label;
            // The list holds pointers, so the loop writes into the record itself; a list of the
            // points would move copies.
            for (API_Coord* point : {&label.begC, &label.midC, &label.endC, &label.text.loc})
                *point = motion.Apply(*point);
            label.text.angle += motion.angle;
            return true;
        }
        case API_DetailID:
        case API_WorksheetID:
            record.detail.pos = motion.Apply(record.detail.pos);
            record.detail.angle += motion.angle;
            MovePolygon(memo, motion);  // the clip polygon
            return true;
        case API_MorphID: {
            // The placement turns about the centre's vertical and shifts, the body stays as it is.
            double* m = record.morph.tranmat;
            const double c = std::cos(motion.angle);
            const double s = std::sin(motion.angle);
            for (int column = 0; column < 3; ++column) {
                // Both old values are read before either is written, since each new one needs
                // both. A quarter turn of the identity makes m[0] 0 and m[4] 1, then m[1] -1 and
                // m[5] 0.
                const double x = m[column];
                const double y = m[4 + column];
                m[column] = c * x - s * y;
                m[4 + column] = s * x + c * y;
            }
            // The origin is a point, so unlike the direction columns it takes the whole motion,
            // centre and shift included.
            const API_Coord3D origin = motion.Apply(API_Coord3D{m[3], m[7], m[11]});
            m[3] = origin.x;
            m[7] = origin.y;
            m[11] = origin.z;
            return true;
        }
        case API_TextID:
            record.text.loc = motion.Apply(record.text.loc);
            record.text.angle += motion.angle;
            return true;
        case API_PictureID: {
            API_Box& box = record.picture.destBox;
            // The box stays parallel to the axes and keeps its size; its centre moves and rotAngle
            // carries the turn. Turning the corners would change its width and height. A box from
            // (0, 0) to (4, 2) given a quarter turn about (0, 0) has its centre go from (2, 1) to
            // (-1, 2), so it becomes (-3, 1) to (1, 3).
            const API_Coord centre = motion.Apply(API_Coord{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
            const double halfWidth = (box.xMax - box.xMin) / 2;
            const double halfHeight = (box.yMax - box.yMin) / 2;
            box = API_Box{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
            record.picture.rotAngle += motion.angle;
            return true;
        }
        case API_DrawingID:
            record.drawing.pos = motion.Apply(record.drawing.pos);
            record.drawing.angle -= motion.angle;  // a drawing's angle runs clockwise
            MovePolygon(memo, motion);
            return true;
        case API_ObjectID:
        case API_LampID:
            record.object.pos = motion.Apply(record.object.pos);
            record.object.level += lift;
            record.object.angle += motion.angle;
            return true;
        case API_CurtainWallID:
            MoveLine(record.curtainWall, motion);
            record.curtainWall.bottomOffset += lift;
            return true;
        case API_StairID:
            MoveLine(record.stair, motion);
            MovePolygon(memo, motion);  // the base line
            record.stair.bottomOffset += lift;
            return true;
        case API_RailingID:
            MoveLine(record.railing, motion);
            record.railing.bottomOffset += lift;
            return true;
        case API_ShellID:
            record.shell.origin = motion.Apply(record.shell.origin);
            record.shell.angle += motion.angle;
            return true;
        case API_SkylightID:
            record.skylight.pos = motion.Apply(record.skylight.pos);
            record.skylight.angle += motion.angle;
            return true;
        default: break;
    }
    // Reached by types without a case above. This lookup comes before any change, so a false
    // answer leaves the record as it was.
    const SubElementKind* kind = FindSubElementKind(record.header.typeID);
    if (kind == nullptr)
        return false;
    // The layout tells which view of the record holds the part's points. A Segment layout has none
    // to move here; the curtain wall segment gets its own step below.
    switch (kind->layout) {
        case PartLayout::Point: record.pointPart.pos = motion.Apply(record.pointPart.pos); break;
        case PartLayout::Panel: {
            API_PanelPartType& panel = record.panelPart;
            for (API_Coord3D* corner : {&panel.corner1, &panel.corner2, &panel.corner3, &panel.corner4})
                *corner = motion.Apply(*corner);
            break;
        }
        case PartLayout::Linear: MoveLine(record.linearPart, motion); break;
        case PartLayout::Segment: break;
    }
    // The grid of a curtain wall segment and the direction of a frame turn with them.
    const PlanMotion turn{API_Coord{0, 0}, motion.angle, API_Coord3D{}};
    if (record.header.typeID == API_CurtainWallSegmentID) {
        API_CWSegmentType& segment = record.cwSegment;
        segment.gridOrigin = motion.Apply(segment.gridOrigin);
        segment.arcOrigin = motion.Apply(segment.arcOrigin);
        segment.extrusion = turn.Apply(segment.extrusion);
    } else if (record.header.typeID == API_CurtainWallFrameID) {
        record.cwFrame.orientation = turn.Apply(record.cwFrame.orientation);
    }
    // True means the type is known, not that something moved: a part with a Segment layout that is
    // no curtain wall segment comes back unchanged.
    return true;
}

// Writes the owner into the field that the record's type uses and does nothing for types without
// one here. It does not touch the store's index of who hosts whom, so for an element in the store,
// change a copy and hand that to ReplaceRecord.
void SetOwner(API_Element& record, const API_Guid& owner)
{
    switch (record.header.typeID) {
        case API_WindowID:
        // Doors are written through the window view, which relies on both records having
        // openingBase at the same place.
        case API_DoorID: record.window.openingBase.owner = owner; break;
        case API_SkylightID: record.skylight.owner = owner; break;
        case API_ObjectID:
        case API_LampID: record.object.owner = owner; break;
        default:
            if (IsSubElementType(record.header.typeID))
                record.subElement.owner = owner;
            break;
    }
}

namespace {

// Copies the named fields one after another; they may differ in type, but each must belong to
// Record and be assignable, which leaves out arrays.
template <typename Record, typename... Members>
void KeepFields(const Record& from, Record& to, Members Record::*... members)
{
    ((to.*members = from.*members), ...);
}

}  // namespace

// Puts the original's position and size into the changed record, which keeps its other settings.
// If the original wall is 3.0 high and the changed one 2.7, the result is 3.0 high with the
// changed record's remaining wall fields. Apart from windows and doors, both records are read by
// the original's type, so they should be of the same type.
void KeepElementGeometry(const API_Element& original, API_Element& changed)
{
    const API_Element& o = original;
    API_Element& c = changed;
    switch (original.header.typeID) {
        case API_WallID:
            KeepFields(o.wall, c.wall, &API_WallType::begC, &API_WallType::endC, &API_WallType::angle, &API_WallType::height,
                       &API_WallType::bottomOffset, &API_WallType::topOffset, &API_WallType::relativeTopStory, &API_WallType::offset);
            break;
        case API_ColumnID:
            KeepFields(o.column, c.column, &API_ColumnType::origoPos, &API_ColumnType::bottomOffset, &API_ColumnType::height,
                       &API_ColumnType::topOffset, &API_ColumnType::relativeTopStory, &API_ColumnType::axisRotationAngle,
                       &API_ColumnType::isSlanted, &API_ColumnType::slantAngle, &API_ColumnType::slantDirectionAngle);
            break;
        case API_BeamID:
            KeepFields(o.beam, c.beam, &API_BeamType::begC, &API_BeamType::endC, &API_BeamType::level, &API_BeamType::offset,
                       &API_BeamType::isSlanted, &API_BeamType::slantAngle, &API_BeamType::arcAngle, &API_BeamType::verticalCurveHeight);
            break;
        // The outline is in the memo, which this function does not receive, so the level is all
        // there is to keep.
        case API_SlabID: KeepFields(o.slab, c.slab, &API_SlabType::level); break;
        case API_RoofID: KeepFields(o.roof, c.roof, &API_RoofType::level, &API_RoofType::pivotBegC, &API_RoofType::pivotEndC); break;
        case API_MeshID: KeepFields(o.mesh, c.mesh, &API_MeshType::level); break;
        case API_ZoneID: KeepFields(o.zone, c.zone, &API_ZoneType::pos, &API_ZoneType::refPos, &API_ZoneType::roomBaseLev); break;
        case API_WindowID:
        case API_DoorID: {
            // A window and a door may stand in for each other, so each side picks its view by its
            // own type. This needs the changed head still as it came in; its type is overwritten
            // at the end.
            const API_OpeningBaseType& from = o.header.typeID == API_WindowID ? o.window.openingBase : o.door.openingBase;
            API_OpeningBaseType& to = c.header.typeID == API_WindowID ? c.window.openingBase : c.door.openingBase;
            KeepFields(from, to, &API_OpeningBaseType::owner, &API_OpeningBaseType::objLoc, &API_OpeningBaseType::lower,
                       &API_OpeningBaseType::width, &API_OpeningBaseType::height);
            break;
        }
        case API_ObjectID:
        case API_LampID:
            KeepFields(o.object, c.object, &API_ObjectType::owner, &API_ObjectType::pos, &API_ObjectType::level, &API_ObjectType::angle,
                       &API_ObjectType::xRatio, &API_ObjectType::yRatio);
            break;
        case API_CurtainWallID:
            KeepFields(o.curtainWall, c.curtainWall, &API_CurtainWallType::begC, &API_CurtainWallType::endC,
                       &API_CurtainWallType::bottomOffset, &API_CurtainWallType::height, &API_CurtainWallType::angle);
            break;
        case API_StairID:
            KeepFields(o.stair, c.stair, &API_StairType::begC, &API_StairType::endC, &API_StairType::bottomOffset, &API_StairType::height,
                       &API_StairType::width);
            break;
        case API_RailingID:
            KeepFields(o.railing, c.railing, &API_RailingType::begC, &API_RailingType::endC, &API_RailingType::bottomOffset,
                       &API_RailingType::height);
            break;
        case API_ShellID: KeepFields(o.shell, c.shell, &API_ShellType::origin, &API_ShellType::angle); break;
        case API_SkylightID:
            KeepFields(o.skylight, c.skylight, &API_SkylightType::owner, &API_SkylightType::pos, &API_SkylightType::width,
                       &API_SkylightType::height, &API_SkylightType::angle);
            break;
        case API_OpeningID:
            KeepFields(o.opening, c.opening, &API_OpeningType::owner, &API_OpeningType::origin, &API_OpeningType::axisX,
                       &API_OpeningType::axisY, &API_OpeningType::axisZ, &API_OpeningType::width, &API_OpeningType::height);
            break;
        case API_LineID: KeepFields(o.line, c.line, &API_LineType::begC, &API_LineType::endC); break;
        case API_ArcID:
        case API_CircleID:
            KeepFields(o.arc, c.arc, &API_ArcType::origC, &API_ArcType::r, &API_ArcType::angle, &API_ArcType::ratio, &API_ArcType::begAng,
                       &API_ArcType::endAng);
            break;
        case API_HotspotID: KeepFields(o.hotspot, c.hotspot, &API_HotspotType::pos, &API_HotspotType::height); break;
        case API_TextID: KeepFields(o.text, c.text, &API_TextType::loc, &API_TextType::angle); break;
        case API_LabelID:
            KeepFields(o.label, c.label, &API_LabelType::begC, &API_LabelType::midC, &API_LabelType::endC, &API_LabelType::parent);
            // The location sits inside a nested record, which a pointer to a member of the label
            // cannot reach. The other text fields stay as the changed record has them.
            c.label.text.loc = o.label.text.loc;
            break;
        case API_PictureID: KeepFields(o.picture, c.picture, &API_PictureType::destBox, &API_PictureType::rotAngle); break;
        case API_DrawingID: KeepFields(o.drawing, c.drawing, &API_DrawingType::pos, &API_DrawingType::angle); break;
        case API_DetailID:
        case API_WorksheetID: KeepFields(o.detail, c.detail, &API_DetailType::pos, &API_DetailType::angle); break;
        // The matrix is an array and cannot be assigned as a whole, so it is copied number by
        // number.
        case API_MorphID: std::copy(std::begin(o.morph.tranmat), std::end(o.morph.tranmat), std::begin(c.morph.tranmat)); break;
        case API_DimensionID: KeepFields(o.dimension, c.dimension, &API_DimensionType::refC, &API_DimensionType::direction); break;
        // Their shape lies in the memo, which stays the element's.
        case API_HatchID:
        case API_PolyLineID:
        case API_SplineID: break;
        default: {
            // For types not listed, the whole record goes back to the original. The changed head
            // is saved first because the assignment overwrites it, so its settings survive except
            // for the fields restored below.
            const API_Elem_Head head = c.header;
            c = o;
            c.header = head;
            break;
        }
    }
    // The head keeps the element's identity, story, place in groups, hotlinks and draw order.
    const API_Elem_Head& kept = o.header;
    // Runs for every type, after the switch has finished reading the changed type. Head fields not
    // named here keep the changed record's values; a new head field that belongs to the element's
    // identity has to be added to this list.
    c.header.typeID = kept.typeID;
    c.header.variationID = kept.variationID;
    c.header.guid = kept.guid;
    c.header.floorInd = kept.floorInd;
    c.header.drwIndex = kept.drwIndex;
    c.header.groupGuid = kept.groupGuid;
    c.header.hotlinkGuid = kept.hotlinkGuid;
    c.header.modiStamp = kept.modiStamp;
    c.header.hasMemo = kept.hasMemo;
    c.header.locked = kept.locked;
}

}  // namespace HostModel
