// "ExportModel" of a project of many elements: the whole command against the host's building
// of its 3D model alone, and the memory the export takes beyond the model.

#include "Host.hpp"
#include "model/Model3D.hpp"
#include "server/JsonInterface.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A town of `blocks` buildings on a grid: per building four walls with a window each and an
// L-shaped slab with a hole, so about five elements and a hundred faces a building.
HostModel::Project Town(int blocks)
{
    HostModel::Project project = HostModel::SampleProject();
    project.elements.Clear();
    project.hiddenIn3D.clear();
    const int side = static_cast<int>(std::ceil(std::sqrt(blocks)));
    for (int b = 0; b < blocks; ++b) {
        const double x0 = (b % side) * 20.0;
        const double y0 = (b / side) * 20.0;
        const API_Coord corners[] = {{x0, y0}, {x0 + 12, y0}, {x0 + 12, y0 + 8}, {x0, y0 + 8}};
        for (int w = 0; w < 4; ++w) {
            HostModel::Element wall;
            ZeroFill(wall.record);
            wall.record.header.typeID = API_WallID;
            wall.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
            wall.record.header.layer = 2;
            wall.record.wall.begC = corners[w];
            wall.record.wall.endC = corners[(w + 1) % 4];
            wall.record.wall.thickness = 0.3;
            wall.record.wall.height = 3.0;
            const API_Guid wallGuid = wall.record.header.guid;
            project.elements.Add(std::move(wall));
            HostModel::Element window;
            ZeroFill(window.record);
            window.record.header.typeID = API_WindowID;
            window.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
            window.record.header.layer = 6;
            auto& opening = window.record.window.openingBase;
            opening.owner = wallGuid;
            opening.objLoc = 3.0;
            opening.width = 1.5;
            opening.height = 1.2;
            opening.lower = 0.9;
            project.elements.Add(std::move(window));
        }
        HostModel::Element slab;
        ZeroFill(slab.record);
        slab.record.header.typeID = API_SlabID;
        slab.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        slab.record.header.layer = 4;
        slab.record.slab.thickness = 0.25;
        slab.memo.coords = {{0, 0},           {x0, y0},         {x0 + 12, y0},     {x0 + 12, y0 + 4}, {x0 + 6, y0 + 4},
                            {x0 + 6, y0 + 8}, {x0, y0 + 8},     {x0, y0},          {x0 + 1, y0 + 1},  {x0 + 1, y0 + 2},
                            {x0 + 2, y0 + 2}, {x0 + 2, y0 + 1}, {x0 + 1, y0 + 1}};
        slab.memo.ringEnds = {0, 7, 12};
        project.elements.Add(std::move(slab));
    }
    return project;
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_HostBuildsItsModel(benchmark::State& state)
{
    const HostModel::Project project = Town(static_cast<int>(state.range(0)));
    std::size_t bodies = 0;
    const long before = PeakKilobytes();
    for (auto _ : state)
        bodies = HostModel::BuildModel3D(project)->bodies.size();
    state.counters["modelMB"] = static_cast<double>(PeakKilobytes() - before) / 1024.0;
    state.counters["elements"] = static_cast<double>(project.elements.Size());
    state.counters["bodies"] = static_cast<double>(bodies);
}

void BM_ExportModel(benchmark::State& state)
{
    DevHost::Host host{DevHost::HostOptions{}};
    std::string error;
    if (!host.LoadAddOn(OMBRAVO_ADDON_PATH, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.ReplaceProject(Town(static_cast<int>(state.range(0))));
    const std::string path = "/tmp/ombravo-bench-model.bin";
    const nlohmann::ordered_json parameters = {{"path", path}, {"transparency", true}};
    const long before = PeakKilobytes();
    nlohmann::ordered_json answer;
    for (auto _ : state)
        answer = DevHost::ExecuteAddOnCommand(host, "Ombravo", "ExportModel", parameters);
    const auto& response = answer["result"]["addOnCommandResponse"];
    if (!response.value("success", false)) {
        state.SkipWithError(answer.dump().c_str());
        return;
    }
    state.counters["elements"] = response["elements"].get<double>();
    state.counters["triangles"] = response["triangles"].get<double>();
    state.counters["fileMB"] = response["bytes"].get<double>() / 1e6;
    state.counters["peakGrowthMB"] = static_cast<double>(PeakKilobytes() - before) / 1024.0;
    std::remove(path.c_str());
}

// 1112 buildings make 10^4 elements.
BENCHMARK(BM_ExportModel)->Arg(1112)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HostBuildsItsModel)->Arg(1112)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
