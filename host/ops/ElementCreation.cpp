// Host operations that make elements: the tools' defaults, element creation from a record and
// its memo, and drawing data capture.

#include "Host.hpp"
#include "model/Dimensions.hpp"
#include "model/ElementGeometry.hpp"
#include "model/RecordFields.hpp"
#include "model/Viewpoints.hpp"
#include "ops/ElementChecks.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"
#include "ops/ParameterLists.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Why the host refuses what it was handed, and what it answers then; empty when nothing is wrong.
struct Refusal {
    std::string why;
    GSErrCode code = APIERR_BADPARS;

    Refusal() = default;
    Refusal(std::string reason, GSErrCode answer = APIERR_BADPARS) : why(std::move(reason)), code(answer) {}
    Refusal(const char* reason) : why(reason) {}
    bool empty() const { return why.empty(); }
};

bool Finite(double value)
{
    return std::isfinite(value);
}

// How far from the origin, in metres, the host places anything.
constexpr double kModelExtent = 1e8;

bool InModel(double coordinate)
{
    return std::isfinite(coordinate) && std::abs(coordinate) <= kModelExtent;
}

bool SameCoord(const API_Coord& a, const API_Coord& b)
{
    return a.x == b.x && a.y == b.y;
}

// Why a closed ring (first coordinate repeated at its end) is no outline the host can use: fewer
// than three distinct points, or, when no arc bends an edge, no area.
Refusal CheckRingShape(const API_Coord* coords, Int32 first, Int32 last, bool bent, std::size_t ring)
{
    std::vector<std::pair<double, double>> points;
    for (Int32 i = first; i < last; ++i)
        points.emplace_back(coords[i].x, coords[i].y);
    std::sort(points.begin(), points.end());
    if (std::unique(points.begin(), points.end()) - points.begin() < 3)
        return {"ring " + std::to_string(ring) + " has fewer than three distinct points", APIERR_IRREGULARPOLY};
    if (bent)
        return {};
    double twiceArea = 0.0;
    double xMin = coords[first].x, xMax = xMin, yMin = coords[first].y, yMax = yMin;
    for (Int32 i = first; i < last; ++i) {
        twiceArea += (coords[i].x - coords[first].x) * (coords[i + 1].y - coords[first].y) -
                     (coords[i + 1].x - coords[first].x) * (coords[i].y - coords[first].y);
        xMin = std::min(xMin, coords[i].x);
        xMax = std::max(xMax, coords[i].x);
        yMin = std::min(yMin, coords[i].y);
        yMax = std::max(yMax, coords[i].y);
    }
    // Points on one line leave only rounding noise, small against the ring's size.
    const double size = std::max(xMax - xMin, yMax - yMin);
    if (std::abs(twiceArea) <= 1e-12 * size * size)
        return {"ring " + std::to_string(ring) + " has no area", APIERR_IRREGULARPOLY};
    return {};
}

// Every coordinate from slot 1 within the model, every arc joining two neighbouring coordinates.
Refusal CheckCoordinatesAndArcs(const API_Coord* coords, std::size_t coordCount, const API_ElementMemo& memo, std::size_t arcCount)
{
    for (std::size_t i = 1; i <= coordCount; ++i)
        if (!InModel(coords[i].x) || !InModel(coords[i].y))
            return "coordinate " + std::to_string(i) + " is not a finite number within the model's extent";
    for (std::size_t a = 0; a < arcCount; ++a) {
        const API_PolyArc& arc = (*memo.parcs)[a];
        if (arc.begIndex < 1 || arc.endIndex != arc.begIndex + 1 || static_cast<std::size_t>(arc.endIndex) > coordCount ||
            !Finite(arc.arcAngle))
            return "arc " + std::to_string(a + 1) + " does not join two neighbouring coordinates";
    }
    return {};
}

// The memo polygon the record's counts describe: coordinates from 1, each ring closed by its
// first point again, ring ends rising to the coordinate count, arcs between coordinates.
Refusal TakePolygon(const API_Polygon& counts, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (memo.coords == nullptr || memo.pends == nullptr)
        return "the memo holds no polygon";
    if (counts.nCoords < 4 || counts.nSubPolys < 1 || counts.nArcs < 0 || counts.nSubPolys > counts.nCoords / 4)
        return "the record's polygon counts describe no closed polygon";
    const auto coordCount = static_cast<std::size_t>(counts.nCoords);
    const auto ringCount = static_cast<std::size_t>(counts.nSubPolys);
    const auto arcCount = static_cast<std::size_t>(counts.nArcs);
    if (ItemsIn(memo.coords) < coordCount + 1 || ItemsIn(memo.pends) < ringCount + 1)
        return "the memo's polygon is shorter than the record's counts";
    if (arcCount > 0 && ItemsIn(memo.parcs) < arcCount)
        return "the memo holds fewer arcs than the record counts";
    const API_Coord* coords = *memo.coords;
    const Int32* ends = *memo.pends;
    if (ends[0] != 0 || ends[ringCount] != counts.nCoords)
        return "the ring ends do not run from 0 to the coordinate count";
    for (std::size_t k = 1; k <= ringCount; ++k) {
        if (Int64(ends[k]) - Int64(ends[k - 1]) < 4 || ends[k] > counts.nCoords)
            return "ring " + std::to_string(k) + " has fewer than three points or runs past the coordinates";
        if (!SameCoord(coords[ends[k]], coords[ends[k - 1] + 1]))
            return "ring " + std::to_string(k) + " is not closed by its first point";
    }
    if (Refusal why = CheckCoordinatesAndArcs(coords, coordCount, memo, arcCount); !why.empty())
        return why;
    for (std::size_t k = 1; k <= ringCount; ++k) {
        const API_PolyArc* arcs = arcCount > 0 ? *memo.parcs : nullptr;
        const bool bent = std::any_of(arcs, arcs + arcCount, [&](const API_PolyArc& arc) {
            return arc.begIndex > ends[k - 1] && arc.begIndex < ends[k] && arc.arcAngle != 0.0;
        });
        if (Refusal why = CheckRingShape(coords, ends[k - 1] + 1, ends[k], bent, k); !why.empty())
            return why;
    }
    taken.coords.assign(coords, coords + coordCount + 1);
    taken.coords[0] = API_Coord{0, 0};
    taken.ringEnds.assign(ends, ends + ringCount + 1);
    if (arcCount > 0)
        taken.arcs.assign(*memo.parcs, *memo.parcs + arcCount);
    return {};
}

Refusal TakeMeshLevelLines(const API_MeshLevel& lines, const API_ElementMemo& memo, HostModel::ElementMemo& taken);

Refusal TakeMeshLevels(const API_MeshType& mesh, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    const auto coordCount = static_cast<std::size_t>(mesh.poly.nCoords);
    if (ItemsIn(memo.meshPolyZ) < coordCount + 1)
        return "the memo holds no level for every coordinate of the mesh";
    const double* z = *memo.meshPolyZ;
    for (std::size_t i = 1; i <= coordCount; ++i)
        if (!InModel(z[i]))
            return "the level of coordinate " + std::to_string(i) + " is not a finite number within the model's extent";
    taken.meshPolyZ.assign(z, z + coordCount + 1);
    taken.meshPolyZ[0] = 0.0;
    return TakeMeshLevelLines(mesh.levelLines, memo, taken);
}

