/*
 * Turns the polygons of a 3D body into triangles in two passes. The first walks polygons, polygon
 * edges, edges and vertices in the host and gathers each face's points, contour ends and
 * transparency in flat lists; the second projects each face to a plane, cuts it into triangles and
 * writes them as floats, nine per triangle, with one transparency per triangle. Both passes work
 * in buffers the caller can keep from body to body. A face that cannot be cut is counted and left
 * out, and does not fail the body.
 */
#include "Src/ModelExport/BodyTriangulation.hpp"

#include "HostOperations.hpp"
#include "Src/ModelExport/Earcut.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <type_traits>

namespace Ombravo {

namespace {

// (v_cur + v_prev)(u_prev - u_cur) summed round the ring: twice the signed area.
double SignedSum(const EarcutPoint* ring, std::size_t size)
{
    // Counterclockwise rings give a positive sum. For the unit square (0,0), (1,0), (1,1), (0,1)
    // only the step from (1,1) to (0,1) adds anything, (1 + 1) * (1 - 0) = 2, which is twice the
    // area of 1.
    double sum = 0.0;
    for (std::size_t i = 0, before = size - 1; i < size; before = i++) {
        const EarcutPoint& cur = ring[i];
        const EarcutPoint& prev = ring[before];
        sum += (cur.v + prev.v) * (prev.u - cur.u);
    }
    return sum;
}

// The bytes of the union a read of the kind fills: only those are cleared before the read, as
// the walk reads a component for every polygon edge.
std::size_t ComponentBytes(API_3DTypeID kind)
{
    switch (kind) {
        case API_PgonID: return sizeof(API_PgonType);
        case API_PedgID: return sizeof(API_PedgType);
        case API_EdgeID: return sizeof(API_EdgeType);
        case API_VertID: return sizeof(API_VertType);
        case API_UmatID: return sizeof(API_UmatType);
        default: return sizeof(API_Component3D);
    }
}

bool ReadComponent(API_Component3D& component, API_3DTypeID kind, Int32 index)
{
    static_assert(std::is_trivially_copyable_v<API_Component3D>);
    std::memset(static_cast<void*>(&component), 0, ComponentBytes(kind));
    // Kind and index tell the host what to read, and go in after the clearing because that wipes
    // the header too.
    component.header.typeID = kind;
    component.header.index = index;
    return Host3DComponentGet(&component) == NoError;
}

// The body's vertex and edge of an index, read from the host the first time they are asked for.
// An index the body does not have is read each time (and fails as the host answers it).
template <typename Value, typename ReadValue>
bool KnownOrRead(std::vector<Value>& values, std::vector<std::uint8_t>& known, Int32 index, Value& value, const ReadValue& read)
{
    // The lists have one slot more than the body has items, as indices start at 1. With 8 vertices
    // the size is 9: index 8 is kept, index 9 goes straight to the host. Empty lists send every
    // index there.
    if (index < 1 || static_cast<std::size_t>(index) >= known.size())
        return read(value);
    const std::size_t at = static_cast<std::size_t>(index);
    if (known[at] == 0) {
        // A failed read leaves the flag at 0, so the next request for this index asks the host
        // again.
        if (!read(values[at]))
            return false;
        known[at] = 1;
    }
    value = values[at];
    return true;
}

bool BodyVertex(BodyReadingBuffers& buffers, const double (&matrix)[12], Int32 index, ModelPoint& point)
{
    return KnownOrRead(buffers.bodyVertices, buffers.vertexKnown, index, point,
                       [&](ModelPoint& into) { return ReadBodyVertex(matrix, index, into); });
}

bool BodyEdge(BodyReadingBuffers& buffers, Int32 index, std::array<Int32, 2>& vertices)
{
    return KnownOrRead(buffers.bodyEdges, buffers.edgeKnown, index, vertices, [index](std::array<Int32, 2>& into) {
        API_Component3D component;
        if (!ReadComponent(component, API_EdgeID, index))
            return false;
        into = {component.edge.vert1, component.edge.vert2};
        return true;
    });
}

}  // namespace

bool ReadBodyVertex(const double (&m)[12], Int32 vertexIndex, ModelPoint& point)
{
    API_Component3D component;
    if (!ReadComponent(component, API_VertID, vertexIndex))
        return false;
    const double x = component.vert.x;
    const double y = component.vert.y;
    const double z = component.vert.z;
    // The matrix is three rows of four numbers; the fourth of each row (m[3], m[7], m[11]) is the
    // shift added after the other three have turned and scaled the point.
    point = {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7], m[8] * x + m[9] * y + m[10] * z + m[11]};
    return true;
}

