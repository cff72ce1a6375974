#include "model/Dimensions.hpp"

#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <cmath>

namespace HostModel {

namespace {

// The inIndex of a wall's two long faces when a witness holds the wall as a line.
constexpr Int32 kWallReferenceFace = 11;
constexpr Int32 kWallOppositeFace = 21;

API_Coord3D At(const API_Coord& point, double z)
{
    return API_Coord3D{point.x, point.y, z};
}

// The point of a polygon element's memo that the index names (from 1), else its first one.
API_Coord MemoPoint(const ElementMemo& memo, Int32 index)
{
    if (memo.coords.size() < 2)
        return API_Coord{0, 0};
    if (index >= 1 && static_cast<std::size_t>(index) < memo.coords.size())
        return memo.coords[static_cast<std::size_t>(index)];
    return memo.coords[1];
}

// The point of an element a witness holds when it names no edge the host measures: an end of a
// reference line (inIndex 2 the end, any other the begin), a polygon's vertex (inIndex from 1,
// else the first), or the element's placement point. A section element stands for its parent,
// as the host draws no section views of its own; an element type without a placement point
// stands at the origin of its story.
API_Coord3D ReferencePoint(const Project& project, const Element& element, Int32 inIndex, int depth = 0)
{
    const API_Element& record = element.record;
    const double story = StoryLevel(project, record.header.floorInd);
    const bool end = inIndex == 2;
    switch (record.header.typeID) {
        case API_WallID: return At(end ? record.wall.endC : record.wall.begC, story + record.wall.bottomOffset);
        case API_BeamID: return At(end ? record.beam.endC : record.beam.begC, story + record.beam.level);
        case API_ColumnID: return At(record.column.origoPos, story + record.column.bottomOffset);
        case API_ObjectID:
        case API_LampID: return At(record.object.pos, story + record.object.level);
        case API_WindowID:
        case API_DoorID: {
            const API_OpeningBaseType& opening = record.window.openingBase;
            const Element* wall = project.elements.Find(opening.owner);
            if (wall == nullptr || wall->record.header.typeID != API_WallID)
                return At(API_Coord{0, 0}, story);
            const API_WallType& w = wall->record.wall;
            const double length = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
            const double along = length > 0 ? opening.objLoc / length : 0;
            return At(API_Coord{w.begC.x + (w.endC.x - w.begC.x) * along, w.begC.y + (w.endC.y - w.begC.y) * along},
                      StoryLevel(project, w.head.floorInd) + w.bottomOffset + opening.lower);
        }
        case API_SlabID: return At(MemoPoint(element.memo, inIndex), story + record.slab.level);
        case API_MeshID: return At(MemoPoint(element.memo, inIndex), story + record.mesh.level);
        case API_RoofID: return At(MemoPoint(element.memo, inIndex), story + record.roof.level);
        case API_ZoneID:
        case API_HatchID:
        case API_PolyLineID: return At(MemoPoint(element.memo, inIndex), story);
        case API_MorphID: return API_Coord3D{record.morph.tranmat[3], record.morph.tranmat[7], story + record.morph.tranmat[11]};
        case API_LineID: return At(end ? record.line.endC : record.line.begC, story);
        case API_ArcID:
        case API_CircleID: return At(record.arc.origC, story);
        case API_HotspotID: return At(record.hotspot.pos, story + record.hotspot.height);
        case API_TextID: return At(record.text.loc, story);
        case API_SectElemID: {
            const Element* parent = project.elements.Find(record.sectElem.parentGuid);
            if (parent != nullptr && depth == 0)
                return ReferencePoint(project, *parent, 0, depth + 1);
            return At(API_Coord{0, 0}, story);
        }
        default: return At(API_Coord{0, 0}, story);
    }
}

// Where the line through the dimension's reference point along its direction crosses the edge
// from a to b; the foot of the perpendicular from the reference point when they run parallel.
API_Coord CrossingWithDimensionLine(const API_Coord& a, const API_Coord& b, const API_Coord& refC, const API_Coord& direction)
{
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double denominator = direction.x * ey - direction.y * ex;
    if (std::abs(denominator) > 1e-12) {
        const double t = ((a.x - refC.x) * ey - (a.y - refC.y) * ex) / denominator;
        return API_Coord{refC.x + direction.x * t, refC.y + direction.y * t};
    }
    const double lengthSquared = ex * ex + ey * ey;
    const double s = lengthSquared > 0 ? ((refC.x - a.x) * ex + (refC.y - a.y) * ey) / lengthSquared : 0;
    return API_Coord{a.x + ex * s, a.y + ey * s};
}

// The measured point of one witness: a wall's face where the dimension line crosses it when the
// witness holds the wall as a line with a face's inIndex, else the element's reference point.
API_Coord3D MeasuredPoint(const Project& project, const Element& element, const API_DimElemReference& reference,
                          const API_DimensionType& dimension)
{
    const API_Element& record = element.record;
    if (record.header.typeID == API_WallID && reference.line &&
        (reference.inIndex == kWallReferenceFace || reference.inIndex == kWallOppositeFace)) {
        const API_WallType& wall = record.wall;
        const double dx = wall.endC.x - wall.begC.x;
        const double dy = wall.endC.y - wall.begC.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) {
            const auto [referenceSide, oppositeSide] = WallFaceOffsets(wall);
            const double across = reference.inIndex == kWallReferenceFace ? referenceSide : oppositeSide;
            const API_Coord normal{-dy / length, dx / length};
            const API_Coord a{wall.begC.x + normal.x * across, wall.begC.y + normal.y * across};
            const API_Coord b{wall.endC.x + normal.x * across, wall.endC.y + normal.y * across};
            const double z = StoryLevel(project, wall.head.floorInd) + wall.bottomOffset;
            return At(CrossingWithDimensionLine(a, b, dimension.refC, dimension.direction), z);
        }
    }
    return ReferencePoint(project, element, reference.inIndex);
}

}  // namespace

void MeasureDimension(const Project& project, const API_DimensionType& dimension, std::vector<API_DimElem>& witnesses)
{
    const double length = std::hypot(dimension.direction.x, dimension.direction.y);
    if (!(length > 0))
        return;
    const API_Coord unit{dimension.direction.x / length, dimension.direction.y / length};
    std::vector<double> along;  // each witness's place on the dimension line, from its reference point
    for (API_DimElem& witness : witnesses) {
        const Element* element = project.elements.Find(witness.base.guid);
        if (!dimension.isStatic && element != nullptr) {
            witness.pos3D = MeasuredPoint(project, *element, witness.base, dimension);
            witness.pos = API_Coord{witness.pos3D.x, witness.pos3D.y};
        }
        const double t = (witness.pos.x - dimension.refC.x) * unit.x + (witness.pos.y - dimension.refC.y) * unit.y;
        witness.dimPos = API_Coord{dimension.refC.x + unit.x * t, dimension.refC.y + unit.y * t};
        along.push_back(t);
    }
    for (std::size_t i = 0; i < witnesses.size(); ++i) {
        if (dimension.chainMode == 1)
            witnesses[i].dimVal = dimension.cumulativeBase + std::abs(along[i] - along[0]);
        else
            witnesses[i].dimVal = i == 0 ? 0.0 : std::abs(along[i] - along[i - 1]);
    }
}

}  // namespace HostModel