Refusal TakeMeshLevelLines(const API_MeshLevel& lines, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (lines.nCoords == 0 && lines.nSubLines == 0)
        return {};
    if (lines.nCoords < 2 || lines.nSubLines < 1 || lines.nSubLines > lines.nCoords / 2)
        return "the record's level line counts describe no level line";
    const auto pointCount = static_cast<std::size_t>(lines.nCoords);
    const auto lineCount = static_cast<std::size_t>(lines.nSubLines);
    if (ItemsIn(memo.meshLevelCoords) < pointCount || ItemsIn(memo.meshLevelEnds) < lineCount)
        return "the memo's level lines are shorter than the record's counts";
    const API_MeshLevelCoord* points = *memo.meshLevelCoords;
    const Int32* ends = *memo.meshLevelEnds;
    Int32 previous = 0;
    for (std::size_t k = 0; k < lineCount; ++k) {
        if (Int64(ends[k]) - Int64(previous) < 2 || ends[k] > lines.nCoords)
            return "level line " + std::to_string(k + 1) + " has fewer than two points";
        previous = ends[k];
    }
    if (previous != lines.nCoords)
        return "the level line ends do not reach the level point count";
    for (std::size_t i = 0; i < pointCount; ++i)
        if (!InModel(points[i].c.x) || !InModel(points[i].c.y) || !InModel(points[i].c.z))
            return "level point " + std::to_string(i + 1) + " is not a finite point within the model's extent";
    taken.meshLevelCoords.assign(points, points + pointCount);
    taken.meshLevelEnds.assign(ends, ends + lineCount);
    return {};
}

Refusal TakeText(const API_TextType& text, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (!(text.size > 0) || !Finite(text.size) || !InModel(text.loc.x) || !InModel(text.loc.y) || !Finite(text.angle))
        return "the text's place or size is not usable";
    if (memo.textContent == nullptr)
        return "the memo holds no text";
    // Paragraphs and runs count the text in characters, or in bytes of the default character
    // code (keynote labels do): neither may reach past the text's bytes, never fewer than its
    // characters.
    const Int32 length = static_cast<Int32>(memo.textContent->ToCStr(CC_Default).size());
    taken.textContent = memo.textContent->ToU16String();
    if (!text.paragraphsInMemo)
        return {};
    const std::size_t paragraphCount = ItemsIn(memo.paragraphs);
    if (paragraphCount == 0)
        return "the record says the memo holds paragraphs, and it holds none";
    for (std::size_t i = 0; i < paragraphCount; ++i) {
        const API_ParagraphType& from = (*memo.paragraphs)[i];
        const std::string which = "paragraph " + std::to_string(i + 1);
        if (from.from < 0 || from.range < 0 || from.from > length - from.range)
            return which + " runs past the text";
        HostModel::Paragraph paragraph;
        paragraph.from = from.from;
        paragraph.range = from.range;
        paragraph.just = from.just;
        const std::size_t runCount = ItemsIn(from.run);
        if (runCount == 0)
            return which + " has no run";
        for (std::size_t r = 0; r < runCount; ++r) {
            const API_RunType& run = (*from.run)[r];
            if (run.from < 0 || run.range < 0 || run.from > length - run.range)
                return which + " has a run past the text";
            paragraph.runs.push_back(run);
        }
        if (from.tab != nullptr)
            paragraph.tabs.assign(*from.tab, *from.tab + ItemsIn(from.tab));
        if (from.eolPos != nullptr)
            paragraph.eolPositions.assign(*from.eolPos, *from.eolPos + ItemsIn(from.eolPos));
        taken.paragraphs.push_back(std::move(paragraph));
    }
    return {};
}

Refusal TakePicture(const API_PictureType& picture, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (picture.storageFormat < 1 || picture.storageFormat > 5)
        return "the picture's storage format is not one the host knows";
    const API_Box& box = picture.destBox;
    if (!InModel(box.xMin) || !InModel(box.yMin) || !InModel(box.xMax) || !InModel(box.yMax) || !Finite(picture.rotAngle))
        return "the picture's box is not usable";
    const std::size_t bytes = ItemsIn(memo.pictHdl);
    if (bytes == 0)
        return "the memo holds no picture";
    taken.picture.assign(*memo.pictHdl, bytes);
    return {};
}

// A drawing holds the content captured for it, or shows the view of the navigator item it
// names (drawn when its layout is updated, so it holds nothing yet); either may be clipped by
// a polygon of its own.
Refusal TakeDrawing(const HostModel::Project& project, const API_DrawingType& drawing, const API_ElementMemo& memo,
                    HostModel::ElementMemo& taken)
{
    if (!InModel(drawing.pos.x) || !InModel(drawing.pos.y))
        return "the drawing's place is not within the model's extent";
    if (!(drawing.ratio > 0.0) || !Finite(drawing.ratio) || !Finite(drawing.angle))
        return "the drawing's scale or angle is not usable";
    const std::size_t bytes = ItemsIn(memo.drawingData);
    if (bytes == 0) {
        const HostModel::NavigatorItem* view = project.navigator.Find(drawing.drawingGuid);
        if (view == nullptr || HostModel::IsNavigatorContainer(view->type))
            return "the memo holds no drawing data and the drawing shows no view of the navigator";
    } else {
        const auto parsed = HostModel::Json::parse(*memo.drawingData, *memo.drawingData + bytes, nullptr, false);
        std::string why;
        if (parsed.is_discarded() || !HostModel::DrawingContentFromJson(parsed, taken.drawingContent, why))
            return "the drawing data is not drawing data of this host";
    }
    const API_Polygon& clip = drawing.poly;
    if (clip.nCoords != 0 || clip.nSubPolys != 0)
        return TakePolygon(clip, memo, taken);
    return {};
}

Refusal CheckSurface(const HostModel::Project& project, const API_OverriddenAttribute& surface)
{
    if (surface.overridden && project.attributes.Find(API_MaterialID, surface.attributeIndex) == nullptr)
        return "a surface override names no surface of the project";
    return {};
}

Refusal CheckAttribute(const HostModel::Project& project, API_AttrTypeID type, API_AttributeIndex index, const char* what);

// An attribute index of the record where 0 means none: 0, or one of the project's attributes of the type.
Refusal CheckAttributeUnlessNone(const HostModel::Project& project, API_AttrTypeID type, API_AttributeIndex index, const char* what)
{
    return index == 0 ? Refusal{} : CheckAttribute(project, type, index, what);
}

// A closed polygon and, beside it, the vertex identifiers, edge trims and side surfaces the
// memo holds for its slots.
Refusal TakePolygonWithSlotData(const API_Polygon& counts, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (Refusal why = TakePolygon(counts, memo, taken); !why.empty())
        return why;
    TakePolygonSlotData(memo, static_cast<std::size_t>(counts.nCoords) + 1, taken);
    return {};
}