std::optional<std::uint8_t> MaterialTransparencyCache::Find(Int32 materialIndex) const
{
    if (materialIndex >= 0 && materialIndex < kTableIndices) {
        const auto at = static_cast<std::size_t>(materialIndex);
        // An index inside the table's range may still lie beyond its present length, or in a slot
        // that was only filled in by growth; both mean not known.
        if (at < table_.size() && table_[at] != kNotRead)
            return table_[at];
        return std::nullopt;
    }
    if (const auto found = others_.find(materialIndex); found != others_.end())
        return found->second;
    return std::nullopt;
}

void MaterialTransparencyCache::Remember(Int32 materialIndex, std::uint8_t percent)
{
    if (materialIndex >= 0 && materialIndex < kTableIndices) {
        const auto at = static_cast<std::size_t>(materialIndex);
        if (at >= table_.size())
            table_.resize(std::max(at + 1, 2 * table_.size()), kNotRead);
        table_[at] = percent;
        return;
    }
    others_.insert_or_assign(materialIndex, percent);
}

std::size_t MaterialTransparencyCache::Size() const
{
    const auto read = [](std::uint8_t percent) { return percent != kNotRead; };
    // Slots that growth filled in are not counted, so the result is the number of materials
    // remembered and not the table's length.
    return static_cast<std::size_t>(std::count_if(table_.begin(), table_.end(), read)) + others_.size();
}

std::uint8_t MaterialTransparency(MaterialTransparencyCache& cache, Int32 materialIndex)
{
    // Indices below 1 count as opaque, without a host read or a cache entry.
    if (materialIndex < 1)
        return 0;
    if (const std::optional<std::uint8_t> known = cache.Find(materialIndex))
        return *known;
    std::uint8_t value = 0;
    API_Component3D component;
    if (ReadComponent(component, API_UmatID, materialIndex)) {
        const Int16 transparency = component.umat.transpPc;
        // The limits are applied before the narrowing to 8 bits, where 300 would turn into 44 and
        // -1 into 255.
        value = transparency < 0 ? 0 : transparency > 100 ? 100 : static_cast<std::uint8_t>(transparency);
    }
    // A failed read is remembered as 0 as well, so a material the host cannot give is asked for
    // just once per cache.
    cache.Remember(materialIndex, value);
    return value;
}

