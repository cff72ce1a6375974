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

void Triangulate(benchmark::State& state, const Polygon& polygon)
{
    std::size_t triangles = 0;
    for (auto _ : state) {
        const std::vector<std::uint32_t> result = Ombravo::Earcut(polygon);
        triangles = result.size() / 3;
        benchmark::DoNotOptimize(result.data());
    }
    const auto vertices = static_cast<double>(VertexCount(polygon));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(VertexCount(polygon)));
    state.counters["vertices"] = vertices;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["per_vertex"] = benchmark::Counter(
        vertices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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

Polygon SquareWithHoleGrid(std::size_t k)
{
    Polygon polygon{Square(0, 0, 3.0 * static_cast<double>(k) + 1)};
    for (std::size_t column = 0; column < k; ++column) {
        for (std::size_t row = 0; row < k; ++row) {
            EarcutContour hole = Square(3.0 * static_cast<double>(column) + 1,
                                        3.0 * static_cast<double>(row) + 1, 2);
            polygon.push_back({hole.rbegin(), hole.rend()});
        }
    }
    return polygon;
}

// Evenly spread angles with random radii: simple, and concave almost everywhere.
EarcutContour RandomStar(std::size_t count)
{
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
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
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
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Polygon polygon;
        try {
            polygon = ReadFixture(file);
        } catch (const nlohmann::json::exception&) {
            continue;  // not a ring list
        }
        benchmark::RegisterBenchmark(("BM_Fixture/" + file.stem().string()).c_str(),
                                     [polygon](benchmark::State& state) { Triangulate(state, polygon); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}

const bool fixturesRegistered = RegisterFixtureBenchmarks();

}  // namespace
