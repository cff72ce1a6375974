// One small undo step ("CreateFills" with one fill) on projects of ever more elements: the step
// should cost what it changes, not what the project holds. The extra elements are copies of the
// sample's drawings, each with its drawn content; the fills each step makes are taken away again
// outside the timing, so every step sees the same project.

#include "Host.hpp"
#include "server/JsonInterface.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

HostModel::Project WithExtraDrawings(std::size_t count)
{
    HostModel::Project project = HostModel::SampleProject();
    const HostModel::Element* drawing = nullptr;
    for (const HostModel::Element& element : project.elements.All())
        if (element.record.header.typeID == API_DrawingID)
            drawing = &element;
    const HostModel::Element model = *drawing;
    for (std::size_t i = 0; i < count; ++i) {
        HostModel::Element copy = model;
        copy.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        project.elements.Add(std::move(copy));
    }
    return project;
}

void BM_OneFillInAnUndoStep(benchmark::State& state)
{
    DevHost::Host host{DevHost::HostOptions{}};
    std::string error;
    if (!host.LoadAddOn(OMBRAVO_ADDON_PATH, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.ReplaceProject(WithExtraDrawings(static_cast<std::size_t>(state.range(0))));
    nlohmann::ordered_json square = nlohmann::ordered_json::object();
    square["points"] = {{{"x", 0}, {"y", 0}}, {{"x", 4}, {"y", 0}}, {{"x", 4}, {"y", 4}}, {{"x", 0}, {"y", 4}}};
    nlohmann::ordered_json fill = nlohmann::ordered_json::object();
    fill["contours"] = nlohmann::ordered_json::array({square});
    const nlohmann::ordered_json parameters = {{"fills", nlohmann::ordered_json::array({fill})}};
    for (auto _ : state) {
        const nlohmann::ordered_json answer = DevHost::ExecuteAddOnCommand(host, "Ombravo", "CreateFills", parameters);
        state.PauseTiming();
        const nlohmann::ordered_json response =
            answer.value("result", nlohmann::ordered_json::object()).value("addOnCommandResponse", nlohmann::ordered_json::object());
        if (!response.value("success", false)) {
            state.SkipWithError(answer.dump().c_str());
            return;
        }
        GS::Guid made;
        made.ConvertFromString(response["elements"][0]["guid"].get<std::string>().c_str());
        host.project.elements.Remove(GSGuid2APIGuid(made));
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(host.project.elements.Size());
}

BENCHMARK(BM_OneFillInAnUndoStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