// A polyline: one open ring of at least two points, coordinates from slot 1 without a closing
// copy, its end the last slot; each arc joins two neighbouring points.
Refusal TakeOpenPolygon(const API_Polygon& counts, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (memo.coords == nullptr || memo.pends == nullptr)
        return "the memo holds no polygon";
    if (counts.nCoords < 2 || counts.nSubPolys != 1 || counts.nArcs < 0)
        return {"the record's counts describe no polyline of two points or more", APIERR_IRREGULARPOLY};
    const auto coordCount = static_cast<std::size_t>(counts.nCoords);
    const auto arcCount = static_cast<std::size_t>(counts.nArcs);
    if (ItemsIn(memo.coords) < coordCount + 1 || ItemsIn(memo.pends) < 2 || (arcCount > 0 && ItemsIn(memo.parcs) < arcCount))
        return "the memo's polygon is shorter than the record's counts";
    if ((*memo.pends)[0] != 0 || (*memo.pends)[1] != counts.nCoords)
        return "the polyline's end is not its last coordinate";
    const API_Coord* coords = *memo.coords;
    if (Refusal why = CheckCoordinatesAndArcs(coords, coordCount, memo, arcCount); !why.empty())
        return why;
    taken.coords.assign(coords, coords + coordCount + 1);
    taken.coords[0] = API_Coord{0, 0};
    taken.ringEnds = {0, counts.nCoords};
    if (arcCount > 0)
        taken.arcs.assign(*memo.parcs, *memo.parcs + arcCount);
    return {};
}

// A spline's control points come from entry 0 of the memo's coordinates, as many as the record
// counts (at least two); the host keeps them from slot 1, as every memo polygon.
Refusal TakeSplinePoints(const API_SplineType& spline, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (spline.nCoords < 2)
        return {"the spline has fewer than two points", APIERR_IRREGULARPOLY};
    const auto count = static_cast<std::size_t>(spline.nCoords);
    if (ItemsIn(memo.coords) < count)
        return "the memo holds fewer points than the spline counts";
    taken.coords.assign(1, API_Coord{0, 0});
    for (std::size_t i = 0; i < count; ++i) {
        const API_Coord& point = (*memo.coords)[i];
        if (!InModel(point.x) || !InModel(point.y))
            return "point " + std::to_string(i + 1) + " is not a finite number within the model's extent";
        taken.coords.push_back(point);
    }
    taken.ringEnds = {0, spline.nCoords};
    return {};
}

// A morph's body, placed by its transformation above its home story, with a surface per face.
Refusal TakeMorphBody(const API_MorphType& morph, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    for (const double entry : morph.tranmat)
        if (!InModel(entry))
            return "the morph's transformation is not finite within the model's extent";
    if (memo.morphBody == nullptr || memo.morphBody->GetVertexCount() == 0)
        return "the memo holds no morph body";
    taken.morphBody = *memo.morphBody;
    if (memo.morphMaterialMapTable != nullptr)
        taken.morphMaterials.assign(*memo.morphMaterialMapTable, *memo.morphMaterialMapTable + ItemsIn(memo.morphMaterialMapTable));
    return {};
}

// An automatic zone: the host finds the outline around the reference point; here the zone
// keeps no polygon of its own until the zones are updated.
Refusal TakeAutomaticZone(const API_ZoneType& zone, HostModel::ElementMemo&)
{
    if (!InModel(zone.pos.x) || !InModel(zone.pos.y))
        return "the zone's reference point is not within the model's extent";
    return {};
}

// A dimension chain: a usable dimension line and as many witnesses as the record counts, each
// naming an element reached from the current database; the host measures the chain from them.
Refusal TakeDimension(const HostModel::Project& project, const API_DimensionType& dimension, const API_ElementMemo& memo,
                      HostModel::ElementMemo& taken)
{
    const API_Coord& d = dimension.direction;
    if (!InModel(dimension.refC.x) || !InModel(dimension.refC.y) || !Finite(d.x) || !Finite(d.y) || (d.x == 0.0 && d.y == 0.0))
        return "the dimension line is not usable";
    if (dimension.nDimElem < 1)
        return "the dimension has no witness";
    const auto count = static_cast<std::size_t>(dimension.nDimElem);
    if (ItemsIn(memo.dimElems) < count)
        return "the memo holds fewer witnesses than the record counts";
    taken.dimensionWitnesses.assign(*memo.dimElems, *memo.dimElems + count);
    for (std::size_t i = 0; i < count; ++i)
        if (project.FindElementInCurrentDatabase(taken.dimensionWitnesses[i].base.guid) == nullptr)
            return {"witness " + std::to_string(i + 1) + " names no element the current window reaches", APIERR_BADPARS};
    HostModel::MeasureDimension(project, dimension, taken.dimensionWitnesses);
    return {};
}

// The real host places no dimension of model elements in a section, elevation or interior
// elevation window: it answers success and keeps nothing (its callers read the new dimension
// back to learn so). A dimension there must measure what that view draws.
bool IsDroppedDimension(const HostModel::Project& project, const HostModel::Element& dimension)
{
    const HostModel::Database* current = project.FindDatabase(project.currentDatabase);
    if (dimension.record.header.typeID != API_DimensionID || current == nullptr ||
        (current->type != HostModel::WindowType::Section && current->type != HostModel::WindowType::Elevation &&
         current->type != HostModel::WindowType::InteriorElevation))
        return false;
    for (const API_DimElem& witness : dimension.memo.dimensionWitnesses) {
        const HostModel::Element* measured = project.elements.Find(witness.base.guid);
        if (measured == nullptr || measured->database != current->guid)
            return true;
    }
    return false;
}

// Points of a line, count of them from a block of the kit's pointer memory: each within the
// model, no two neighbours at one place.
Refusal TakeLinePoints(const API_Coord* block, Int32 count, Int32 least, const char* what, std::vector<API_Coord>& taken)
{
    if (count < least || block == nullptr)
        return std::string("the ") + what + " has fewer than " + std::to_string(least) + " points";
    taken.assign(block, block + count);
    for (Int32 i = 0; i < count; ++i) {
        if (!InModel(block[i].x) || !InModel(block[i].y))
            return std::string("a point of the ") + what + " is not within the model's extent";
        if (i > 0 && std::hypot(block[i].x - block[i - 1].x, block[i].y - block[i - 1].y) < 1e-5)
            return std::string("two neighbouring points of the ") + what + " lie at one place";
    }
    return {};
}

// A section's main line (two points or more) and, when it honours one, its depth line of two
// points; sections and interior elevations are drawn on the floor plan only.
Refusal TakeSection(const HostModel::Project& project, const API_CutPlaneType& section, const API_ElementMemo& memo,
                    HostModel::ElementMemo& taken)
{
    if (project.CurrentElementDatabase() != APINULLGuid)
        return {"a section is drawn on the floor plan only", APIERR_REFUSEDCMD};
    if (Refusal why = TakeLinePoints(memo.sectionMainCoords, section.nMainCoords, 2, "section line", taken.sectionMainCoords);
        !why.empty())
        return why;
    if (section.nDepthCoords == 0 && !section.limitedDepth)
        return {};
    if (section.nDepthCoords != 2)
        return "the depth line of a section has two points";
    return TakeLinePoints(memo.sectionDepthCoords, section.nDepthCoords, 2, "depth line", taken.sectionDepthCoords);
}

// An interior elevation's chain of two points or more, each segment looking a positive depth;
// the host makes the segments.
Refusal TakeInteriorElevation(const HostModel::Project& project, const API_InteriorElevationType& elevation,
                              const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    if (project.CurrentElementDatabase() != APINULLGuid)
        return {"an interior elevation is drawn on the floor plan only", APIERR_REFUSEDCMD};
    if (!Finite(elevation.depth) || !(elevation.depth > 0.0))
        return "the interior elevation's depth is not a positive number";
    if (Refusal why = TakeLinePoints(memo.intElevCoords, elevation.nCoords, 2, "interior elevation", taken.intElevCoords); !why.empty())
        return why;
    // One segment record per pair of neighbouring points, for the host to fill in.
    if (memo.intElevSegments == nullptr)
        return "the memo holds no segment records of the interior elevation";
    return {};
}

