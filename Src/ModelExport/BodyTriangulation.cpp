#include "Src/ModelExport/BodyTriangulation.hpp"

#include "HostOperations.hpp"
#include "Src/ModelExport/Earcut.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Ombravo {

namespace {

// (v_cur + v_prev)(u_prev - u_cur) summed round the ring: twice the signed area.
double SignedSum(const EarcutPoint* ring, std::size_t size)
{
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
    component.header.typeID = kind;
    component.header.index = index;
    return Host3DComponentGet(&component) == NoError;
}

// Takes a list out of use, keeping its memory, or back into use, emptied.
template <typename List>
void PutAside(std::vector<List>& inUse, std::vector<List>& spare)
{
    spare.push_back(std::move(inUse.back()));
    inUse.pop_back();
}

template <typename List>
List& TakeUp(std::vector<List>& inUse, std::vector<List>& spare)
{
    if (spare.empty()) {
        inUse.emplace_back();
    } else {
        inUse.push_back(std::move(spare.back()));
        spare.pop_back();
        inUse.back().clear();
    }
    return inUse.back();
}

// The body's vertex and edge of an index, read from the host the first time they are asked for.
// An index the body does not have is read each time (and fails as the host answers it).
template <typename Value, typename ReadValue>
bool KnownOrRead(std::vector<Value>& values, std::vector<std::uint8_t>& known, Int32 index, Value& value, const ReadValue& read)
{
    if (index < 1 || static_cast<std::size_t>(index) >= known.size())
        return read(value);
    const std::size_t at = static_cast<std::size_t>(index);
    if (known[at] == 0) {
        if (!read(values[at]))
            return false;
        known[at] = 1;
    }
    value = values[at];
    return true;
}

bool BodyVertex(TriangulationBuffers& buffers, const double (&matrix)[12], Int32 index, ModelPoint& point)
{
    return KnownOrRead(buffers.bodyVertices, buffers.vertexKnown, index, point,
                       [&](ModelPoint& into) { return ReadBodyVertex(matrix, index, into); });
}

bool BodyEdge(TriangulationBuffers& buffers, Int32 index, std::array<Int32, 2>& vertices)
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

void TriangulationBuffers::StartFace()
{
    while (!contours.empty())
        PutAside(contours, spareContours_);
    AddContour();
}

void TriangulationBuffers::AddContour()
{
    TakeUp(contours, spareContours_);
}

void TriangulationBuffers::DropLastContour()
{
    PutAside(contours, spareContours_);
}

void TriangulationBuffers::ClearProjected()
{
    while (!projected.empty())
        PutAside(projected, spareProjected_);
}

EarcutContour& TriangulationBuffers::AddProjected()
{
    return TakeUp(projected, spareProjected_);
}

bool ReadBodyVertex(const double (&m)[12], Int32 vertexIndex, ModelPoint& point)
{
    API_Component3D component;
    if (!ReadComponent(component, API_VertID, vertexIndex))
        return false;
    const double x = component.vert.x;
    const double y = component.vert.y;
    const double z = component.vert.z;
    point = {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7], m[8] * x + m[9] * y + m[10] * z + m[11]};
    return true;
}

std::uint8_t MaterialTransparency(MaterialTransparencyCache& cache, Int32 materialIndex)
{
    if (materialIndex < 1)
        return 0;
    if (const auto found = cache.find(materialIndex); found != cache.end())
        return found->second;
    std::uint8_t value = 0;
    API_Component3D component;
    if (ReadComponent(component, API_UmatID, materialIndex)) {
        const Int16 transparency = component.umat.transpPc;
        value = transparency < 0 ? 0 : transparency > 100 ? 100 : static_cast<std::uint8_t>(transparency);
    }
    cache[materialIndex] = value;
    return value;
}