namespace {

// Leaves out the holes too short to enclose anything, closing up the points after them; the
// face's lists are cut to what stays.
void DropShortHoles(std::span<ModelPoint>& points, std::span<std::uint32_t>& ends)
{
    // The outer contour stays whatever its size; the caller has already checked it. With ends 4,
    // 6, 9 the hole of 2 points goes, the hole at 6 to 9 moves down to 4 to 7, and the ends become
    // 4, 7.
    std::size_t kept = 1;
    std::uint32_t written = ends[0];
    std::uint32_t first = ends[0];
    for (std::size_t ring = 1; ring < ends.size(); ++ring) {
        const std::uint32_t end = ends[ring];
        const std::uint32_t size = end - first;
        if (size >= 3) {
            // The ranges may overlap, which std::copy allows here because the target begins before
            // the source.
            if (written != first)
                std::copy(points.begin() + first, points.begin() + end, points.begin() + written);
            written += size;
            ends[kept++] = written;
        }
        first = end;
    }
    // Only the spans get shorter. The lists behind them keep their length, so the offsets of the
    // faces that follow stay valid.
    points = points.first(written);
    ends = ends.first(kept);
}

// Triangulates the face of the points and ring ends (outer contour first; the last end is the
// number of points) and hands the number of its triangles to `sink.Start`, then each triangle's
// three corners, in the face's winding, to `sink.Triangle`.
template <typename TriangleSink>
FaceTriangulation TriangulateFace(std::span<ModelPoint> points, std::span<std::uint32_t> ends,
                                  FaceTriangulationBuffers& buffers, TriangleSink& sink)
{
    FaceTriangulation result;
    if (ends.empty() || ends[0] < 3)
        return result;

    double nx = 0.0, ny = 0.0, nz = 0.0;
    const std::size_t outerSize = ends[0];
    // Each edge of the outer contour adds its share to the normal, so concave outlines and
    // slightly uneven points still give a usable direction. The normal's length is twice the
    // contour's area.
    for (std::size_t i = 0, before = outerSize - 1; i < outerSize; before = i++) {
        const ModelPoint& cur = points[i];
        const ModelPoint& prev = points[before];
        nx += (prev.y - cur.y) * (prev.z + cur.z);
        ny += (prev.z - cur.z) * (prev.x + cur.x);
        nz += (prev.x - cur.x) * (prev.y + cur.y);
    }
    // Points that coincide or lie on one line have next to no normal, hence no plane to project
    // to; the face is answered as not ok.
    if (std::abs(nx) + std::abs(ny) + std::abs(nz) < 1e-18)
        return result;

    if (ends.size() > 1)
        DropShortHoles(points, ends);

    // Keep the two coordinates of the largest normal component in cyclic order, so that the
    // face keeps its winding as seen along its normal.
    std::vector<EarcutPoint>& flatList = buffers.flat;
    // The list only grows and may hold points of an earlier, larger face at its end, so everything
    // below goes by pointCount and not by the list's size.
    if (flatList.size() < points.size())
        flatList.resize(points.size());
    EarcutPoint* flat = flatList.data();
    const std::size_t pointCount = points.size();
    // Leaving out the axis of the largest component keeps the projection from collapsing: the
    // projected area is at least 1/√3 of the true one. All areas below are measured in this
    // projection, so they can be compared with each other but are not the true areas of a tilted
    // face.
    if (std::abs(nx) >= std::abs(ny) && std::abs(nx) >= std::abs(nz)) {
        for (std::size_t i = 0; i < pointCount; ++i)
            flat[i] = {points[i].y, points[i].z};
    } else if (std::abs(ny) >= std::abs(nz)) {
        for (std::size_t i = 0; i < pointCount; ++i)
            flat[i] = {points[i].z, points[i].x};
    } else {
        for (std::size_t i = 0; i < pointCount; ++i)
            flat[i] = {points[i].x, points[i].y};
    }

    const double outerSum = SignedSum(flat, outerSize);
    result.faceArea = std::abs(outerSum) / 2;
    // Absolute values make the winding of a hole irrelevant. A 4 by 4 outline with a 1 by 1 hole
    // gives 16 - 1 = 15.
    for (std::size_t ring = 1; ring < ends.size(); ++ring)
        result.faceArea -= std::abs(SignedSum(flat + ends[ring - 1], ends[ring] - ends[ring - 1])) / 2;

    const std::span<const EarcutPoint> projected(flat, pointCount);
    std::vector<std::uint32_t>& indices = buffers.indices;
    // The quad shortcut is tried only for a single contour; faces with holes, and those it answers
    // false for, go to the general cut.
    if (ends.size() != 1 || !CutConvexQuad(projected, indices))
        Earcut(EarcutRings{projected, ends}, indices, buffers.earcut);
    if (indices.empty())
        return result;

    const std::size_t triangleCount = indices.size() / 3;
    // Start must come before the first triangle, because the float sink sets its write position
    // there. No failure is answered after this point, so a failed face leaves the sink untouched.
    sink.Start(triangleCount);
    const std::uint32_t* corner = indices.data();
    for (std::size_t t = 0; t < triangleCount; ++t, corner += 3) {
        const std::uint32_t i0 = corner[0];
        const std::uint32_t i1 = corner[1];
        const std::uint32_t i2 = corner[2];
        const EarcutPoint triangle[] = {flat[i0], flat[i1], flat[i2]};
        const double sum = SignedSum(triangle, 3);
        // A triangle that runs against the outer contour has its last two corners swapped, so the
        // written triangles follow the face's winding whatever order the cut produced.
        if ((sum > 0) == (outerSum > 0))
            sink.Triangle(points[i0], points[i1], points[i2]);
        else
            sink.Triangle(points[i0], points[i2], points[i1]);
        result.trianglesArea += std::abs(sum) / 2;
    }
    result.ok = true;
    return result;
}

// Writes a body's triangles into its element's floats through a pointer. The list is grown ahead
// of the floats written, in large steps, so that a face costs no resize of its own; Finish cuts
// it to the floats written.
class FloatTriangleSink {
public:
    // Starting at the present size makes the sink append to the floats of bodies written earlier.
    explicit FloatTriangleSink(std::vector<float>& floats) : floats_(floats), written_(floats.size()) {}