// What a new element of the record's type must bring, copied into the host's containers.
Refusal TakeElement(const HostModel::Project& project, const API_Element& record, const API_ElementMemo* memo,
                    HostModel::ElementMemo& taken)
{
    const API_Elem_Head& head = record.header;
    if (project.attributes.Find(API_LayerID, head.layer) == nullptr)
        return "the layer " + std::to_string(head.layer) + " is not a layer of the project";
    if (!project.stories.empty() &&
        std::none_of(project.stories.begin(), project.stories.end(), [&](const HostModel::Story& s) { return s.index == head.floorInd; }))
        return "the story " + std::to_string(head.floorInd) + " is not a story of the project";
    API_ElementMemo none;
    ZeroFill(none);
    const API_ElementMemo& given = memo != nullptr ? *memo : none;
    switch (head.typeID) {
        case API_HatchID: {
            const API_HatchType& hatch = record.hatch;
            if (Refusal why = CheckAttributeUnlessNone(project, API_FilltypeID, hatch.fillInd, "fill"); !why.empty())
                return why;
            if (Refusal why = CheckAttributeUnlessNone(project, API_BuildingMaterialID, hatch.buildingMaterial, "building material"); !why.empty())
                return why;
            return TakePolygonWithSlotData(hatch.poly, given, taken);
        }
        case API_SlabID: {
            const API_SlabType& slab = record.slab;
            if (!(slab.thickness > 0) || !Finite(slab.thickness) || !InModel(slab.level))
                return "the slab has no usable thickness or level";
            for (const API_OverriddenAttribute* surface : {&slab.topMat, &slab.sideMat, &slab.botMat})
                if (Refusal why = CheckSurface(project, *surface); !why.empty())
                    return why;
            return TakePolygonWithSlotData(slab.poly, given, taken);
        }
        case API_MeshID: {
            const API_MeshType& mesh = record.mesh;
            if (mesh.skirt < 1 || mesh.skirt > 3 || !InModel(mesh.level) || !InModel(mesh.skirtLevel))
                return "the mesh's skirt or level is not usable";
            for (const API_OverriddenAttribute* surface : {&mesh.topMat, &mesh.sideMat, &mesh.botMat})
                if (Refusal why = CheckSurface(project, *surface); !why.empty())
                    return why;
            if (Refusal why = CheckAttributeUnlessNone(project, API_LinetypeID, mesh.ltypeInd, "line type"); !why.empty())
                return why;
            if (Refusal why = TakePolygon(mesh.poly, given, taken); !why.empty())
                return why;
            return TakeMeshLevels(mesh, given, taken);
        }
        case API_RoofID: return TakePolygon(record.roof.poly, given, taken);
        case API_MorphID: return TakeMorphBody(record.morph, given, taken);
        case API_CutPlaneID: return TakeSection(project, record.cutPlane, given, taken);
        case API_InteriorElevationID: return TakeInteriorElevation(project, record.interiorElevation, given, taken);
        case API_ZoneID:
            if (Refusal why = CheckAttributeUnlessNone(project, API_ZoneCatID, record.zone.catInd, "zone category"); !why.empty())
                return why;
            if (!record.zone.manual)
                return TakeAutomaticZone(record.zone, taken);
            return TakePolygonWithSlotData(record.zone.poly, given, taken);
        case API_LineID: return CheckAttributeUnlessNone(project, API_LinetypeID, record.line.ltypeInd, "line type");
        case API_ArcID:
        case API_CircleID: return CheckAttributeUnlessNone(project, API_LinetypeID, record.arc.ltypeInd, "line type");
        case API_PolyLineID:
            if (Refusal why = CheckAttributeUnlessNone(project, API_LinetypeID, record.polyLine.ltypeInd, "line type"); !why.empty())
                return why;
            return TakeOpenPolygon(record.polyLine.poly, given, taken);
        case API_SplineID:
            if (Refusal why = CheckAttributeUnlessNone(project, API_LinetypeID, record.spline.ltypeInd, "line type"); !why.empty())
                return why;
            return TakeSplinePoints(record.spline, given, taken);
        case API_LabelID:
            if (record.label.labelClass == API_TextLabelClass && given.textContent != nullptr)
                return TakeText(record.label.text, given, taken);
            return {};
        case API_TextID: return TakeText(record.text, given, taken);
        case API_PictureID: return TakePicture(record.picture, given, taken);
        case API_DrawingID: return TakeDrawing(project, record.drawing, given, taken);
        case API_DimensionID: return TakeDimension(project, record.dimension, given, taken);
        default: return {};
    }
}

Refusal CheckAttribute(const HostModel::Project& project, API_AttrTypeID type, API_AttributeIndex index, const char* what)
{
    if (project.attributes.Find(type, index) == nullptr)
        return {std::string("the ") + what + " " + std::to_string(index) + " is not one of the project", APIERR_NOTFOUND};
    return {};
}

bool Positive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The cross sections of a beam's or column's segments: at least one, each of a building material
// or a profile the project has, with a usable size.
template <typename Segment>
Refusal TakeSegments(const HostModel::Project& project, Segment* const* handle, API_ElemTypeID type, HostModel::ElementMemo& taken)
{
    const std::size_t count = ItemsIn(handle);
    if (count == 0)
        return "the memo holds no segment";
    for (std::size_t i = 0; i < count; ++i) {
        const API_AssemblySegmentData& data = (*handle)[i].assemblySegmentData;
        if (data.modelElemStructureType == 2) {
            if (Refusal why = CheckAttribute(project, API_ProfileID, data.profileAttr, "profile"); !why.empty())
                return why;
        } else if (data.modelElemStructureType == 0) {
            if (Refusal why = CheckAttribute(project, API_BuildingMaterialID, data.buildingMaterial, "building material"); !why.empty())
                return why;
            if (!Positive(data.nominalWidth) || !Positive(data.nominalHeight))
                return "segment " + std::to_string(i + 1) + " has no usable width and height";
        } else {
            return "segment " + std::to_string(i + 1) + " has a structure the host does not know";
        }
        API_Element part;
        ZeroFill(part);
        std::memcpy(&part, &(*handle)[i], sizeof(Segment));
        part.header.typeID = type;
        part.header.guid = APINULLGuid;
        taken.subElements.push_back(part);
    }
    return {};
}

// The part's own parameters, with the memo's values for those of the same name and type.
Refusal TakePartParameters(const HostModel::LibraryPart& part, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    taken.parameters = part.parameters;
    if (memo.params == nullptr)
        return {};
    HostModel::ParameterList given;
    if (!TakeParameters(memo.params, given))
        return "the memo's parameters are not parameters the host can take";
    for (HostModel::LibraryParameter& parameter : taken.parameters)
        for (const HostModel::LibraryParameter& value : given)
            if (value.name == parameter.name && value.type == parameter.type && value.typeModifier == parameter.typeModifier) {
                HostModel::ParameterValueList kept = std::move(parameter.valueList);
                parameter = value;
                parameter.valueList = std::move(kept);
            }
    return {};
}