FaceTriangulation TriangulatePolygon(const std::vector<ModelContour>& contours, std::vector<ModelPoint>& corners,
                                     TriangulationBuffers& buffers)
{
    FaceTriangulation result;
    if (contours.empty() || contours[0].size() < 3)
        return result;

    double nx = 0.0, ny = 0.0, nz = 0.0;
    const ModelContour& outer = contours[0];
    for (std::size_t i = 0, before = outer.size() - 1; i < outer.size(); before = i++) {
        const ModelPoint& cur = outer[i];
        const ModelPoint& prev = outer[before];
        nx += (prev.y - cur.y) * (prev.z + cur.z);
        ny += (prev.z - cur.z) * (prev.x + cur.x);
        nz += (prev.x - cur.x) * (prev.y + cur.y);
    }
    if (std::abs(nx) + std::abs(ny) + std::abs(nz) < 1e-18)
        return result;

    // Keep the two coordinates of the largest normal component in cyclic order, so that the
    // face keeps its winding as seen along its normal.
    auto project = [&](const ModelPoint& p) -> EarcutPoint {
        if (std::abs(nx) >= std::abs(ny) && std::abs(nx) >= std::abs(nz))
            return {p.y, p.z};
        if (std::abs(ny) >= std::abs(nz))
            return {p.z, p.x};
        return {p.x, p.y};
    };

    buffers.ClearProjected();
    std::vector<ModelPoint>& vertices = buffers.vertices;
    std::vector<EarcutPoint>& flat = buffers.flat;
    vertices.clear();
    flat.clear();
    double outerSum = 0.0;
    bool outerKept = false;
    for (const ModelContour& contour : contours) {
        if (contour.size() < 3)
            continue;
        EarcutContour& ring = buffers.AddProjected();
        ring.reserve(contour.size());
        for (const ModelPoint& p : contour) {
            ring.push_back(project(p));
            vertices.push_back(p);
        }
        flat.insert(flat.end(), ring.begin(), ring.end());
        const double sum = SignedSum(ring.data(), ring.size());
        if (!outerKept) {
            outerKept = true;
            outerSum = sum;
            result.faceArea += std::abs(sum) / 2;
        } else {
            result.faceArea -= std::abs(sum) / 2;
        }
    }

    std::vector<std::uint32_t>& indices = buffers.indices;
    if (buffers.projected.size() != 1 || !CutConvexQuad(buffers.projected[0], indices))
        Earcut(buffers.projected, indices, buffers.earcut);
    if (indices.empty())
        return result;

    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t];
        const std::uint32_t i1 = indices[t + 1];
        const std::uint32_t i2 = indices[t + 2];
        const EarcutPoint triangle[] = {flat[i0], flat[i1], flat[i2]};
        const double sum = SignedSum(triangle, 3);
        corners.push_back(vertices[i0]);
        if ((sum > 0) == (outerSum > 0)) {
            corners.push_back(vertices[i1]);
            corners.push_back(vertices[i2]);
        } else {
            corners.push_back(vertices[i2]);
            corners.push_back(vertices[i1]);
        }
        result.trianglesArea += std::abs(sum) / 2;
    }
    result.ok = true;
    return result;
}

FaceTriangulation TriangulatePolygon(const std::vector<ModelContour>& contours, std::vector<ModelPoint>& corners)
{
    TriangulationBuffers buffers;
    return TriangulatePolygon(contours, corners, buffers);
}