    void Start(std::size_t triangles)
    {
        const std::size_t at = written_;
        written_ += 9 * triangles;
        // With 90 floats in the list, one more triangle needs 99 and the list grows to 180, so the
        // next nine triangles fit without a resize. The write pointer is taken after this, as a
        // resize may move the storage.
        if (written_ > floats_.size())
            floats_.resize(std::max(written_, 2 * floats_.size()));
        next_ = floats_.data() + at;
    }

    void Triangle(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c)
    {
        next_[0] = static_cast<float>(a.x);
        next_[1] = static_cast<float>(a.y);
        next_[2] = static_cast<float>(a.z);
        next_[3] = static_cast<float>(b.x);
        next_[4] = static_cast<float>(b.y);
        next_[5] = static_cast<float>(b.z);
        next_[6] = static_cast<float>(c.x);
        next_[7] = static_cast<float>(c.y);
        next_[8] = static_cast<float>(c.z);
        next_ += 9;
    }

    std::size_t FloatsWritten() const { return written_; }
    // Must run after the last face: until then the list can end in unused zeros that a reader
    // would take for triangles.
    void Finish() { floats_.resize(written_); }

private:
    std::vector<float>& floats_;
    std::size_t written_;
    float* next_ = nullptr;
};

// Appends a face's triangles as corner points.
class PointTriangleSink {
public:
    explicit PointTriangleSink(std::vector<ModelPoint>& corners) : corners_(corners) {}

    void Start(std::size_t triangles) { corners_.reserve(corners_.size() + 3 * triangles); }

    void Triangle(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c)
    {
        corners_.push_back(a);
        corners_.push_back(b);
        corners_.push_back(c);
    }

private:
    std::vector<ModelPoint>& corners_;
};

}  // namespace

FaceTriangulation TriangulatePolygon(const std::vector<ModelContour>& contours, std::vector<ModelPoint>& corners,
                                     FaceTriangulationBuffers& buffers)
{
    // The contours are copied because the cut may shift points to close up dropped holes, and the
    // caller's contours are const. Ends are running totals: contours of 4 and 3 points give 4 and
    // 7.
    buffers.facePoints.clear();
    buffers.ringEnds.clear();
    for (const ModelContour& contour : contours) {
        buffers.facePoints.insert(buffers.facePoints.end(), contour.begin(), contour.end());
        buffers.ringEnds.push_back(static_cast<std::uint32_t>(buffers.facePoints.size()));
    }
    PointTriangleSink sink(corners);
    return TriangulateFace(std::span<ModelPoint>(buffers.facePoints), std::span<std::uint32_t>(buffers.ringEnds), buffers, sink);
}

