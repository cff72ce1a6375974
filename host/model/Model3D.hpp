#pragma once

// The 3D model the host builds from the project's elements for its 3D window: bodies of
// vertices, edges, signed polygon edges and polygons, each with the element it belongs to, and
// the materials (one per surface attribute).

#include "Records/Model3D.hpp"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace HostModel {

struct Project;

struct Polygon3D {
    Int32 firstPedge = 0;
    Int32 lastPedge = 0;
    Int32 status = 0;
    Int32 material = 0;
};

// Every list counts from 1: entry 0 is a placeholder.
struct Body3D {
    API_Elem_Head head{};
    std::array<double, 12> matrix{};
    std::vector<API_Coord3D> vertices;
    std::vector<std::array<Int32, 2>> edges;
    std::vector<Int32> pedges;
    std::vector<Polygon3D> polygons;
};

// The lists of one body as its entries are read: where each starts and how many entries it has
// after the placeholder, so that a read of an entry reaches them without going through the
// model. All empty while no body is at hand.
struct BodyAtHand {
    BodyAtHand() = default;
    explicit BodyAtHand(const Body3D& body);

    // Whether a list of this many entries (after the placeholder) has one at the index.
    static bool Holds(UInt32 count, Int32 index) { return static_cast<UInt32>(index) - 1u < count; }

    const Int32* pedges = nullptr;
    const Polygon3D* polygons = nullptr;
    const std::array<Int32, 2>* edges = nullptr;
    const API_Coord3D* vertices = nullptr;
    UInt32 pedgeCount = 0;
    UInt32 polygonCount = 0;
    UInt32 edgeCount = 0;
    UInt32 vertexCount = 0;
};

struct Material3D {
    API_AttributeIndex surfaceIndex = 0;
    Int16 transparency = 0;
    API_RGBColor colour{};
};

struct Model3D {
    std::vector<Body3D> bodies;
    std::vector<Material3D> materials;  // found by surface index

    const Material3D* FindMaterial(Int32 index) const;
    // Adds a body with the box round its vertices, worked out while they are at hand.
    void AddBody(Body3D body);
    // The box round a body's vertices (by its position in bodies): the one AddBody worked out,
    // or, for bodies put in otherwise, worked out the first time it is asked for and kept while
    // the model lasts, as a reader reads each body more than once.
    const API_Box3D& LocalBoxOfBody(std::size_t body) const;

private:
    mutable std::vector<std::optional<API_Box3D>> localBoxes_;
};

// Builds the model of the elements the 3D window shows: the types the 3D filter lets through,
// on layers that are not hidden.
std::shared_ptr<const Model3D> BuildModel3D(const Project& project);

// A contour without repeated neighbours (a skirt wall that meets the ground at a corner is a
// triangle); empty when fewer than three corners are left.
std::vector<Int32> WithoutRepeats(std::vector<Int32> contour);

// Collects one body: vertices and edges are shared between its faces.
class BodyBuilder {
public:
    BodyBuilder(const API_Elem_Head& head, const std::array<double, 12>& matrix);
    Int32 Vertex(const API_Coord3D& point);
    // A face: the outer contour first, then the holes, as vertex indices. The contours are
    // turned so that the face looks outward along `outward`, the holes the other way round.
    void Face(std::vector<std::vector<Int32>> contours, Int32 material, const API_Coord3D& outward);
    Body3D Finish();

private:
    Int32 Edge(Int32 from, Int32 to);
    API_Coord3D FaceNormal(const std::vector<Int32>& contour) const;
    Body3D body_;
    // Vertices by their exact coordinates (bit for bit) and edges by their two vertices, so that
    // faces share them: open-addressed tables of indices into the body's lists, 0 for a free slot.
    std::vector<Int32> vertexSlots_;
    std::vector<Int32> edgeSlots_;
};

}  // namespace HostModel
