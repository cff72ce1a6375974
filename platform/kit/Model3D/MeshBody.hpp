#pragma once

// A finished mesh body of the modeler: vertices, edges between two vertices with the faces on
// their two sides, and faces given as vertex loops (the outer loop, then each hole). Bodies are
// made by the host's body builder and read by anyone; they are never changed once made.

#include "GSRoot/Definitions.hpp"

#include <utility>
#include <vector>

namespace Modeler {

struct MeshVertex {
    double x;
    double y;
    double z;
};

// pgon1 and pgon2: the faces on the two sides, -1 for none (a wire edge has neither).
struct MeshEdge {
    Int32 vert1;
    Int32 vert2;
    Int32 pgon1;
    Int32 pgon2;
};

// Edge attribute bits.
inline constexpr UInt32 EdgeHidden = 0x1;
inline constexpr UInt32 EdgeSilhouetteOnly = 0x2;
inline constexpr UInt32 EdgeSharp = 0x40000;  // clear: a smooth edge

// Body status bits.
inline constexpr UInt8 BodyClosed = 0x1;

class MeshBody {
public:
    struct Face {
        std::vector<UInt32> vertices;  // the outer loop, then the holes one after the other
        std::vector<UInt32> holeStarts;  // where each hole's loop starts in vertices
    };

    MeshBody() = default;
    MeshBody(std::vector<MeshVertex> vertices, std::vector<MeshEdge> edges, std::vector<UInt32> edgeAttributes, std::vector<Face> faces,
             UInt8 status)
        : vertices_(std::move(vertices)), edges_(std::move(edges)), edgeAttributes_(std::move(edgeAttributes)), faces_(std::move(faces)),
          status_(status)
    {
        edgeAttributes_.resize(edges_.size(), EdgeSharp);
    }

    UInt32 GetVertexCount() const { return static_cast<UInt32>(vertices_.size()); }
    const MeshVertex& GetConstVertex(UInt32 index) const { return vertices_.at(index); }

    UInt32 GetEdgeCount() const { return static_cast<UInt32>(edges_.size()); }
    const MeshEdge& GetConstEdge(UInt32 index) const { return edges_.at(index); }
    UInt32 GetConstEdgeAttributes(UInt32 index) const { return edgeAttributes_.at(index); }

    UInt32 GetPolygonCount() const { return static_cast<UInt32>(faces_.size()); }
    // The face's vertex indices (outer loop first) and the start positions of its holes.
    void GetPolygonVertices(UInt32 index, std::vector<UInt32>& vertices, std::vector<UInt32>& holeStarts) const
    {
        const Face& face = faces_.at(index);
        vertices = face.vertices;
        holeStarts = face.holeStarts;
    }

    UInt8 GetStatus() const { return status_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<MeshEdge> edges_;
    std::vector<UInt32> edgeAttributes_;
    std::vector<Face> faces_;
    UInt8 status_ = 0;
};

}  // namespace Modeler