// A door or window stands in a straight or trapezoid wall of the project (a polygonal wall
// takes none), placed from a door or window part, with a usable size and place along the wall.
Refusal TakeWallOpening(const HostModel::Project& project, const API_Element& record, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    const API_OpeningBaseType& opening = record.window.openingBase;
    const HostModel::Element* owner = project.elements.Find(opening.owner);
    if (owner == nullptr || owner->record.header.typeID != API_WallID)
        return "the owner is no wall of the project";
    if (owner->record.wall.type == 2)
        return "a polygonal wall takes no doors or windows";
    if (!Positive(opening.width) || !Positive(opening.height) || !InModel(opening.objLoc) || !InModel(opening.lower))
        return "the opening has no usable size or place in its wall";
    if (!HostModel::OpeningCentreOnWall(owner->record.wall, opening.objLoc))
        return "the opening's centre does not lie within its wall's length";
    const API_LibTypeID kind = record.header.typeID == API_DoorID ? APILib_DoorID : APILib_WindowID;
    const HostModel::LibraryPart* part = project.libraryParts.Find(opening.libInd);
    if (part == nullptr || part->type != kind)
        return {"the library part " + std::to_string(opening.libInd) + " is no " + (kind == APILib_DoorID ? "door" : "window") +
                    " part of the loaded libraries",
                APIERR_NOTFOUND};
    return TakePartParameters(*part, memo, taken);
}

double Dot(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool IsOrthonormalFrame(const API_Coord3D& x, const API_Coord3D& y, const API_Coord3D& z)
{
    constexpr double tolerance = 1e-9;
    for (const API_Coord3D* axis : {&x, &y, &z})
        if (std::abs(Dot(*axis, *axis) - 1.0) > tolerance)
            return false;
    return std::abs(Dot(x, y)) <= tolerance && std::abs(Dot(y, z)) <= tolerance && std::abs(Dot(z, x)) <= tolerance;
}

// An opening cuts an element of the project that can host one, with a usable frame and size.
Refusal TakeOpening(const HostModel::Project& project, const API_OpeningType& opening)
{
    const HostModel::Element* owner = project.elements.Find(opening.owner);
    if (owner == nullptr || !HostModel::CanHostOpening(owner->record.header.typeID))
        return "the owner is no element of the project that can host an opening";
    for (const API_Coord3D* point : {&opening.origin, &opening.axisX, &opening.axisY, &opening.axisZ})
        if (!InModel(point->x) || !InModel(point->y) || !InModel(point->z))
            return "the opening's frame is not within the model's extent";
    if (!Positive(opening.width) || !Positive(opening.height) || !InModel(opening.anchorAltitude) || opening.anchor < 0 || opening.anchor > 8)
        return "the opening has no usable size, anchor or altitude";
    if (!IsOrthonormalFrame(opening.axisX, opening.axisY, opening.axisZ))
        return "the opening's frame axes are not three perpendicular unit directions";
    return {};
}

// What a new wall, column, beam, stair, object or lamp must bring beside the checks every
// element gets: a usable size and place, attributes the project has, its segments, base line
// or parameters.
Refusal TakeBuildingElement(const HostModel::Project& project, const API_Element& record, const API_ElementMemo& memo,
                            HostModel::ElementMemo& taken)
{
    switch (record.header.typeID) {
        case API_WallID: {
            const API_WallType& wall = record.wall;
            if (!Positive(wall.height) || !Positive(wall.thickness))
                return "the wall has no usable height or thickness";
            if (!InModel(wall.begC.x) || !InModel(wall.begC.y) || !InModel(wall.endC.x) || !InModel(wall.endC.y) ||
                SameCoord(wall.begC, wall.endC) || !Finite(wall.bottomOffset) || !Finite(wall.offset) || !Finite(wall.angle))
                return "the wall's reference line is not usable";
            if (wall.referenceLineLocation < 0 || wall.referenceLineLocation > 5)
                return "the wall's reference line location is not one the host knows";
            switch (wall.modelElemStructureType) {
                case 0: return CheckAttribute(project, API_BuildingMaterialID, wall.buildingMaterial, "building material");
                case 1: return CheckAttribute(project, API_CompWallID, wall.composite, "composite");
                case 2: return CheckAttribute(project, API_ProfileID, wall.profileAttr, "profile");
                default: return "the wall's structure is not one the host knows";
            }
        }
        case API_ColumnID: {
            const API_ColumnType& column = record.column;
            if (!Positive(column.height) || !InModel(column.origoPos.x) || !InModel(column.origoPos.y) || !Finite(column.bottomOffset) ||
                !Finite(column.axisRotationAngle) || column.coreAnchor < 0 || column.coreAnchor > 8)
                return "the column has no usable height, place or anchor";
            return TakeSegments(project, memo.columnSegments, API_ColumnSegmentID, taken);
        }
        case API_BeamID: {
            const API_BeamType& beam = record.beam;
            if (!InModel(beam.begC.x) || !InModel(beam.begC.y) || !InModel(beam.endC.x) || !InModel(beam.endC.y) ||
                SameCoord(beam.begC, beam.endC) || !Finite(beam.level) || beam.anchorPoint < 0 || beam.anchorPoint > 8)
                return "the beam has no usable axis, level or anchor";
            return TakeSegments(project, memo.beamSegments, API_BeamSegmentID, taken);
        }
        case API_StairID: {
            const API_StairType& stair = record.stair;
            if (!Positive(stair.height) || !Positive(stair.width) || stair.riserNum < 1 || !Finite(stair.bottomOffset))
                return "the stair has no usable height, width or riser count";
            const std::size_t coordItems = ItemsIn(memo.coords);
            if (stair.baseLine.nCoords < 2 || stair.baseLine.nSubPolys != 1 || coordItems < static_cast<std::size_t>(stair.baseLine.nCoords) + 1 ||
                ItemsIn(memo.pends) < 2 || (*memo.pends)[0] != 0 || (*memo.pends)[1] != stair.baseLine.nCoords)
                return "the stair's base line is not a polyline of two points or more";
            const API_Coord* points = *memo.coords;
            for (Int32 i = 1; i <= stair.baseLine.nCoords; ++i)
                if (!InModel(points[i].x) || !InModel(points[i].y))
                    return "a point of the stair's base line is not within the model's extent";
            taken.coords.assign(points, points + stair.baseLine.nCoords + 1);
            taken.coords[0] = API_Coord{0, 0};
            taken.ringEnds = {0, stair.baseLine.nCoords};
            return {};
        }
        case API_ObjectID:
        case API_LampID: {
            const API_ObjectType& object = record.object;
            const HostModel::LibraryPart* part = project.libraryParts.Find(object.libInd);
            if (part == nullptr)
                return {"the library part " + std::to_string(object.libInd) + " is not in the loaded libraries", APIERR_NOTFOUND};
            if (!InModel(object.pos.x) || !InModel(object.pos.y) || !Finite(object.level) || !Finite(object.angle) ||
                !Finite(object.xRatio) || !Finite(object.yRatio))
                return "the object's place or size is not usable";
            if (object.ltypeInd != 0)
                if (Refusal why = CheckAttribute(project, API_LinetypeID, object.ltypeInd, "line type"); !why.empty())
                    return why;
            if (object.mat != 0)
                if (Refusal why = CheckAttribute(project, API_MaterialID, object.mat, "surface"); !why.empty())
                    return why;
            if (object.sectFill != 0)
                if (Refusal why = CheckAttribute(project, API_FilltypeID, object.sectFill, "fill"); !why.empty())
                    return why;
            return TakePartParameters(*part, memo, taken);
        }
        case API_WindowID:
        case API_DoorID: return TakeWallOpening(project, record, memo, taken);
        case API_OpeningID: return TakeOpening(project, record.opening);
        default: return {};
    }
}

// Everything the host checks in an element of the record's type, its memo's parts copied out.
Refusal TakeWholeElement(const HostModel::Project& project, const API_Element& record, const API_ElementMemo* memo,
                         HostModel::ElementMemo& taken)
{
    API_ElementMemo noMemo;
    ZeroFill(noMemo);
    Refusal refusal = TakeElement(project, record, memo, taken);
    if (refusal.empty())
        refusal = TakeBuildingElement(project, record, memo != nullptr ? *memo : noMemo, taken);
    return refusal;
}

GSErrCode LoggedRefusal(const Refusal& refusal, const char* operation, API_ElemTypeID type)
{
    if (refusal.empty())
        return NoError;
    TheHost().logs.Debug(std::string(operation) + " refused a " + HostModel::ElementTypeName(type) + ": " + refusal.why + ".");
    return refusal.code;
}

void Extend(API_Box& box, bool& empty, double x, double y)
{
    if (empty) {
        box = API_Box{x, y, x, y};
        empty = false;
        return;
    }
    box.xMin = std::min(box.xMin, x);
    box.yMin = std::min(box.yMin, y);
    box.xMax = std::max(box.xMax, x);
    box.yMax = std::max(box.yMax, y);
}

// The extent of what was drawn, in the drawing's own coordinates.
API_Box BoundsOf(const std::vector<HostModel::Element>& drawn)
{
    API_Box box{0, 0, 0, 0};
    bool empty = true;
    for (const HostModel::Element& element : drawn) {
        const API_Element& record = element.record;
        for (std::size_t i = 1; i < element.memo.coords.size(); ++i)
            Extend(box, empty, element.memo.coords[i].x, element.memo.coords[i].y);
        switch (record.header.typeID) {
            case API_PictureID:
                Extend(box, empty, record.picture.destBox.xMin, record.picture.destBox.yMin);
                Extend(box, empty, record.picture.destBox.xMax, record.picture.destBox.yMax);
                break;
            case API_TextID: Extend(box, empty, record.text.loc.x, record.text.loc.y); break;
            case API_DrawingID: Extend(box, empty, record.drawing.pos.x, record.drawing.pos.y); break;
            default: break;
        }
    }
    return box;
}

// The kind of library part a tool of the type places; none for a type without a library part.
std::optional<API_LibTypeID> LibraryKindOf(API_ElemTypeID type)
{
    switch (type) {
        case API_ObjectID: return APILib_ObjectID;
        case API_LampID: return APILib_LampID;
        case API_WindowID: return APILib_WindowID;
        case API_DoorID: return APILib_DoorID;
        default: return std::nullopt;
    }
}

}  // namespace

