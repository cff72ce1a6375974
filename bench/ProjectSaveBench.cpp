// Saving a project of 10^3 to 10^5 elements, through the control interface ("Host.SaveProject")
// and through the add-on's command ("SaveProject"), against what a save cannot do without:
// building the file's text and writing its bytes. A save should cost those two and grow with the
// project as they do; the run ends with a table of each save over their sum, in processor time.

#include "Host.hpp"
#include "IO/WholeFile.hpp"
#include "server/JsonInterface.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The sample with copies of its plain model elements (walls, slabs, zones, morphs, drafting),
// each with an identifier of its own, up to count elements.
HostModel::Project ProjectOf(std::size_t count)
{
    // The sample's own elements stay in the project and count towards the total.
    HostModel::Project project = HostModel::SampleProject();
    // Copies are gathered in a vector of their own, because the loop that follows adds to
    // project.elements and must not walk the container it is growing.
    std::vector<HostModel::Element> models;
    for (const HostModel::Element& element : project.elements.All()) {
        switch (element.record.header.typeID) {
            case API_WallID:
            case API_SlabID:
            case API_ZoneID:
            case API_MorphID:
            case API_LineID:
            case API_HatchID:
            case API_TextID: models.push_back(element); break;
            default: break;
        }
    }
    // The project's size ends the loop, not i, so a sample that already holds count elements gets
    // none added. The models are taken in turn: with 7 of them, i = 9 copies model 2.
    for (std::size_t i = 0; project.elements.Size() < count; ++i) {
        HostModel::Element copy = models[i % models.size()];
        copy.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        copy.elementId.clear();
        project.elements.Add(std::move(copy));
    }
    return project;
}

std::string SavePath()
{
    // The process id keeps two runs at the same time off each other's file. Within one run each
    // call gives the same path, which lets main delete what the benchmarks wrote.
    return (std::filesystem::temp_directory_path() / ("ombravo-save-bench-" + std::to_string(::getpid()) + ".json")).string();
}

DevHost::HostOptions WithControl()
{
    DevHost::HostOptions options;
    options.control = true;
    return options;
}

// One host serves all the benchmarks, since Host's constructor asserts that no other exists.
// loadedCount is the size last asked for, 0 before the first project.
struct SavingHost {
    DevHost::Host host{WithControl()};
    std::size_t loadedCount = 0;

    SavingHost()
    {
        std::string error;
        if (!host.LoadAddOn(OMBRAVO_ADDON_PATH, error))
            throw std::runtime_error(error);
    }
    void Open(std::size_t count)
    {
        // Building 100000 elements is slow, so a repeated call for the same size keeps the project
        // as it is.
        if (loadedCount == count)
            return;
        host.ReplaceProject(ProjectOf(count));
        host.projectPath = SavePath();
        loadedCount = count;
    }
};

SavingHost& TheHost()
{
    static SavingHost host;
    return host;
}

// Best processor time in seconds, by kind of work and number of elements. Reading a pair that was
// never stored yields 0.0, which main takes as no result.
std::map<std::pair<std::string, std::int64_t>, double>& Seconds()
{
    static std::map<std::pair<std::string, std::int64_t>, double> seconds;
    return seconds;
}

// Runs work once per iteration on a project of range(0) elements and keeps the smallest time for
// the table. The project is opened before the loop, so making it is not timed. work answers false
// on failure; the return then comes before anything is stored, and main leaves that row out.
template <typename Work>
void Timed(benchmark::State& state, const char* what, Work work)
{
    SavingHost& saving = TheHost();
    saving.Open(static_cast<std::size_t>(state.range(0)));
    double best = 0.0;
    for (auto _ : state) {
        // Processor time: on a shared machine the clock's time grows with the others' load too.
        const std::clock_t start = std::clock();
        if (!work(saving.host)) {
            state.SkipWithError("the save failed");
            return;
        }
        // The cast comes before the division, which would otherwise drop the fraction: with
        // 1000000 ticks a second, 250000 ticks give 0.25.
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        state.SetIterationTime(seconds);
        best = best == 0.0 ? seconds : std::min(best, seconds);
    }
    Seconds()[{what, state.range(0)}] = best;
    state.counters["elements"] = static_cast<double>(saving.host.project.elements.Size());
    // With an error code, file_size does not throw when there is no file, as when only the text
    // was built.
    std::error_code noFile;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(*saving.host.projectPath, noFile));
}

void BM_BuildText(benchmark::State& state)
{
    Timed(state, "build text", [](DevHost::Host& host) {
        std::string text = HostModel::ProjectToJson(host.project).dump(2) + '\n';
        benchmark::DoNotOptimize(text.data());
        return !text.empty();
    });
}

void BM_WriteBytes(benchmark::State& state)
{
    // The text is made inside the first iteration, once the project is open, and reused by the
    // others. That iteration is slower for it, but the table takes the best of the three.
    std::string text;
    Timed(state, "write bytes", [&text](DevHost::Host& host) {
        if (text.empty())
            text = HostModel::ProjectToJson(host.project).dump(2) + '\n';
        return IO::WriteWholeFile(*host.projectPath, text.data(), text.size()) == NoError;
    });
}

void BM_HostSaveProject(benchmark::State& state)
{
    Timed(state, "Host.SaveProject", [](DevHost::Host& host) {
        const std::string answer = DevHost::HandleRequestText(host, R"({"command": "Host.SaveProject", "parameters": {}})");
        return answer.find("\"succeeded\":true") != std::string::npos;
    });
}

void BM_SaveProjectCommand(benchmark::State& state)
{
    Timed(state, "SaveProject", [](DevHost::Host& host) {
        const std::string answer = DevHost::HandleRequestText(
            host, R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "SaveProject"}}})");
        // "success" is the command's own answer; the "succeeded" around it belongs to the request
        // and does not match this search.
        return answer.find("\"success\":true") != std::string::npos;
    });
}

// UseManualTime makes the library report the time given to SetIterationTime.
#define OMBRAVO_SAVE_BENCH(function) \
    BENCHMARK(function)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)

OMBRAVO_SAVE_BENCH(BM_BuildText);
OMBRAVO_SAVE_BENCH(BM_WriteBytes);
OMBRAVO_SAVE_BENCH(BM_HostSaveProject);
OMBRAVO_SAVE_BENCH(BM_SaveProjectCommand);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-20s %10s %14s %14s %14s %10s\n", "save (ms)", "elements", "text + bytes", "the save", "per element (us)", "ratio");
    for (const char* save : {"Host.SaveProject", "SaveProject"}) {
        for (const std::int64_t count : {1000, 10000, 100000}) {
            const double build = Seconds()[{"build text", count}];
            const double write = Seconds()[{"write bytes", count}];
            const double took = Seconds()[{save, count}];
            // A zero means the benchmark was filtered out, failed or took less than a clock tick;
            // skipping it also keeps the ratio from dividing by zero.
            if (took == 0.0 || build == 0.0 || write == 0.0)
                continue;
            // For example, 0.030 s to build, 0.010 s to write and 0.050 s for the save of 10000
            // elements print as 40.0, 50.0, 5.00 and 1.25.
            std::printf("%-20s %10lld %14.1f %14.1f %14.2f %10.2f\n", save, static_cast<long long>(count), (build + write) * 1e3, took * 1e3,
                        took * 1e6 / static_cast<double>(count), took / (build + write));
        }
    }
    std::remove(SavePath().c_str());
    benchmark::Shutdown();
    return 0;
}
