#pragma once

// A plane polygon of the kit: one closed outline of straight edges, its vertices in order (the
// last one joins the first).

#include "GSRoot/Array.hpp"
#include "Geometry/PlaneGeometry.hpp"

#include <utility>

namespace Geometry {

class CustomPolygon2D {
public:
    CustomPolygon2D() = default;
    explicit CustomPolygon2D(GS::Array<Coord> vertices) : vertices_(std::move(vertices)) {}

    void AddVertex(const Coord& vertex) { vertices_.Push(vertex); }
    USize GetVertexCount() const { return vertices_.GetSize(); }
    const GS::Array<Coord>& GetVertices() const { return vertices_; }

private:
    GS::Array<Coord> vertices_;
};

}  // namespace Geometry
