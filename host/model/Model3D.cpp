/*
 * Builds the 3D model one body at a time and keeps a box for each body's vertices. BuildModel3D
 * picks the elements to show, has their bodies made and hands them to AddBody, which stores body
 * and box at the same position. BodyBuilder collects a single body: Vertex gives indices, Face
 * takes contours of those indices and turns them into signed edges, and Finish hands the body
 * over. Two hash tables let faces share vertices and edges. Index 0 is kept free throughout, so
 * that 0 can mark a free slot in the tables and a break between contours.
 */
#include "model/Model3D.hpp"

#include "model/ElementBodies.hpp"
#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace HostModel {

namespace {

// Spreads every input bit over the whole word, since the tables use only the low bits of a hash.
// Each step can be undone, so two different values never mix to the same result.
UInt64 Mix(UInt64 value)
{
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The mixes are nested so that the order of the coordinates counts: (1, 2, 0) and (2, 1, 0) hash
// differently. It works on the bits, as SameBits does; the two must agree, or equal points would
// be looked for in different slots.
UInt64 HashOf(const API_Coord3D& point)
{
    return Mix(std::bit_cast<UInt64>(point.x) ^ Mix(std::bit_cast<UInt64>(point.y) ^ Mix(std::bit_cast<UInt64>(point.z))));
}

// Compares bits, not numbers: 0.0 and -0.0 are different points here.
bool SameBits(const API_Coord3D& a, const API_Coord3D& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where `matches` finds its entry in an open-addressed table of indices (linear probing), or the
// free slot where it goes.
template <typename Matches>
std::size_t SlotOf(const std::vector<Int32>& slots, UInt64 hash, const Matches& matches)
{
    // The mask works only for a size that is a power of two, and an empty table has no slot to
    // look at, so GrowIfHalfFull must run before each search.
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    // Ends at the match or at the first free slot; the table is kept at most about half full, so
    // there is always a free one.
    while (slots[slot] != 0 && !matches(slots[slot]))
        slot = (slot + 1) & mask;
    return slot;
}

// Doubles a table that is half full, putting every entry where it now goes.
template <typename HashOfEntry>
void GrowIfHalfFull(std::vector<Int32>& slots, std::size_t entries, const HashOfEntry& hashOfEntry)
{
    // `entries` is the size of the list, placeholder included. A table of 64 slots therefore grows
    // when the list has 32 entries, 31 of them real.
    if (2 * (entries + 1) <= slots.size())
        return;
    // Starting at 64 and doubling keeps the size a power of two, as the masks need. A first call
    // with no table at all also ends up here.
    std::vector<Int32> grown(std::max<std::size_t>(64, 2 * slots.size()), 0);
    const std::size_t mask = grown.size() - 1;
    for (const Int32 entry : slots) {
        if (entry == 0)
            continue;
        // Entries are known to differ from one another, so the first free slot will do without
        // comparing.
        std::size_t slot = static_cast<std::size_t>(hashOfEntry(entry)) & mask;
        while (grown[slot] != 0)
            slot = (slot + 1) & mask;
        grown[slot] = entry;
    }
    slots.swap(grown);
}

// The same key for both directions: 3 to 7 and 7 to 3 both give 3 in the high half and 7 in the
// low half.
UInt64 EdgeKey(Int32 from, Int32 to)
{
    return (UInt64(UInt32(std::min(from, to))) << 32) | UInt32(std::max(from, to));
}

double Dot(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

API_Coord3D Cross(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

API_Coord3D Minus(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Entries after the placeholder of a list that counts from 1.
template <typename List>
UInt32 EntriesFromOne(const List& list)
{
    return list.empty() ? 0 : static_cast<UInt32>(list.size() - 1);
}

}  // namespace

// Keeps bare pointers into the body's lists, so it holds only while the body lives and its lists
// do not grow. They point at the placeholder, so an index counted from 1 is used as it is.
BodyAtHand::BodyAtHand(const Body3D& body)
    : pedges(body.pedges.data()),
      polygons(body.polygons.data()),
      edges(body.edges.data()),
      vertices(body.vertices.data()),
      pedgeCount(EntriesFromOne(body.pedges)),
      polygonCount(EntriesFromOne(body.polygons)),
      edgeCount(EntriesFromOne(body.edges)),
      vertexCount(EntriesFromOne(body.vertices))
{
}

const Material3D* Model3D::FindMaterial(Int32 index) const
{
    for (const Material3D& material : materials)
        if (material.surfaceIndex == index)
            return &material;
    return nullptr;
}

void Model3D::AddBody(Body3D body)
{
    // Bodies may have been put into the public list directly. The boxes are then dropped and left
    // to LocalBoxOfBody, so that the one added next lands at its body's position.
    if (localBoxes_.size() != bodies.size())
        localBoxes_.assign(bodies.size(), std::nullopt);
    // The box must be taken before the body is moved away in the next step.
    localBoxes_.push_back(LocalBoxOf(body));
    bodies.push_back(std::move(body));
}

const API_Box3D& Model3D::LocalBoxOfBody(std::size_t body) const
{
    // Only a change in the number of bodies is noticed; a body altered in place keeps the box
    // already worked out.
    if (localBoxes_.size() != bodies.size())
        localBoxes_.assign(bodies.size(), std::nullopt);
    std::optional<API_Box3D>& box = localBoxes_[body];
    if (!box.has_value())
        box = LocalBoxOf(bodies[body]);
    return *box;
}

std::vector<Int32> WithoutRepeats(std::vector<Int32> contour)
{
    // Takes out neighbours first, then the ends that meet when the contour closes: {4, 4, 7, 9, 4}
    // becomes {4, 7, 9, 4} and then {4, 7, 9}.
    contour.erase(std::unique(contour.begin(), contour.end()), contour.end());
    while (contour.size() > 1 && contour.front() == contour.back())
        contour.pop_back();
    return contour.size() >= 3 ? contour : std::vector<Int32>{};
}

BodyBuilder::BodyBuilder(const API_Elem_Head& head, const std::array<double, 12>& matrix)
{
    body_.head = head;
    body_.matrix = matrix;
    body_.vertices.push_back({0, 0, 0});
    body_.edges.push_back({0, 0});
    body_.pedges.push_back(0);
    body_.polygons.push_back({});
}

Int32 BodyBuilder::Vertex(const API_Coord3D& point)
{
    const auto& vertices = body_.vertices;
    // Growing comes before the search, because it moves entries and would make a slot found
    // earlier wrong.
    GrowIfHalfFull(vertexSlots_, vertices.size(), [&](Int32 v) { return HashOf(vertices[static_cast<std::size_t>(v)]); });
    const std::size_t slot =
        SlotOf(vertexSlots_, HashOf(point), [&](Int32 v) { return SameBits(vertices[static_cast<std::size_t>(v)], point); });
    if (vertexSlots_[slot] == 0) {
        // The size before the point is added is the index it is about to get.
        vertexSlots_[slot] = static_cast<Int32>(vertices.size());
        body_.vertices.push_back(point);
    }
    return vertexSlots_[slot];
}

// Gives the index of the edge, negative when it is stored the other way round. If one face stored
// edge 5 as {3, 7}, its neighbour running from 7 to 3 gets -5.
Int32 BodyBuilder::Edge(Int32 from, Int32 to)
{
    const auto& edges = body_.edges;
    const auto keyOf = [&](Int32 e) {
        const auto& edge = edges[static_cast<std::size_t>(e)];
        return EdgeKey(edge[0], edge[1]);
    };
    GrowIfHalfFull(edgeSlots_, edges.size(), [&](Int32 e) { return Mix(keyOf(e)); });
    const UInt64 key = EdgeKey(from, to);
    const std::size_t slot = SlotOf(edgeSlots_, Mix(key), [&](Int32 e) { return keyOf(e) == key; });
    if (edgeSlots_[slot] == 0) {
        edgeSlots_[slot] = static_cast<Int32>(edges.size());
        body_.edges.push_back({from, to});
    }
    const Int32 index = edgeSlots_[slot];
    return body_.edges[static_cast<std::size_t>(index)][0] == from ? index : -index;
}

// The Newell normal of a contour of the body's vertices.
API_Coord3D BodyBuilder::FaceNormal(const std::vector<Int32>& contour) const
{
    // Summing over all corners makes the direction right for concave contours too. The length is
    // twice the area: a unit square run anticlockwise seen from above gives (0, 0, 2).
    API_Coord3D n{0, 0, 0};
    const std::size_t count = contour.size();
    for (std::size_t i = 0; i < count; ++i) {
        const API_Coord3D& prev = body_.vertices[static_cast<std::size_t>(contour[(i + count - 1) % count])];
        const API_Coord3D& cur = body_.vertices[static_cast<std::size_t>(contour[i])];
        n.x += (prev.y - cur.y) * (prev.z + cur.z);
        n.y += (prev.z - cur.z) * (prev.x + cur.x);
        n.z += (prev.x - cur.x) * (prev.y + cur.y);
    }
    return n;
}

void BodyBuilder::Face(std::vector<std::vector<Int32>> contours, Int32 material, const API_Coord3D& outward)
{
    if (contours.empty() || contours[0].size() < 3)
        return;
    // Only the sign against `outward` counts, so that vector need not have unit length.
    const API_Coord3D normal = FaceNormal(contours[0]);
    if (Dot(normal, outward) < 0)
        std::reverse(contours[0].begin(), contours[0].end());
    for (std::size_t i = 1; i < contours.size(); ++i)
        if (Dot(FaceNormal(contours[i]), outward) > 0)
            std::reverse(contours[i].begin(), contours[i].end());

    // Concave when a corner of the outer contour turns against the face's normal.
    const API_Coord3D faceNormal = FaceNormal(contours[0]);
    Int32 status = 0;
    const auto& outer = contours[0];
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const API_Coord3D& a = body_.vertices[static_cast<std::size_t>(outer[(i + outer.size() - 1) % outer.size()])];
        const API_Coord3D& b = body_.vertices[static_cast<std::size_t>(outer[i])];
        const API_Coord3D& c = body_.vertices[static_cast<std::size_t>(outer[(i + 1) % outer.size()])];
        // The small tolerance keeps corners that are straight but for rounding from marking the
        // face concave.
        if (Dot(Cross(Minus(b, a), Minus(c, b)), faceNormal) < -1e-12)
            status |= APIPgon_Concave;
    }

    Polygon3D polygon;
    // Both ends are inclusive. In a new body, a square with a triangular hole takes entries 1 to 4
    // for the square, a 0 at 5 and 6 to 8 for the hole, so firstPedge is 1 and lastPedge 8.
    polygon.firstPedge = static_cast<Int32>(body_.pedges.size());
    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (c > 0)
            body_.pedges.push_back(0);
        const auto& contour = contours[c];
        for (std::size_t i = 0; i < contour.size(); ++i)
            body_.pedges.push_back(Edge(contour[i], contour[(i + 1) % contour.size()]));
    }
    polygon.lastPedge = static_cast<Int32>(body_.pedges.size() - 1);
    polygon.status = status;
    polygon.material = material;
    body_.polygons.push_back(polygon);
}

// Moves the body out, placeholders and all, so the builder must not be used afterwards.
Body3D BodyBuilder::Finish()
{
    return std::move(body_);
}

std::shared_ptr<const Model3D> BuildModel3D(const Project& project)
{
    auto model = std::make_shared<Model3D>();
    for (const Attribute* surface : project.attributes.OfType(API_MaterialID)) {
        const API_MaterialType& record = surface->record.material;
        model->materials.push_back({record.head.index, record.transpPc, record.surfaceRGB});
    }
    // Collected once here and passed to every element, rather than gathered again for each.
    const OpeningsByWall openingsByWall = CollectOpeningsByWall(project);
    for (const Element& element : project.elements.All()) {
        const API_Elem_Head& head = element.record.header;
        if (std::find(project.hiddenIn3D.begin(), project.hiddenIn3D.end(), head.typeID) != project.hiddenIn3D.end())
            continue;
        if (!project.view3D.storyRange.Shows(head.floorInd))
            continue;
        // An element whose layer is not found is still shown; only a layer that is found and
        // hidden leaves it out.
        const Attribute* layer = project.attributes.Find(API_LayerID, head.layer);
        if (layer != nullptr && (layer->record.header.flags & APILay_Hidden) != 0)
            continue;
        for (Body3D& body : BodiesOfElement(project, openingsByWall, element))
            model->AddBody(std::move(body));
    }
    return model;
}

}  // namespace HostModel
