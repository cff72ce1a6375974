#pragma once

// The host modeler's mesh bodies as an add-on reads them: vertices, edges between two vertices,
// and polygons as lists of edge indices. Every index counts from 1; a polygon's edge index 0
// separates two of its contours. A read outside the lists answers false and leaves the output
// as it was.

#include "GSRoot/Definitions.hpp"

#include <array>
#include <vector>

namespace ModelerAPI {

// Where GetVertex answers a vertex: in the body's own frame, or in the model's (the body's
// transformation applied).
enum class CoordinateSystem : Int32 { ElemLocal = 0, World = 1 };

struct Vertex {
    double x = 0;
    double y = 0;
    double z = 0;
};

class Edge {
public:
    Edge() = default;
    Edge(Int32 vertex1, Int32 vertex2) : vertex1_(vertex1), vertex2_(vertex2) {}
    Int32 GetVertexIndex1() const { return vertex1_; }
    Int32 GetVertexIndex2() const { return vertex2_; }

private:
    Int32 vertex1_ = 0;
    Int32 vertex2_ = 0;
};

class Polygon {
public:
    Polygon() = default;
    explicit Polygon(std::vector<Int32> edgeIndices) : edges_(std::move(edgeIndices)) {}
    Int32 GetEdgeCount() const { return static_cast<Int32>(edges_.size()); }
    // The position-th edge index, position from 1 to GetEdgeCount; 0 outside.
    Int32 GetEdgeIndex(Int32 position) const
    {
        return position >= 1 && position <= GetEdgeCount() ? edges_[static_cast<std::size_t>(position - 1)] : 0;
    }

private:
    std::vector<Int32> edges_;
};

class MeshBody {
public:
    // 3 x 4 row-major, as the host's 3D model keeps a body's placement; identity by default.
    using Transformation = std::array<double, 12>;

    MeshBody() = default;
    explicit MeshBody(const Transformation& transformation) : transformation_(transformation) {}

    Int32 AddVertex(const Vertex& vertex)
    {
        vertices_.push_back(vertex);
        return static_cast<Int32>(vertices_.size());
    }
    Int32 AddEdge(Int32 vertex1, Int32 vertex2)
    {
        edges_.emplace_back(vertex1, vertex2);
        return static_cast<Int32>(edges_.size());
    }
    Int32 AddPolygon(std::vector<Int32> edgeIndices)
    {
        polygons_.emplace_back(std::move(edgeIndices));
        return static_cast<Int32>(polygons_.size());
    }

    Int32 GetVertexCount() const { return static_cast<Int32>(vertices_.size()); }
    Int32 GetEdgeCount() const { return static_cast<Int32>(edges_.size()); }
    Int32 GetPolygonCount() const { return static_cast<Int32>(polygons_.size()); }

    bool GetVertex(Int32 index, Vertex& vertex, CoordinateSystem system) const
    {
        if (index < 1 || index > GetVertexCount())
            return false;
        const Vertex& v = vertices_[static_cast<std::size_t>(index - 1)];
        if (system == CoordinateSystem::ElemLocal) {
            vertex = v;
            return true;
        }
        const Transformation& m = transformation_;
        vertex = {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
                  m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
        return true;
    }
    bool GetEdge(Int32 index, Edge& edge) const
    {
        if (index < 1 || index > GetEdgeCount())
            return false;
        edge = edges_[static_cast<std::size_t>(index - 1)];
        return true;
    }
    bool GetPolygon(Int32 index, Polygon& polygon) const
    {
        if (index < 1 || index > GetPolygonCount())
            return false;
        polygon = polygons_[static_cast<std::size_t>(index - 1)];
        return true;
    }

private:
    Transformation transformation_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<Vertex> vertices_;
    std::vector<Edge> edges_;
    std::vector<Polygon> polygons_;
};

}  // namespace ModelerAPI
