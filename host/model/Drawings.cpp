/*
 * Turns a drawing element's stored content into primitives or into a bounding box, both in the
 * coordinates of the database the drawing sits on. Both entry points answer empty for an element
 * of another type, then build one DrawingPlacement from the drawing record and walk the elements
 * that ContentOf decodes from the memo's JSON. DecomposeDrawing appends records to a flat stream
 * whose order carries meaning, while DrawingContentBox only widens a box by placed points. Nothing
 * is cached, so each call decodes the content again.
 */
#include "model/Drawings.hpp"

#include <algorithm>
#include <cmath>

namespace HostModel {

namespace {

// Content coordinates to the drawing's database: the anchor point of the drawing's bounds (or
// the content's own origin) goes to pos, the rest is scaled by the ratio and turned clockwise by
// the angle about it.
class DrawingPlacement {
public:
    // The angle goes straight to std::cos and std::sin, so it is in radians; both results are kept
    // because Place runs for each point.
    explicit DrawingPlacement(const API_DrawingType& drawing)
        : pos_(drawing.pos), ratio_(drawing.ratio), cos_(std::cos(drawing.angle)), sin_(std::sin(drawing.angle))
    {
        // Returning here leaves reference_ at (0, 0), so the content's origin itself lands on pos.
        if (drawing.useOwnOrigoAsAnchor)
            return;
        const API_Box& b = drawing.clipRect;
        const double columns[3] = {b.xMin, (b.xMin + b.xMax) / 2, b.xMax};
        // Rows run from top to bottom, so the nine anchors count left to right from the upper left
        // corner: anchor 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, the middle of the right edge.
        const double rows[3] = {b.yMax, (b.yMin + b.yMax) / 2, b.yMin};
        // An anchor outside 0 to 8 would index past the arrays; it falls back to 6, the lower left
        // corner (xMin, yMin).
        const Int32 anchor = drawing.anchorPoint >= 0 && drawing.anchorPoint <= 8 ? drawing.anchorPoint : 6;
        reference_ = API_Coord{columns[anchor % 3], rows[anchor / 3]};
    }