FaceTriangulation TriangulatePolygon(const std::vector<ModelContour>& contours, std::vector<ModelPoint>& corners)
{
    FaceTriangulationBuffers buffers;
    return TriangulatePolygon(contours, corners, buffers);
}

bool ReadBodyFaces(Int32 bodyIndex, ElementFaces& faces, ModelExportCounters& counters,
                   MaterialTransparencyCache* transparencyCache, bool glass, BodyReadingBuffers& buffers)
{
    API_Component3D component;
    if (!ReadComponent(component, API_BodyID, bodyIndex))
        return false;
    double matrix[12];
    // The one component is reused for every read below, so the matrix and the polygon count are
    // copied out before the body's data is overwritten.
    std::copy(std::begin(component.body.tranmat), std::end(component.body.tranmat), matrix);
    const Int32 polygonCount = component.body.nPgon;
    const auto startList = [](auto& list, std::vector<std::uint8_t>& known, Int32 count) {
        // A count beyond any real body's reads straight from the host instead.
        const std::size_t size = count > 0 && count < (1 << 24) ? static_cast<std::size_t>(count) + 1 : 0;
        list.resize(size);
        // Clearing the flags is enough: values left from the previous body are not used while
        // their flag is 0.
        known.assign(size, 0);
    };
    startList(buffers.bodyVertices, buffers.vertexKnown, component.body.nVert);
    startList(buffers.bodyEdges, buffers.edgeKnown, component.body.nEdge);

    std::vector<ModelPoint>& points = faces.points;
    std::vector<std::uint32_t>& ends = faces.ringEnds;
    Int32 lastMaterial = 0;
    bool lastMaterialKnown = false;
    // Stays 0 for all faces when no cache is given or glass is set.
    std::uint8_t lastTransparency = 0;
    for (Int32 i = 1; i <= polygonCount; ++i) {
        if (!ReadComponent(component, API_PgonID, i))
            continue;
        // A copy, as the edge reads below overwrite the component while the loop still needs the
        // polygon's edge range.
        const API_PgonType polygon = component.pgon;
        ++counters.polygons;
        // The faces of a body mostly share one material: the last one's percent is kept at hand.
        if (transparencyCache != nullptr && !glass && (!lastMaterialKnown || polygon.iumat != lastMaterial)) {
            lastTransparency = MaterialTransparency(*transparencyCache, polygon.iumat);
            lastMaterial = polygon.iumat;
            lastMaterialKnown = true;
        }
        if ((polygon.status & APIPgon_Concave) != 0)
            ++counters.polygonsConcave;

        // A zero polygon edge ends a contour; one that ends nothing (at the start, or after
        // another) is passed over. Contour ends count from the face's first point.
        const std::size_t faceStart = points.size();
        const std::size_t faceEndsStart = ends.size();
        std::size_t ringStart = faceStart;
        for (Int32 j = polygon.fpedg; j <= polygon.lpedg; ++j) {
            if (!ReadComponent(component, API_PedgID, j))
                continue;
            const Int32 edgeIndex = component.pedg.pedg;
            if (edgeIndex == 0) {
                if (points.size() > ringStart) {
                    ends.push_back(static_cast<std::uint32_t>(points.size() - faceStart));
                    ringStart = points.size();
                }
                continue;
            }
            std::array<Int32, 2> edge{};
            // The sign gives the walking direction. For an edge from vertex 2 to vertex 7, a
            // positive index adds vertex 2 and a negative one vertex 7. An edge or vertex that
            // cannot be read just leaves its point out.
            if (!BodyEdge(buffers, std::abs(edgeIndex), edge))
                continue;
            // Each edge gives the point where it starts in the walking direction.
            const Int32 vertex = edgeIndex > 0 ? edge[0] : edge[1];
            ModelPoint point;
            if (BodyVertex(buffers, matrix, vertex, point))
                points.push_back(point);
        }
        // Closes the last contour even when no zero edge did. If one did, this adds an empty
        // contour: 4 points and a zero edge give ends 4, 4, and the loop below takes the second
        // away. At least one end remains, so a face without points is kept with the single end 0
        // and fails later in the cut.
        ends.push_back(static_cast<std::uint32_t>(points.size() - faceStart));
        // Contours too short to be holes at the end of the face are no contours.
        while (ends.size() - faceEndsStart >= 2 && ends.back() - ends[ends.size() - 2] < 3) {
            ends.pop_back();
            points.resize(faceStart + ends.back());
        }
        // These two ends count through the lists of the whole body, unlike the contour ends, so
        // the next face starts where this one stops.
        faces.faces.push_back(ReadFace{points.size(), ends.size(), lastTransparency});
    }
    return true;
}

