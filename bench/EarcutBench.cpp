// Triangulation time per vertex for growing polygons of several kinds; it should stay about flat
// as the vertex count grows.

#include "Src/ModelExport/Earcut.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using Ombravo::EarcutContour;
using Polygon = std::vector<EarcutContour>;

std::size_t VertexCount(const Polygon& polygon)
{
    std::size_t count = 0;
    for (const EarcutContour& contour : polygon) {
        count += contour.size();
    }
    return count;
}

// The caller builds the polygon before the loop starts, so the time measured is that of Earcut and
// of freeing its result, not of making the input.
void Triangulate(benchmark::State& state, const Polygon& polygon)
{
    std::size_t triangles = 0;
    for (auto _ : state) {
        const std::vector<std::uint32_t> result = Ombravo::Earcut(polygon);
        // The result is a flat list of indices, three to a triangle, so 30 indices count as 10
        // triangles.
        triangles = result.size() / 3;
        benchmark::DoNotOptimize(result.data());
    }
    const auto vertices = static_cast<double>(VertexCount(polygon));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(VertexCount(polygon)));
    state.counters["vertices"] = vertices;
    state.counters["triangles"] = static_cast<double>(triangles);
    // The rate flag multiplies the vertices by the iterations and divides by the time; the invert
    // flag turns that into seconds per vertex. With 1000 vertices and 100 iterations in 0.2 s, the
    // rate is 500000 per second, shown as 2 microseconds.
    state.counters["per_vertex"] = benchmark::Counter(
        vertices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The ring runs counter-clockwise and stops one step before the full turn, so the first point
// isn't repeated at the end.
EarcutContour Circle(std::size_t count, double radius)
{
    EarcutContour ring;
    ring.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return ring;
}

// A flat base with a saw of teeth on top.
EarcutContour Comb(std::size_t teeth)
{
    EarcutContour comb{{0, 0}, {2.0 * static_cast<double>(teeth), 0}};
    // Teeth are added from right to left to keep the ring counter-clockwise. Two teeth give (0,0),
    // (4,0), (4,10), (3,2), (2,10), (1,2), (0,10). The index is unsigned, so the loop has to end
    // at 1: a test for >= 0 would always hold.
    for (std::size_t i = teeth; i >= 1; --i) {
        comb.push_back({2.0 * static_cast<double>(i), 10});
        comb.push_back({2.0 * static_cast<double>(i) - 1, 2});
    }
    comb.push_back({0, 10});
    return comb;
}

EarcutContour Square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// Holes of side 2 stand 1 apart and 1 from the border. For k = 3 the outer side is 10 and the
// holes span 1 to 3, 4 to 6 and 7 to 9 each way, which makes 4 + 9 * 4 = 40 vertices.
Polygon SquareWithHoleGrid(std::size_t k)
{
    Polygon polygon{Square(0, 0, 3.0 * static_cast<double>(k) + 1)};
    for (std::size_t column = 0; column < k; ++column) {
        for (std::size_t row = 0; row < k; ++row) {
            EarcutContour hole = Square(3.0 * static_cast<double>(column) + 1,
                                        3.0 * static_cast<double>(row) + 1, 2);
            // Reading the square backwards makes the hole run clockwise, against the outer ring.
            polygon.push_back({hole.rbegin(), hole.rend()});
        }
    }
    return polygon;
}

// Evenly spread angles with random radii: simple, and concave almost everywhere.
EarcutContour RandomStar(std::size_t count)
{
    // The fixed seed gives the same star on every call, so repeated runs time the same polygon.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    EarcutContour star;
    star.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        const double r = radius(random);
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return star;
}

// A simple ring of `count` points at evenly spread angles with random radii; on a lattice, its
// points are rounded to a coarse grid (about 40 steps across), so that many lie on one line with
// their neighbours. Seeds are tried in turn until the rounded ring is simple.
bool CrossesOrTouches(const EarcutContour& ring)
{
    const auto orientation = [](const Ombravo::EarcutPoint& a, const Ombravo::EarcutPoint& b,
                                const Ombravo::EarcutPoint& c) {
        const double area = (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
        return area > 0 ? 1 : area < 0 ? -1 : 0;
    };
    // This is only a box test; it shows that p lies on the segment just when the three points are
    // already known to be in line, so each use is paired with an orientation of 0.
    const auto onSegment = [](const Ombravo::EarcutPoint& a, const Ombravo::EarcutPoint& p, const Ombravo::EarcutPoint& b) {
        return std::min(a.u, b.u) <= p.u && p.u <= std::max(a.u, b.u) && std::min(a.v, b.v) <= p.v &&
               p.v <= std::max(a.v, b.v);
    };
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % n];
        for (std::size_t j = i + 1; j < n; ++j) {
            const auto& c = ring[j];
            const auto& d = ring[(j + 1) % n];
            // The last edge ends at ring[0], where the first one starts, so that pair is adjacent
            // too.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (adjacent) {
                // Neighbouring edges meet at their shared point only: no fold back along a line.
                const auto& shared = j == i + 1 ? b : a;
                const auto& p = j == i + 1 ? a : b;
                const auto& q = j == i + 1 ? d : c;
                // With p = (0,0) and shared = (4,0), q = (2,0) folds back over the first edge and
                // is rejected, while q = (6,0) goes straight on and is allowed.
                if (orientation(p, shared, q) == 0 && (onSegment(p, q, shared) || onSegment(shared, p, q)))
                    return true;
                continue;
            }
            const int o1 = orientation(a, b, c);
            const int o2 = orientation(a, b, d);
            const int o3 = orientation(c, d, a);
            const int o4 = orientation(c, d, b);
            // A true crossing needs the ends of each edge to lie strictly on opposite sides of the
            // other.
            if (o1 * o2 < 0 && o3 * o4 < 0)
                return true;
            // What remains is contact: an end of one edge lying on the other, which covers
            // overlapping edges in line as well.
            if ((o1 == 0 && onSegment(a, c, b)) || (o2 == 0 && onSegment(a, d, b)) ||
                (o3 == 0 && onSegment(c, a, d)) || (o4 == 0 && onSegment(c, b, d)))
                return true;
        }
    }
    return false;
}