// The tool's settings for the type in the record's header; the memo, when asked for, gets what
// the tool's memo holds.
GSErrCode HostElementDefaultsGet(API_Token, API_Element* element, API_ElementMemo* memo)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = element->header.typeID;
    if (!HostModel::IsSupportedElementType(type))
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    HostModel::Element defaults = project.toolDefaults.Of(type);
    if (const std::optional<API_LibTypeID> kind = LibraryKindOf(type); kind.has_value() && defaults.memo.parameters.empty()) {
        // The tool places its part, or the first placeable part of its kind, with that part's parameters.
        API_AttributeIndex& libInd = type == API_ObjectID || type == API_LampID ? defaults.record.object.libInd
                                                                                : defaults.record.window.openingBase.libInd;
        const HostModel::LibraryPart* part = project.libraryParts.Find(libInd);
        for (const HostModel::LibraryPart& candidate : project.libraryParts.Parts())
            if (part == nullptr && candidate.type == *kind && candidate.isPlaceable)
                part = &candidate;
        if (part != nullptr) {
            libInd = part->index;
            defaults.memo.parameters = part->parameters;
        }
    }
    if (memo != nullptr)
        if (const GSErrCode err = HandOutMemo(defaults.memo, APIMemoMask_All, *memo); err != NoError)
            return err;
    // One roof tool serves both classes of roof: the caller names the class it asks for.
    const Int32 roofClass = element->roof.roofClass;
    *element = defaults.record;
    if (type == API_RoofID)
        element->roof.roofClass = roofClass;
    // Viewpoint markers go on the story the floor plan shows.
    if (HostModel::IsViewpointElementType(type))
        element->header.floorInd = project.currentStory;
    return NoError;
}

// The tool's settings for the record's type take the record's bytes where the mask's are 0xFF
// and, when one is given, the memo as it stands; the record gets the defaults as they are now.
GSErrCode HostElementDefaultsChange(API_Token token, API_Element* element, const API_ElementMemo* memo, const API_Element* mask)
{
    return HostElementDefaultsChangeWithSubElement(token, element, memo, mask, false, nullptr);
}

