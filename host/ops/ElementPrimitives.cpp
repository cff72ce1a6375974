// The floor plan drawing of model elements as primitives: what a wall, a column or a fill draws,
// its cut fills wrapped in hatch border primitives as the floor plan shows them.

#include "Host.hpp"
#include "model/ElementGeometry.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <cmath>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

struct FloorPlanFill {
    bool cutFill;  // the cut of a construction element, not a drafting fill
    Int16 fillPen;
    Int16 fillBackgroundPen;
    API_AttributeIndex fillIndex;
    std::vector<std::vector<API_Coord>> rings;  // open rings
};

// The band of a straight wall, on the side of its reference line the wall is drawn on.
std::vector<API_Coord> WallBand(const API_WallType& wall)
{
    const double dx = wall.endC.x - wall.begC.x;
    const double dy = wall.endC.y - wall.begC.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0)
        return {};
    const double side = wall.flipped ? -1.0 : 1.0;
    const double nx = -dy / length * side;
    const double ny = dx / length * side;
    const double endThickness = wall.type == 1 ? wall.thickness1 : wall.thickness;
    return {wall.begC,
            wall.endC,
            {wall.endC.x + nx * endThickness, wall.endC.y + ny * endThickness},
            {wall.begC.x + nx * wall.thickness, wall.begC.y + ny * wall.thickness}};
}

// The cross section of a column's first segment around its origin, turned by its rotation.
std::vector<API_Coord> ColumnSection(const HostModel::Project& project, const API_ColumnType& column)
{
    double width = 0.0;
    double depth = 0.0;
    for (const API_Element* part : project.elements.PartRecordsOf(column.head.guid))
        if (part->header.typeID == API_ColumnSegmentID) {
            width = part->columnSegment.assemblySegmentData.nominalWidth;
            depth = part->columnSegment.assemblySegmentData.nominalHeight;
            break;
        }
    if (width <= 0 || depth <= 0)
        return {};
    const double c = std::cos(column.axisRotationAngle);
    const double s = std::sin(column.axisRotationAngle);
    std::vector<API_Coord> ring;
    for (const auto& [u, v] : {std::pair{-0.5, -0.5}, std::pair{0.5, -0.5}, std::pair{0.5, 0.5}, std::pair{-0.5, 0.5}})
        ring.push_back({column.origoPos.x + c * u * width - s * v * depth, column.origoPos.y + s * u * width + c * v * depth});
    return ring;
}

std::vector<FloorPlanFill> FillsOf(const HostModel::Project& project, const HostModel::Element& element)
{
    const API_Element& record = element.record;
    std::vector<FloorPlanFill> fills;
    switch (record.header.typeID) {
        case API_WallID: {
            FloorPlanFill fill{true, record.wall.contPen, 0, 0, {}};
            if (record.wall.type == 2)
                fill.rings = HostModel::RingsOfMemo(element.memo);
            else if (std::vector<API_Coord> band = WallBand(record.wall); !band.empty())
                fill.rings.push_back(std::move(band));
            fills.push_back(std::move(fill));
            break;
        }
        case API_ColumnID:
            if (std::vector<API_Coord> section = ColumnSection(project, record.column); !section.empty())
                fills.push_back({true, record.column.cutFillPen.penIndex, record.column.cutFillBackgroundPen.penIndex, 0, {section}});
            break;
        case API_HatchID:
            fills.push_back({record.hatch.fillCategory == 1, record.hatch.fillPen, record.hatch.fillBGPen, record.hatch.fillInd,
                             HostModel::RingsOfMemo(element.memo)});
            break;
        default: break;
    }
    return fills;
}

API_PrimElement PrimitiveOf(API_PrimTypeID type, const API_Elem_Head& head)
{
    API_PrimElement primitive;
    ZeroFill(primitive);
    primitive.header.typeID = type;
    primitive.header.layer = head.layer;
    primitive.header.drwIndex = head.drwIndex;
    primitive.header.elemGuid = head.guid;
    return primitive;
}

}  // namespace

// Each fill: its border's begin (the hatch record as first data), one polygon of all its rings
// (coordinates from index 1, each ring closed on its first point; ring ends from index 1) and its
// border's end. Only the element's own primitives and its cut fills are drawn here, so both
// option flags must be set; elements that draw no fill call back nothing.
GSErrCode HostElementPrimitivesDecomposeWithOptions(API_Token, const API_Elem_Head* head, API_PrimitiveCallback callback,
                                                    const API_PrimitiveDecomposeOptions* options)
{
    if (head == nullptr || callback == nullptr || options == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* found = project.FindElementInCurrentDatabase(head->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    if (!options->drawOwnPrimitives || !options->drawCutFills)
        return NoError;
    for (const FloorPlanFill& fill : FillsOf(project, *found)) {
        std::vector<API_Coord> coords{API_Coord{0, 0}};
        std::vector<Int32> ends{0};
        for (const std::vector<API_Coord>& ring : fill.rings) {
            if (ring.size() < 3)
                continue;
            coords.insert(coords.end(), ring.begin(), ring.end());
            coords.push_back(ring.front());
            ends.push_back(static_cast<Int32>(coords.size() - 1));
        }
        if (ends.size() < 2)
            continue;
        const API_PrimHatch hatch{found->record.header.guid, Int16(fill.cutFill ? 1 : 0), fill.fillPen, fill.fillBackgroundPen,
                                  fill.fillIndex};
        API_PrimElement begin = PrimitiveOf(APIPrim_HatchBorderBegin, found->record.header);
        if (const GSErrCode answer = callback(&begin, &hatch, nullptr); answer != NoError)
            return answer;
        API_PrimElement polygon = PrimitiveOf(APIPrim_Polygon, found->record.header);
        polygon.poly.nCoords = static_cast<Int32>(coords.size() - 1);
        polygon.poly.nSubPolys = static_cast<Int32>(ends.size() - 1);
        polygon.poly.fillPen = fill.fillPen;
        polygon.poly.fillBackgroundPen = fill.fillBackgroundPen;
        polygon.poly.solid = true;
        if (const GSErrCode answer = callback(&polygon, coords.data(), ends.data()); answer != NoError)
            return answer;
        API_PrimElement end = PrimitiveOf(APIPrim_HatchBorderEnd, found->record.header);
        if (const GSErrCode answer = callback(&end, nullptr, nullptr); answer != NoError)
            return answer;
    }
    return NoError;
}

}  // namespace HostImplementation