EarcutContour SimpleRing(std::size_t count, bool onLattice)
{
    // The search has no upper limit on seeds, so count must be at least 3: a shorter ring is
    // turned down for every seed.
    for (std::uint32_t seed = 1;; ++seed) {
        // Count is part of the seed, so sizes draw different radii, yet the same size always ends
        // at the same ring.
        std::mt19937 random(seed * 7919 + static_cast<std::uint32_t>(count));
        std::uniform_real_distribution<double> radius(0.3, 1.0);
        EarcutContour ring;
        for (std::size_t i = 0; i < count; ++i) {
            const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
            const double r = radius(random);
            Ombravo::EarcutPoint point{r * std::cos(angle), r * std::sin(angle)};
            if (onLattice) {
                // A grid coarse for few points, still fine enough for many to stay apart.
                const double steps = std::max(20.0, static_cast<double>(count) / 4);
                point = {std::round(point.u * steps), std::round(point.v * steps)};
                // Neighbours that round to the same grid point are merged, so the ring can hold
                // fewer than count points.
                if (!ring.empty() && ring.back().u == point.u && ring.back().v == point.v)
                    continue;
            }
            ring.push_back(point);
        }
        // The last point may have rounded onto the first, a pair the check above doesn't compare.
        while (ring.size() > 1 && ring.front().u == ring.back().u && ring.front().v == ring.back().v)
            ring.pop_back();
        if (ring.size() >= 3 && !CrossesOrTouches(ring))
            return ring;
    }
}

void BM_SimpleRing_Random(benchmark::State& state)
{
    Triangulate(state, {SimpleRing(static_cast<std::size_t>(state.range(0)), false)});
}
BENCHMARK(BM_SimpleRing_Random)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(83)->Arg(120)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SimpleRing_Lattice(benchmark::State& state)
{
    Triangulate(state, {SimpleRing(static_cast<std::size_t>(state.range(0)), true)});
}
BENCHMARK(BM_SimpleRing_Lattice)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(83)->Arg(120)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Convex(benchmark::State& state)
{
    Triangulate(state, {Circle(static_cast<std::size_t>(state.range(0)), 1000)});
}
BENCHMARK(BM_Convex)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

void BM_Comb(benchmark::State& state)
{
    Triangulate(state, {Comb(static_cast<std::size_t>(state.range(0)))});
}
// Cut with the ear rules used here, a comb is largely a fan of slivers whose boxes hold many
// valleys, so it is sized to stay within a short run.
BENCHMARK(BM_Comb)->RangeMultiplier(10)->Range(50, 50000)->Unit(benchmark::kMillisecond);

// The argument is the number of holes per side, not of vertices: 100 gives 10000 holes and 40004
// vertices.
void BM_SquareWithHoleGrid(benchmark::State& state)
{
    Triangulate(state, SquareWithHoleGrid(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_SquareWithHoleGrid)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

void BM_RandomStar(benchmark::State& state)
{
    Triangulate(state, {RandomStar(static_cast<std::size_t>(state.range(0)))});
}
BENCHMARK(BM_RandomStar)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

// ---- real-world fixtures, registered one benchmark each when the folder is there ----

Polygon ReadFixture(const std::filesystem::path& file)
{
    std::ifstream in(file);
    const nlohmann::json rings = nlohmann::json::parse(in);
    Polygon polygon;
    for (const nlohmann::json& ring : rings) {
        EarcutContour contour;
        for (const nlohmann::json& point : ring) {
            // Only the first two numbers of a point are read. A point that is no array, or is too
            // short, throws a JSON exception, which the caller takes as a sign to pass over the
            // file.
            contour.push_back({point.at(0).get<double>(), point.at(1).get<double>()});
        }
        polygon.push_back(std::move(contour));
    }
    return polygon;
}

std::filesystem::path FixtureFolder()
{
#ifdef OMBRAVO_FIXTURES_DIR
    return std::filesystem::path(OMBRAVO_FIXTURES_DIR) / "polygons";
#else
    return {};
#endif
}

bool RegisterFixtureBenchmarks()
{
    const std::filesystem::path folder = FixtureFolder();
    // With an error code, a folder that can't be examined or opened is reported here instead of
    // throwing.
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        // A stand-alone entry keeps the absence visible in the results.
        benchmark::RegisterBenchmark("BM_Fixture", [](benchmark::State& state) {
            state.SkipWithError("skipped because the fixtures folder is absent");
            for (auto _ : state) {
            }
        });
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json" && entry.path().stem() != "reference") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the benchmarks in the same order between runs.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Polygon polygon;
        try {
            polygon = ReadFixture(file);
        } catch (const nlohmann::json::exception&) {
            continue;  // not a ring list
        }
        // The polygon is captured by value because the benchmark runs later, when this loop's
        // variable is gone.
        benchmark::RegisterBenchmark(("BM_Fixture/" + file.stem().string()).c_str(),
                                     [polygon](benchmark::State& state) { Triangulate(state, polygon); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}

// Initialising this constant is what registers the fixtures, before main starts the benchmarks; it
// comes after the registrations above, so they're listed first.
const bool fixturesRegistered = RegisterFixtureBenchmarks();

}  // namespace