// As HostElementDefaultsChange; with hasSubElement, a door's or window's tool also takes the
// marker (the sub-element's record and memo as given; other kinds and tools are refused).
GSErrCode HostElementDefaultsChangeWithSubElement(API_Token, API_Element* element, const API_ElementMemo* memo, const API_Element* mask,
                                                  bool hasSubElement, API_SubElement* subElement)
{
    if (element == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = element->header.typeID;
    if (!HostModel::IsSupportedElementType(type) || HostModel::IsSubElementType(type))
        return APIERR_BADPARS;
    HostModel::ToolDefaults& tools = TheHost().project.toolDefaults;
    HostModel::Element defaults = tools.Of(type);
    auto* target = reinterpret_cast<unsigned char*>(&defaults.record);
    const auto* source = reinterpret_cast<const unsigned char*>(element);
    const auto* marks = reinterpret_cast<const unsigned char*>(mask);
    for (std::size_t i = 0; i < sizeof(API_Element); ++i)
        if (marks[i] == 0xFF)
            target[i] = source[i];
    defaults.record.header.typeID = type;
    defaults.record.header.guid = APINULLGuid;
    if (memo != nullptr && !TakeSettingsMemo(*memo, defaults.memo))
        return APIERR_BADPARS;
    HostModel::Element marker;
    if (hasSubElement) {
        if (subElement == nullptr || subElement->subType != APISubElement_MainMarker || (type != API_DoorID && type != API_WindowID) ||
            !HostModel::IsSupportedElementType(subElement->subElem.header.typeID) ||
            HostModel::IsSubElementType(subElement->subElem.header.typeID))
            return APIERR_BADPARS;
        marker.record = subElement->subElem;
        marker.record.header.guid = APINULLGuid;
        if (!TakeSettingsMemo(subElement->memo, marker.memo))
            return APIERR_BADPARS;
    }
    tools.Set(defaults);
    if (hasSubElement)
        tools.SetMarker(type, marker);
    *element = defaults.record;
    return NoError;
}

namespace {

// What the host refuses in a list of sub-elements handed in with an element of the type: a kind
// the type has not (only doors, windows, sections and interior elevations have a main marker),
// or one kind twice. Defaults may also be asked for a main marker without its parameters.
bool AcceptsSubElements(API_ElemTypeID type, UInt32 count, const API_SubElement* subElements, bool forDefaults = false)
{
    if (count > 0 && subElements == nullptr)
        return false;
    UInt32 mainMarkers = 0;
    for (UInt32 i = 0; i < count; ++i) {
        const bool mainMarker = subElements[i].subType == APISubElement_MainMarker ||
                                (forDefaults && subElements[i].subType == APISubElement_MainMarkerWithoutParameters);
        if (!mainMarker || !HostModel::HasMainMarker(type))
            return false;
        ++mainMarkers;
    }
    return mainMarkers <= 1;
}

GSErrCode CreateElement(API_Element* element, const API_ElementMemo* memo, std::vector<HostModel::Element> markers);

}  // namespace

// The tool's defaults with the sub-elements asked for: each gets the tool's marker, its record
// and a memo of its own.
GSErrCode HostElementDefaultsGetWithSubElements(API_Token token, API_Element* element, API_ElementMemo* memo, UInt32 count,
                                                API_SubElement* subElements)
{
    if (element == nullptr || !AcceptsSubElements(element->header.typeID, count, subElements, true))
        return APIERR_BADPARS;
    const API_ElemTypeID type = element->header.typeID;
    if (const GSErrCode err = HostElementDefaultsGet(token, element, memo); err != NoError)
        return err;
    const HostModel::ToolDefaults& tools = TheHost().project.toolDefaults;
    for (UInt32 i = 0; i < count; ++i) {
        const HostModel::Element marker = tools.DefaultMarkerOf(type);
        const UInt64 parts = subElements[i].subType == APISubElement_MainMarkerWithoutParameters ? APIMemoMask_All & ~APIMemoMask_AddPars
                                                                                                 : APIMemoMask_All;
        if (const GSErrCode err = HandOutMemo(marker.memo, parts, subElements[i].memo); err != NoError) {
            // Nothing stays handed out when one memo cannot be.
            for (UInt32 k = 0; k < i; ++k)
                ReleaseMemoHandles(subElements[k].memo);
            if (memo != nullptr)
                ReleaseMemoHandles(*memo);
            return err;
        }
        subElements[i].subElem = marker.record;
    }
    return NoError;
}

// As HostElementCreate; the new element keeps each sub-element's record and a copy of its memo.
GSErrCode HostElementCreateWithSubElements(API_Token, API_Element* element, API_ElementMemo* memo, UInt32 count,
                                           API_SubElement* subElements)
{
    if (element == nullptr || !AcceptsSubElements(element->header.typeID, count, subElements))
        return APIERR_BADPARS;
    std::vector<HostModel::Element> markers;
    for (UInt32 i = 0; i < count; ++i) {
        const API_ElemTypeID markerType = subElements[i].subElem.header.typeID;
        if (!HostModel::IsSupportedElementType(markerType) || HostModel::IsSubElementType(markerType) || HostModel::HasMainMarker(markerType))
            return APIERR_BADPARS;
        HostModel::Element marker;
        marker.record = subElements[i].subElem;
        marker.record.header.guid = APINULLGuid;
        if (!TakeSettingsMemo(subElements[i].memo, marker.memo))
            return APIERR_BADPARS;
        markers.push_back(std::move(marker));
    }
    return CreateElement(element, memo, std::move(markers));
}

GSErrCode HostElementCreate(API_Token, API_Element* element, const API_ElementMemo* memo)
{
    return CreateElement(element, memo, {});
}

namespace {

// A new element from the record and the memo, inside an undo step: the host gives it its
// identifier and keeps copies of what the memo holds; the caller keeps (and disposes) its memo.
// The element goes into the current database, or into the drawing capture while one is open.
GSErrCode CreateElement(API_Element* element, const API_ElementMemo* memo, std::vector<HostModel::Element> markers)
{
    DevHost::Host& host = TheHost();
    if (element == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;  // the model changes only inside undo steps
    if (!HostModel::IsSupportedElementType(element->header.typeID))
        return APIERR_BADPARS;
    // A drawing holds no viewpoints.
    if (host.drawingCapture.has_value() && HostModel::IsViewpointElementType(element->header.typeID))
        return APIERR_REFUSEDCMD;
    HostModel::Element created;
    created.record = *element;
    if (const GSErrCode refused =
            LoggedRefusal(TakeWholeElement(host.project, *element, memo, created.memo), "HostElementCreate", element->header.typeID);
        refused != NoError)
        return refused;
    created.memo.markers = std::move(markers);
    // A door or window stands on its wall's story.
    if (const API_ElemTypeID type = element->header.typeID; type == API_DoorID || type == API_WindowID)
        created.record.header.floorInd = host.project.elements.Find(element->window.openingBase.owner)->record.header.floorInd;
    API_Elem_Head& head = created.record.header;
    head.guid = GSGuid2APIGuid(GS::Guid::Generate());
    head.hasMemo = created.memo.HasPolygon() || created.memo.textContent.has_value() || !created.memo.picture.empty() ||
                   !created.memo.drawingContent.is_null() || !created.memo.subElements.empty() || !created.memo.dimensionWitnesses.empty() ||
                   !created.memo.markers.empty();
    head.hasMemo = head.hasMemo || created.memo.HasViewpointParts();
    *element = created.record;
    if (!host.drawingCapture.has_value() && IsDroppedDimension(host.project, created)) {
        host.logs.Debug("HostElementCreate kept no Dimension: its witnesses are not drawn in the current view.");
        return NoError;
    }
    if (host.drawingCapture.has_value())
        host.drawingCapture->push_back(std::move(created));
    else {
        created.database = host.project.CurrentElementDatabase();
        HostModel::AddViewpoints(host.project, created);
        *element = created.record;
        host.project.elements.Add(std::move(created));
        // A new element is classified as its tool's defaults are, and holds their category and
        // property values.
        const HostModel::ToolSettings& settings = host.project.toolDefaults.SettingsOf(element->header.typeID);
        for (const API_ClassificationPair& pair : settings.classifications)
            if (host.project.classifications.SystemOfItem(pair.item) != nullptr)
                host.project.classifications.SetItemOfElement(element->header.guid, pair.item);
        for (const API_ElemCategoryValue& value : settings.categoryValues)
            HostModel::SetElementCategoryValue(host.project.elementCategoryValues, element->header.guid, value);
        for (const auto& [definition, value] : settings.properties)
            if (host.project.properties.FindDefinition(definition) != nullptr)
                host.project.properties.SetElementValue(element->header.guid, definition, value);
    }
    return NoError;
}

}  // namespace

namespace {

GSErrCode Refuse(GS::UniString* errorText, GSErrCode code, const char* text)
{
    if (errorText != nullptr)
        *errorText = GS::UniString(text);
    return code;
}

// The extent of an outline with an area: three vertices or more, finite, not on one line.
bool OutlineBox(const Geometry::CustomPolygon2D& outline, API_Box& box)
{
    const GS::Array<Geometry::Coord>& vertices = outline.GetVertices();
    if (vertices.GetSize() < 3)
        return false;
    double twiceArea = 0.0;
    box = API_Box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (UIndex i = 0; i < vertices.GetSize(); ++i) {
        const Geometry::Coord& a = vertices[i];
        const Geometry::Coord& b = vertices[(i + 1) % vertices.GetSize()];
        if (!InModel(a.x) || !InModel(a.y))
            return false;
        twiceArea += a.x * b.y - b.x * a.y;
        box.xMin = std::min(box.xMin, a.x);
        box.yMin = std::min(box.yMin, a.y);
        box.xMax = std::max(box.xMax, a.x);
        box.yMax = std::max(box.yMax, a.y);
    }
    const double size = std::max(box.xMax - box.xMin, box.yMax - box.yMin);
    return std::abs(twiceArea) > 1e-12 * size * size;
}

}  // namespace

GSErrCode RefusalOfElement(const HostModel::Project& project, const API_Element& record, const HostModel::ElementMemo& memo,
                           const std::vector<const API_Element*>& parts, const char* operation)
{
    API_ElementMemo handed;
    ZeroFill(handed);
    if (const GSErrCode err = HandOutMemo(memo, parts, APIMemoMask_All, handed); err != NoError)
        return err;
    HostModel::ElementMemo taken;
    const Refusal refusal = TakeWholeElement(project, record, &handed, taken);
    ReleaseMemoHandles(handed);
    return LoggedRefusal(refusal, operation, record.header.typeID);
}

namespace {

// The frame of an opening placed in the owner: in a wall or beam the tool's frame turned with the
// owner's line (the profile along the line, upright, cut through the thickness); in a slab, roof
// or mesh a horizontal profile cut vertically through it; in any other owner the tool's frame.
void ChooseOpeningFrame(const API_Element& owner, API_OpeningType& opening)
{
    const API_Coord3D up{0, 0, 1};
    switch (owner.header.typeID) {
        case API_WallID:
        case API_BeamID: {
            const API_Coord& begin = owner.header.typeID == API_WallID ? owner.wall.begC : owner.beam.begC;
            const API_Coord& end = owner.header.typeID == API_WallID ? owner.wall.endC : owner.beam.endC;
            const double length = std::hypot(end.x - begin.x, end.y - begin.y);
            if (!(length > 0.0))
                return;
            const double dx = (end.x - begin.x) / length;
            const double dy = (end.y - begin.y) / length;
            // The tool's frame belongs to a line along +x: its x runs back along the line, its
            // depth to the line's left.
            opening.axisX = API_Coord3D{-dx, -dy, 0};
            opening.axisY = up;
            opening.axisZ = API_Coord3D{-dy, dx, 0};
            return;
        }
        case API_SlabID:
        case API_RoofID:
        case API_MeshID:
            opening.axisX = API_Coord3D{1, 0, 0};
            opening.axisY = API_Coord3D{0, 1, 0};
            opening.axisZ = up;
            return;
        default: return;
    }
}

}  // namespace

GSErrCode HostOpeningDefaultCreate(API_Token, const API_Guid* addOnGuid, GS::UniString* errorText)
{
    if (addOnGuid == nullptr || *addOnGuid == APINULLGuid)
        return Refuse(errorText, APIERR_BADPARS, "No add-on identifier was given.");
    return NoError;
}

// A new opening from the opening tool's defaults: its frame chosen from the owner, its profile
// the outline's extent, placed so that the outline's origin is at the base point (the anchor
// altitude follows for the placement modes that keep one); its home story the owner's. Like
// every new element, only inside an undo step.
GSErrCode HostOpeningPlacePolygonal(API_Token, const API_Guid* addOnGuid, const API_Guid* owner, const API_Coord3D* basePoint,
                                    const Geometry::CustomPolygon2D* outline, API_Guid* placed, GS::UniString* errorText)
{
    DevHost::Host& host = TheHost();
    if (addOnGuid == nullptr || owner == nullptr || basePoint == nullptr || outline == nullptr || placed == nullptr)
        return Refuse(errorText, APIERR_BADPARS, "A parameter of the opening placement is missing.");
    if (!host.undoStepOpen)
        return Refuse(errorText, APIERR_REFUSEDCMD, "Openings can only be placed inside an undo step.");
    const HostModel::Element* ownerElement = host.project.elements.Find(*owner);
    if (ownerElement == nullptr)
        return Refuse(errorText, APIERR_NOTFOUND, "The owner element does not exist.");
    if (!HostModel::CanHostOpening(ownerElement->record.header.typeID))
        return Refuse(errorText, APIERR_BADELEMENTTYPE, "The owner element cannot host an opening.");
    API_Box extent;
    if (!OutlineBox(*outline, extent))
        return Refuse(errorText, APIERR_IRREGULARPOLY, "The opening's outline is not a polygon with an area.");
    if (!InModel(basePoint->x) || !InModel(basePoint->y) || !InModel(basePoint->z))
        return Refuse(errorText, APIERR_BADPARS, "The base point is not within the model's extent.");

    API_Element element = host.project.toolDefaults.Of(API_OpeningID).record;
    API_OpeningType& opening = element.opening;
    opening.head.floorInd = ownerElement->record.header.floorInd;
    opening.owner = *owner;
    ChooseOpeningFrame(ownerElement->record, opening);
    opening.width = extent.xMax - extent.xMin;
    opening.height = extent.yMax - extent.yMin;
    opening.origin = API_Coord3D{basePoint->x + extent.xMin * opening.axisX.x + extent.yMin * opening.axisY.x,
                                 basePoint->y + extent.xMin * opening.axisX.y + extent.yMin * opening.axisY.y,
                                 basePoint->z + extent.xMin * opening.axisX.z + extent.yMin * opening.axisY.z};
    opening.anchorAltitude = opening.origin.z - HostModel::StoryLevel(host.project, opening.head.floorInd) +
                             HostModel::OpeningAnchorShare(opening.anchor) * opening.height * opening.axisY.z;
    if (const GSErrCode err = CreateElement(&element, nullptr, {}); err != NoError)
        return Refuse(errorText, err, "The opening could not be placed.");
    *placed = element.header.guid;
    return NoError;
}

GSErrCode HostDrawingDataCaptureBegin(API_Token)
{
    DevHost::Host& host = TheHost();
    if (host.drawingCapture.has_value())
        return APIERR_REFUSEDCMD;  // captures do not nest
    host.drawingCapture.emplace();
    return NoError;
}

// Ends the capture: the drawing data (a kit handle the caller releases) and the extent of what
// was drawn; no handle when nothing was drawn.
GSErrCode HostDrawingDataCaptureEnd(API_Token, GSHandle* drawingData, API_Box* boundingBox)
{
    DevHost::Host& host = TheHost();
    if (!host.drawingCapture.has_value())
        return APIERR_REFUSEDCMD;
    const std::vector<HostModel::Element> drawn = std::move(*host.drawingCapture);
    host.drawingCapture.reset();
    if (drawingData == nullptr || boundingBox == nullptr)
        return APIERR_BADPARS;
    *drawingData = nullptr;
    *boundingBox = API_Box{0, 0, 0, 0};
    if (drawn.empty())
        return NoError;
    HostModel::Json content = HostModel::Json::array();
    for (const HostModel::Element& element : drawn)
        content.push_back(HostModel::ElementToJson(element));
    const std::string bytes = content.dump();
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(*handle, bytes.data(), bytes.size());
    *drawingData = handle;
    *boundingBox = BoundsOf(drawn);
    return NoError;
}

bool TakeMeshHeightsAndLevels(const API_MeshType& mesh, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    return TakeMeshLevels(mesh, memo, taken).why.empty();
}

bool TakeMeshLevelLinesOnly(const API_MeshLevel& lines, const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    return TakeMeshLevelLines(lines, memo, taken).why.empty();
}

}  // namespace HostImplementation
