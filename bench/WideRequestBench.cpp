// Requests with very many members, as the main thread handles them (parsing, the command, the
// answer's text): each should cost the same per member whatever their number. The kinds of body
// take the host's different ways of reading: plain text answered from the quick reader's values;
// plain text read into the library's document; text with a float, parsed the long way; a command's
// parameters of that many members, converted into the command's value tree; names given twice.

#include "Host.hpp"
#include "server/JsonInterface.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

enum class Body { IsAlivePlain, ProductInfoPlain, IsAliveWithFloat, CommandParametersWithFloat, RepeatedNamesWithFloat };

// n members "m0": 0 ... beside what the request needs, and a float where the kind asks for one.
std::string WideRequest(Body body, int members)
{
    std::string extra;
    extra.reserve(static_cast<std::size_t>(members) * 16);
    for (int i = 0; i < members; ++i) {
        const int name = body == Body::RepeatedNamesWithFloat ? i % (members / 2 + 1) : i;
        extra += ", \"m" + std::to_string(name) + "\": " + std::to_string(i);
    }
    const bool withFloat = body != Body::IsAlivePlain && body != Body::ProductInfoPlain;
    if (withFloat)
        extra += ", \"f\": 1.5";
    switch (body) {
        case Body::IsAlivePlain:
        case Body::IsAliveWithFloat:
        case Body::RepeatedNamesWithFloat: return R"({"command": "API.IsAlive")" + extra + "}";
        case Body::ProductInfoPlain: return R"({"command": "API.GetProductInfo")" + extra + "}";
        case Body::CommandParametersWithFloat:
            return R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "Ombravo", )"
                   R"("commandName": "GetPlace"}, "addOnCommandParameters": {"first": 0)" +
                   extra + "}}}";
    }
    return {};
}

DevHost::Host& TheHost()
{
    static DevHost::Host host{DevHost::HostOptions{}};
    static const bool loaded = [] {
        std::string error;
        return host.LoadAddOn(OMBRAVO_ADDON_PATH, error);
    }();
    (void)loaded;
    return host;
}

void BM_WideRequest(benchmark::State& state, Body body)
{
    const int members = static_cast<int>(state.range(0));
    const std::string request = WideRequest(body, members);
    DevHost::Host& host = TheHost();
    for (auto _ : state) {
        const std::string answer = DevHost::HandleRequestText(host, request);
        if (answer.find("\"succeeded\":true") == std::string::npos) {
            state.SkipWithError(answer.substr(0, 200).c_str());
            return;
        }
        benchmark::DoNotOptimize(answer.data());
    }
    state.counters["per_member"] = benchmark::Counter(static_cast<double>(members) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#define OMBRAVO_WIDE_REQUEST(kind)                                                                          \
    BENCHMARK_CAPTURE(BM_WideRequest, kind, Body::kind)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000) \
        ->Unit(benchmark::kMillisecond)->MinTime(0.2)

OMBRAVO_WIDE_REQUEST(IsAlivePlain);
OMBRAVO_WIDE_REQUEST(ProductInfoPlain);
OMBRAVO_WIDE_REQUEST(IsAliveWithFloat);
OMBRAVO_WIDE_REQUEST(CommandParametersWithFloat);
OMBRAVO_WIDE_REQUEST(RepeatedNamesWithFloat);

}  // namespace

BENCHMARK_MAIN();
