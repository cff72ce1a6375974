// "ExportModel" of a town of 10^3, 10^4 and 10^5 elements: the whole command beside the host's
// building of its 3D model alone, and the memory the export takes beyond that model.
//
// Per size it reports (medians of repeated runs):
//   modelMs       the host building its 3D model of the project alone
//   exportMs      the whole command (it has the host build that model first)
//   addOnMs       exportMs - modelMs: what the add-on and its calls into the host cost
//   addOnPerModel addOnMs / modelMs
//   addOnCpuPerModel  the same in processor time, steadier on a busy machine
//   addOnLeastPerModel  the same of the least times of the runs
//   usPerElement  exportMs per element, to see that the export stays linear
//   fileMB        the model file written
//   modelMB       the peak memory growth of the host building its model alone
//   exportPeakMB  the peak memory growth of the first export after the project was loaded
//   addOnPeakMB   exportPeakMB - modelMB, and addOnPeakPerFile = addOnPeakMB / fileMB
//
// The town's GUIDs come from a fixed seed, so that every run exports the same project. With
// OMBRAVO_BENCH_KEEP naming a folder, the model files of the sample project and of each town,
// with transparency and without, are kept there, to compare the files two builds write.

#include "Host.hpp"
#include "model/Model3D.hpp"
#include "server/JsonInterface.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Identifiers of version 4, as the kit makes them, from a generator of its own.
API_Guid NextGuid(std::mt19937_64& engine)
{
    GS::Guid guid;
    const std::uint64_t a = engine();
    const std::uint64_t b = engine();
    guid.data1 = static_cast<UInt32>(a >> 32);
    guid.data2 = static_cast<UInt16>(a >> 16);
    guid.data3 = static_cast<UInt16>((a & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = static_cast<UInt8>(b >> (8 * i));
    guid.data4[0] = static_cast<UInt8>((guid.data4[0] & 0x3F) | 0x80);
    return GSGuid2APIGuid(guid);
}

// A town of `blocks` buildings on a grid: per building four walls with a window each and an
// L-shaped slab with a hole, so nine elements and about a hundred faces a building.
HostModel::Project Town(int blocks)
{
    HostModel::Project project = HostModel::SampleProject();
    project.elements.Clear();
    project.hiddenIn3D.clear();
    std::mt19937_64 engine{static_cast<std::uint64_t>(blocks)};
    const int side = static_cast<int>(std::ceil(std::sqrt(blocks)));
    for (int b = 0; b < blocks; ++b) {
        const double x0 = (b % side) * 20.0;
        const double y0 = (b / side) * 20.0;
        const API_Coord corners[] = {{x0, y0}, {x0 + 12, y0}, {x0 + 12, y0 + 8}, {x0, y0 + 8}};
        for (int w = 0; w < 4; ++w) {
            HostModel::Element wall;
            ZeroFill(wall.record);
            wall.record.header.typeID = API_WallID;
            wall.record.header.guid = NextGuid(engine);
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
            window.record.header.guid = NextGuid(engine);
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
        slab.record.header.guid = NextGuid(engine);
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

// Resident memory of this process in MB ("VmRSS") or its peak since the last reset ("VmHWM").
double ResidentMB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

// Hands freed memory back and starts a new peak, so that the next peak growth is what the code
// measured takes.
double StartPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return ResidentMB("VmRSS");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return 1000.0 * static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e6;
}

// The time a piece of work takes, on the clock and in processor time (which a busy machine
// stretches less, as the time the process waits for a processor is left out).
struct Took {
    double ms = 0;
    double cpuMs = 0;
};

template <typename Work>
Took Milliseconds(const Work& work)
{
    const double cpuStart = ProcessCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return Took{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                ProcessCpuMilliseconds() - cpuStart};
}

void BM_ExportModel(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    // OMBRAVO_BENCH_REPEATS sets the runs per size, for steadier medians on a busy machine.
    const char* repeatsSet = std::getenv("OMBRAVO_BENCH_REPEATS");
    const int repeats = repeatsSet != nullptr && std::atoi(repeatsSet) > 0 ? std::atoi(repeatsSet)
                        : elements >= 100000                               ? 3
                        : elements >= 10000                                ? 5
                                                                           : 15;
    DevHost::Host host{DevHost::HostOptions{}};
    std::string error;
    // OMBRAVO_BENCH_ADDON names another build of the add-on, so that a copy of this program and
    // of an earlier add-on can be run beside the current one.
    const char* addOn = std::getenv("OMBRAVO_BENCH_ADDON");
    if (!host.LoadAddOn(addOn != nullptr && *addOn != '\0' ? addOn : OMBRAVO_ADDON_PATH, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.ReplaceProject(Town((elements + 8) / 9));
    const std::string path = "/tmp/ombravo-bench-model.bin";
    const nlohmann::ordered_json parameters = {{"path", path}, {"transparency", true}};
    const auto exportOnce = [&] { return DevHost::ExecuteAddOnCommand(host, "Ombravo", "ExportModel", parameters); };

    for (auto _ : state) {
        // Memory first: the model alone, then the first export after the project was loaded
        // (no model is kept before it).
        double start = StartPeak();
        double modelMB = 0;
        {
            const auto model = HostModel::BuildModel3D(host.project);
            modelMB = ResidentMB("VmHWM") - start;
        }
        start = StartPeak();
        const nlohmann::ordered_json answer = exportOnce();
        const double exportPeakMB = ResidentMB("VmHWM") - start;
        const auto& response = answer["result"]["addOnCommandResponse"];
        if (!response.value("success", false)) {
            state.SkipWithError(answer.dump().c_str());
            return;
        }

        std::vector<double> exportMs;
        std::vector<double> modelMs;
        std::vector<double> exportCpuMs;
        std::vector<double> modelCpuMs;
        for (int r = 0; r < repeats; ++r) {
            const Took exported = Milliseconds([&] { benchmark::DoNotOptimize(exportOnce()); });
            const Took modelled = Milliseconds([&] { benchmark::DoNotOptimize(HostModel::BuildModel3D(host.project)); });
            exportMs.push_back(exported.ms);
            exportCpuMs.push_back(exported.cpuMs);
            modelMs.push_back(modelled.ms);
            modelCpuMs.push_back(modelled.cpuMs);
        }
        const double exportMedian = Median(exportMs);
        const double modelMedian = Median(modelMs);
        const double exportCpuMedian = Median(exportCpuMs);
        const double modelCpuMedian = Median(modelCpuMs);
        state.SetIterationTime(exportMedian / 1000.0);

        const double fileMB = response["bytes"].get<double>() / (1024.0 * 1024.0);
        state.counters["elements"] = response["elements"].get<double>();
        state.counters["triangles"] = response["triangles"].get<double>();
        state.counters["fileMB"] = fileMB;
        state.counters["modelMs"] = modelMedian;
        state.counters["exportMs"] = exportMedian;
        state.counters["addOnMs"] = exportMedian - modelMedian;
        state.counters["addOnPerModel"] = (exportMedian - modelMedian) / modelMedian;
        // The least times: a busy machine only ever adds to them.
        const double exportLeast = *std::min_element(exportMs.begin(), exportMs.end());
        const double modelLeast = *std::min_element(modelMs.begin(), modelMs.end());
        state.counters["addOnLeastPerModel"] = (exportLeast - modelLeast) / modelLeast;
        state.counters["addOnCpuMs"] = exportCpuMedian - modelCpuMedian;
        state.counters["addOnCpuPerModel"] = (exportCpuMedian - modelCpuMedian) / modelCpuMedian;
        state.counters["usPerElement"] = 1000.0 * exportMedian / response["elements"].get<double>();
        state.counters["modelMB"] = modelMB;
        state.counters["exportPeakMB"] = exportPeakMB;
        state.counters["addOnPeakMB"] = exportPeakMB - modelMB;
        state.counters["addOnPeakPerFile"] = (exportPeakMB - modelMB) / fileMB;
    }
    std::remove(path.c_str());

    if (const char* keep = std::getenv("OMBRAVO_BENCH_KEEP"); keep != nullptr && *keep != '\0') {
        const auto exportTo = [&](const std::string& name) {
            for (const bool withTransparency : {false, true}) {
                const std::string kept = std::string(keep) + "/" + name + (withTransparency ? "-transparency" : "") + ".bin";
                DevHost::ExecuteAddOnCommand(host, "Ombravo", "ExportModel",
                                             nlohmann::ordered_json{{"path", kept}, {"transparency", withTransparency}});
            }
        };
        exportTo("town-" + std::to_string(elements));
        host.ReplaceProject(HostModel::SampleProject());
        exportTo("sample");
    }
}

BENCHMARK(BM_ExportModel)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
