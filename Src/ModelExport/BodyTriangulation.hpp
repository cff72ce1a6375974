#pragma once

// Turns the bodies of the host's 3D model into triangles: each face rebuilt from the host's
// polygon edges as an outer contour and holes, triangulated in the plane where it is largest,
// its winding kept, and counted.

#include "Src/ModelExport/Earcut.hpp"
#include "Src/ModelExport/ModelFile.hpp"

#include "Records/Model3D.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Ombravo {

struct ModelPoint {
    double x;
    double y;
    double z;
};

using ModelContour = std::vector<ModelPoint>;

// What happened to the faces of one export; answered under these names.
struct ModelExportCounters {
    Int32 polygons = 0;
    Int32 polygonsWithHoles = 0;
    Int32 polygonsConcave = 0;
    Int32 triangulated = 0;
    Int32 triangulationFailed = 0;
    Int32 areaMismatch = 0;

    ModelExportCounters& operator+=(const ModelExportCounters& other)
    {
        polygons += other.polygons;
        polygonsWithHoles += other.polygonsWithHoles;
        polygonsConcave += other.polygonsConcave;
        triangulated += other.triangulated;
        triangulationFailed += other.triangulationFailed;
        areaMismatch += other.areaMismatch;
        return *this;
    }
};

// Transparency percent per material index, read from the host once per export. The host's
// material indices are small and dense, so they are looked up in a flat table; any other index
// (negative or very large) in a map.
class MaterialTransparencyCache {
public:
    // The percent remembered for the index, or none.
    std::optional<std::uint8_t> Find(Int32 materialIndex) const;
    void Remember(Int32 materialIndex, std::uint8_t percent);
    // How many indices are remembered.
    std::size_t Size() const;

private:
    static constexpr Int32 kTableIndices = 1 << 16;
    static constexpr std::uint8_t kNotRead = 0xFF;  // above any percent

    std::vector<std::uint8_t> table_;  // by index, kNotRead until remembered
    std::map<Int32, std::uint8_t> others_;
};

// Both areas are measured in the plane the face was projected to.
struct FaceTriangulation {
    bool ok = false;
    double faceArea = 0.0;
    double trianglesArea = 0.0;
};

// One face of an element as read from the host: where its points and its rings' ends stop in
// the element's lists, and the transparency its triangles get.
struct ReadFace {
    std::size_t pointsEnd = 0;
    std::size_t ringEndsEnd = 0;
    std::uint8_t transparency = 0;
};

// The faces of an element's bodies as the reading stage leaves them for the triangulating stage,
// one after the other in model order: each face's points in model coordinates (the body matrix
// applied), its contours one after the other, the outer one first, and where each contour ends,
// counted from the face's first point. Cleared and filled again element after element, so that
// its lists are allocated a handful of times per export.
struct ElementFaces {
    std::vector<ModelPoint> points;
    std::vector<std::uint32_t> ringEnds;
    std::vector<ReadFace> faces;

    void Clear()
    {
        points.clear();
        ringEnds.clear();
        faces.clear();
    }
};

// What the reading stage keeps from body to body: one body's vertices (in model coordinates) and
// edges as far as they were read. Faces share them, so each is read from the host once per body
// (a read that failed is tried again when the next face asks). Index 0 is never used.
struct BodyReadingBuffers {
    std::vector<ModelPoint> bodyVertices;
    std::vector<std::uint8_t> vertexKnown;
    std::vector<std::array<Int32, 2>> bodyEdges;
    std::vector<std::uint8_t> edgeKnown;
};

// The scratch lists of the triangulating stage, kept from face to face and element to element.
// Nothing of one face reaches the next.
struct FaceTriangulationBuffers {
    // A face given as contours: its points one after the other, the outer contour first, and
    // where each contour ends in facePoints.
    std::vector<ModelPoint> facePoints;
    std::vector<std::uint32_t> ringEnds;

    // The face's points projected to the plane it is triangulated in (as many as it has; the list
    // may be longer), and the triangles the triangulator answers as vertex numbers.
    std::vector<EarcutPoint> flat;
    std::vector<std::uint32_t> indices;
    EarcutWorkspace earcut;
};

// Both stages' lists, for a caller that reads and triangulates body after body on one thread.
struct TriangulationBuffers : BodyReadingBuffers, FaceTriangulationBuffers {
    ElementFaces bodyFaces;
};

// The reading stage: appends the faces of one body to the element's faces, reading its polygons,
// polygon edges, edges, vertices and (with a cache, unless glass) materials from the host, and
// counts the faces read and those the host marks concave. False only when the body itself cannot
// be read; then nothing is counted or added.
bool ReadBodyFaces(Int32 bodyIndex, ElementFaces& faces, ModelExportCounters& counters,
                   MaterialTransparencyCache* transparencyCache, bool glass, BodyReadingBuffers& buffers);

// The triangulating stage, without a call to the host: appends the triangles of the faces to the
// element's lists and counts the faces with holes, triangulated, failed and with an area that
// does not match. The faces' points may be left rearranged.
void TriangulateFaces(ElementFaces& faces, ElementTriangles& triangles, ModelExportCounters& counters,
                      FaceTriangulationBuffers& buffers);

// Appends the triangles of one body to its element's lists: the two stages one after the other.
// False only when the body itself cannot be read; then nothing is counted or added.
bool TriangulateBody(Int32 bodyIndex, ElementTriangles& triangles, ModelExportCounters& counters,
                     MaterialTransparencyCache* transparencyCache, bool glass, TriangulationBuffers& buffers);
bool TriangulateBody(Int32 bodyIndex, ElementTriangles& triangles, ModelExportCounters& counters,
                     MaterialTransparencyCache* transparencyCache, bool glass);

// Triangulates one face (outer contour first) and appends three corners per triangle.
FaceTriangulation TriangulatePolygon(const std::vector<ModelContour>& contours, std::vector<ModelPoint>& corners,
                                     FaceTriangulationBuffers& buffers);
FaceTriangulation TriangulatePolygon(const std::vector<ModelContour>& contours, std::vector<ModelPoint>& corners);

bool ReadBodyVertex(const double (&matrix)[12], Int32 vertexIndex, ModelPoint& point);

std::uint8_t MaterialTransparency(MaterialTransparencyCache& cache, Int32 materialIndex);

}  // namespace Ombravo