    API_Coord Place(const API_Coord& c) const
    {
        const double dx = (c.x - reference_.x) * ratio_;
        const double dy = (c.y - reference_.y) * ratio_;
        // With a ratio of 1 and a quarter turn, a point one unit right of the reference has dx = 1
        // and dy = 0 and lands at (pos.x, pos.y - 1), which is the clockwise sense.
        return API_Coord{pos_.x + dx * cos_ + dy * sin_, pos_.y - dx * sin_ + dy * cos_};
    }

private:
    API_Coord pos_;
    double ratio_;
    double cos_;
    double sin_;
    API_Coord reference_{0, 0};
};

// Zeroes the whole record first, so fields a caller does not set read as 0, and ties the primitive
// to its source element through the guid, layer and draw index.
API_PrimElement Primitive(API_PrimTypeID type, Int16 pen, const API_Elem_Head& head)
{
    API_PrimElement record;
    ZeroFill(record);
    record.header.typeID = type;
    record.header.pen = pen;
    record.header.layer = head.layer;
    record.header.drwIndex = head.drwIndex;
    record.header.elemGuid = head.guid;
    return record;
}

// The begin and end records bracket what lies between them, so they are written even when the
// hatch has no polygon.
void AddHatch(const Element& hatch, const DrawingPlacement& placement, std::vector<DrawingPrimitive>& out)
{
    const API_HatchType& record = hatch.record.hatch;
    DrawingPrimitive begin{Primitive(APIPrim_HatchBorderBegin, record.contPen, record.head), {}, {}, std::nullopt};
    begin.hatch = API_PrimHatch{record.head.guid, Int16(record.fillCategory == 1 ? 1 : 0), record.fillPen, record.fillBGPen,
                                record.fillInd};
    out.push_back(std::move(begin));

    if (hatch.memo.HasPolygon()) {
        DrawingPrimitive polygon{Primitive(APIPrim_Polygon, record.contPen, record.head), {}, {}, std::nullopt};
        polygon.coords.reserve(hatch.memo.coords.size());
        // A placeholder keeps vertex numbers the same as in the memo, which lets ringEnds be
        // copied unchanged below.
        polygon.coords.push_back(API_Coord{0, 0});
        for (std::size_t i = 1; i < hatch.memo.coords.size(); ++i)
            polygon.coords.push_back(placement.Place(hatch.memo.coords[i]));
        polygon.ringEnds = hatch.memo.ringEnds;
        API_PrimPoly& poly = polygon.record.poly;
        poly.nCoords = static_cast<Int32>(polygon.coords.size() - 1);
        // Entry 0 of ringEnds is no ring: {0, 5, 9} describes two rings, ending at vertices 5 and
        // 9.
        poly.nSubPolys = polygon.ringEnds.empty() ? 0 : static_cast<Int32>(polygon.ringEnds.size() - 1);
        poly.nArcs = static_cast<Int32>(hatch.memo.arcs.size());
        // A solid fill is one polygon in the fill pen; a pattern fills its background polygon in
        // the background pen and draws its pattern in the fill pen.
        poly.solid = record.fillInd == kSolidFillIndex;
        poly.fillPen = poly.solid ? record.fillPen : record.fillBGPen;
        poly.fillBackgroundPen = record.fillBGPen;
        out.push_back(std::move(polygon));
        if (!poly.solid)
            out.push_back({Primitive(APIPrim_Line, record.fillPen, record.head), {}, {}, std::nullopt});
    }
    out.push_back({Primitive(APIPrim_HatchBorderEnd, record.contPen, record.head), {}, {}, std::nullopt});
}

// Gives freshly decoded copies that the caller owns. Content that is no JSON array counts as
// empty, and an entry that does not decode is left out without a report.
std::vector<Element> ContentOf(const Element& drawing)
{
    std::vector<Element> content;
    if (!drawing.memo.drawingContent.is_array())
        return content;
    for (const auto& document : drawing.memo.drawingContent) {
        Element element;
        std::string error;
        if (ElementFromJson(document, element, error))  // checked when the project was read
            content.push_back(std::move(element));
    }
    // Stability matters: elements with equal draw indexes must stay in the order of the content.
    std::stable_sort(content.begin(), content.end(),
                     [](const Element& a, const Element& b) { return a.record.header.drwIndex < b.record.header.drwIndex; });
    return content;
}

}  // namespace

std::vector<DrawingPrimitive> DecomposeDrawing(const Element& drawing)
{
    std::vector<DrawingPrimitive> primitives;
    if (drawing.record.header.typeID != API_DrawingID)
        return primitives;
    const DrawingPlacement placement(drawing.record.drawing);
    for (const Element& element : ContentOf(drawing)) {
        const API_Elem_Head& head = element.record.header;
        switch (head.typeID) {
            case API_HatchID: AddHatch(element, placement, primitives); break;
            case API_TextID: primitives.push_back({Primitive(APIPrim_Text, element.record.text.pen, head), {}, {}, std::nullopt}); break;
            case API_PictureID: primitives.push_back({Primitive(APIPrim_Picture, 0, head), {}, {}, std::nullopt}); break;
            default: break;  // nothing this host draws into a drawing
        }
    }
    return primitives;
}

std::optional<API_Box> DrawingContentBox(const Element& drawing)
{
    if (drawing.record.header.typeID != API_DrawingID)
        return std::nullopt;
    const DrawingPlacement placement(drawing.record.drawing);
    std::optional<API_Box> box;
    // The first point makes a box of zero size; starting from a box at the origin instead would
    // wrongly draw (0, 0) into the result.
    auto extend = [&box, &placement](const API_Coord& local) {
        const API_Coord c = placement.Place(local);
        if (!box)
            box = API_Box{c.x, c.y, c.x, c.y};
        box->xMin = std::min(box->xMin, c.x);
        box->yMin = std::min(box->yMin, c.y);
        box->xMax = std::max(box->xMax, c.x);
        box->yMax = std::max(box->yMax, c.y);
    };
    for (const Element& element : ContentOf(drawing)) {
        for (std::size_t i = 1; i < element.memo.coords.size(); ++i)
            extend(element.memo.coords[i]);
        if (element.record.header.typeID == API_PictureID) {
            const API_Box& d = element.record.picture.destBox;
            // All four corners are needed because the drawing may be turned: at 45 degrees the
            // corners (0, 0) and (1, 1) of a unit square land at the same height, and a box from
            // those two alone would be flat.
            for (const API_Coord& corner : {API_Coord{d.xMin, d.yMin}, API_Coord{d.xMax, d.yMin}, API_Coord{d.xMax, d.yMax},
                                            API_Coord{d.xMin, d.yMax}})
                extend(corner);
        }
        // A text counts with its position alone; its width and height do not widen the box.
        if (element.record.header.typeID == API_TextID)
            extend(element.record.text.loc);
    }
    return box;
}

}  // namespace HostModel