bool TriangulateBody(Int32 bodyIndex, ElementTriangles& triangles, ModelExportCounters& counters,
                     MaterialTransparencyCache* transparencyCache, bool glass, TriangulationBuffers& buffers)
{
    API_Component3D component;
    if (!ReadComponent(component, API_BodyID, bodyIndex))
        return false;
    double matrix[12];
    std::copy(std::begin(component.body.tranmat), std::end(component.body.tranmat), matrix);
    const Int32 polygonCount = component.body.nPgon;
    const auto startList = [](auto& list, std::vector<std::uint8_t>& known, Int32 count) {
        // A count beyond any real body's reads straight from the host instead.
        const std::size_t size = count > 0 && count < (1 << 24) ? static_cast<std::size_t>(count) + 1 : 0;
        list.resize(size);
        known.assign(size, 0);
    };
    startList(buffers.bodyVertices, buffers.vertexKnown, component.body.nVert);
    startList(buffers.bodyEdges, buffers.edgeKnown, component.body.nEdge);

    std::vector<ModelPoint>& corners = buffers.corners;
    std::vector<std::uint8_t>& bytes = buffers.bytes;
    corners.clear();
    bytes.clear();
    std::vector<ModelContour>& contours = buffers.contours;
    for (Int32 i = 1; i <= polygonCount; ++i) {
        if (!ReadComponent(component, API_PgonID, i))
            continue;
        const API_PgonType polygon = component.pgon;
        ++counters.polygons;
        const std::uint8_t transparency =
            transparencyCache != nullptr && !glass ? MaterialTransparency(*transparencyCache, polygon.iumat) : 0;
        if ((polygon.status & APIPgon_Concave) != 0)
            ++counters.polygonsConcave;

        buffers.StartFace();
        for (Int32 j = polygon.fpedg; j <= polygon.lpedg; ++j) {
            if (!ReadComponent(component, API_PedgID, j))
                continue;
            const Int32 edgeIndex = component.pedg.pedg;
            if (edgeIndex == 0) {
                if (!contours.back().empty())
                    buffers.AddContour();
                continue;
            }
            std::array<Int32, 2> edge{};
            if (!BodyEdge(buffers, std::abs(edgeIndex), edge))
                continue;
            // Each edge gives the point where it starts in the walking direction.
            const Int32 vertex = edgeIndex > 0 ? edge[0] : edge[1];
            ModelPoint point;
            if (BodyVertex(buffers, matrix, vertex, point))
                contours.back().push_back(point);
        }
        while (contours.size() >= 2 && contours.back().size() < 3)
            buffers.DropLastContour();

        const std::size_t before = corners.size();
        if (contours.size() == 1 && contours[0].size() == 3) {
            corners.insert(corners.end(), contours[0].begin(), contours[0].end());
        } else {
            if (contours.size() >= 2)
                ++counters.polygonsWithHoles;
            const FaceTriangulation face = TriangulatePolygon(contours, corners, buffers);
            if (!face.ok) {
                ++counters.triangulationFailed;
                continue;
            }
            ++counters.triangulated;
            if (std::abs(face.trianglesArea - face.faceArea) > 0.01 * face.faceArea + 1e-9)
                ++counters.areaMismatch;
        }
        bytes.insert(bytes.end(), (corners.size() - before) / 3, transparency);
    }

    const std::size_t triangleCount = corners.size() / 3;
    // An element of one body gets lists of exactly its size; further bodies grow them
    // geometrically.
    const auto makeRoom = [](auto& list, std::size_t added) {
        const std::size_t needed = list.size() + added;
        if (needed > list.capacity())
            list.reserve(list.empty() ? needed : std::max(needed, 2 * list.capacity()));
    };
    makeRoom(triangles.floats, 9 * triangleCount);
    makeRoom(triangles.transparency, triangleCount);
    const std::size_t firstFloat = triangles.floats.size();
    triangles.floats.resize(firstFloat + 9 * triangleCount);
    float* out = triangles.floats.data() + firstFloat;
    for (std::size_t c = 0; c < 3 * triangleCount; ++c) {
        const ModelPoint& p = corners[c];
        *out++ = static_cast<float>(p.x);
        *out++ = static_cast<float>(p.y);
        *out++ = static_cast<float>(p.z);
    }
    triangles.transparency.insert(triangles.transparency.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(triangleCount));
    return true;
}

bool TriangulateBody(Int32 bodyIndex, ElementTriangles& triangles, ModelExportCounters& counters,
                     MaterialTransparencyCache* transparencyCache, bool glass)
{
    TriangulationBuffers buffers;
    return TriangulateBody(bodyIndex, triangles, counters, transparencyCache, glass, buffers);
}

}  // namespace Ombravo