void TriangulateFaces(ElementFaces& faces, ElementTriangles& triangles, ModelExportCounters& counters,
                      FaceTriangulationBuffers& buffers)
{
    FloatTriangleSink sink(triangles.floats);
    std::size_t pointsStart = 0;
    std::size_t ringEndsStart = 0;
    for (const ReadFace& face : faces.faces) {
        const std::span<ModelPoint> points(faces.points.data() + pointsStart, face.pointsEnd - pointsStart);
        const std::span<std::uint32_t> ends(faces.ringEnds.data() + ringEndsStart, face.ringEndsEnd - ringEndsStart);
        // Both starts move on before the face is cut; a failed face leaves the loop body early and
        // would otherwise shift every face after it.
        pointsStart = face.pointsEnd;
        ringEndsStart = face.ringEndsEnd;

        const std::size_t before = sink.FloatsWritten();
        // A plain triangle is written as it stands, without projection, and enters neither the
        // triangulated nor the failed count.
        if (ends.size() == 1 && points.size() == 3) {
            sink.Start(1);
            sink.Triangle(points[0], points[1], points[2]);
        } else {
            if (ends.size() >= 2)
                ++counters.polygonsWithHoles;
            const FaceTriangulation result = TriangulateFace(points, ends, buffers, sink);
            if (!result.ok) {
                ++counters.triangulationFailed;
                continue;
            }
            ++counters.triangulated;
            // The allowed difference is one percent of the face plus a tiny fixed amount for very
            // small faces: an area of 2 may be off by about 0.02. A mismatch is only counted; the
            // triangles stay.
            if (std::abs(result.trianglesArea - result.faceArea) > 0.01 * result.faceArea + 1e-9)
                ++counters.areaMismatch;
        }
        // Nine floats make a triangle, so a face that wrote 18 adds its percent twice and the two
        // lists stay in step.
        triangles.transparency.insert(triangles.transparency.end(), (sink.FloatsWritten() - before) / 9, face.transparency);
    }
    sink.Finish();
}

bool TriangulateBody(Int32 bodyIndex, ElementTriangles& triangles, ModelExportCounters& counters,
                     MaterialTransparencyCache* transparencyCache, bool glass, TriangulationBuffers& buffers)
{
    // The reading appends to these lists, so faces left from the previous body would be written
    // again. When the reading fails, triangles is left unchanged.
    buffers.bodyFaces.Clear();
    if (!ReadBodyFaces(bodyIndex, buffers.bodyFaces, counters, transparencyCache, glass, buffers))
        return false;
    TriangulateFaces(buffers.bodyFaces, triangles, counters, buffers);
    return true;
}

bool TriangulateBody(Int32 bodyIndex, ElementTriangles& triangles, ModelExportCounters& counters,
                     MaterialTransparencyCache* transparencyCache, bool glass)
{
    // These buffers last for one call; a caller with many bodies saves allocations by passing its
    // own to the other overload.
    TriangulationBuffers buffers;
    return TriangulateBody(bodyIndex, triangles, counters, transparencyCache, glass, buffers);
}

}  // namespace Ombravo
