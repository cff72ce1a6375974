// Round trips through the host's JSON interface over HTTP with keep-alive, against a bare server
// of the same HTTP library with the same socket settings (TCP_NODELAY, long keep-alive) that
// answers a fixed text: what the host adds to the library itself, at 1 and 8 connections; the
// run ends with a table of the host's rate over the bare server's.

#include "Host.hpp"
#include "server/HttpServer.hpp"
#include "server/JsonInterface.hpp"
#include "server/MainThread.hpp"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A development host with the add-on loaded, serving on a port of its own; its main thread is a
// thread of this program.
class ServingHost {
public:
    ServingHost()
    {
        std::string error;
        if (!host_.LoadAddOn(OMBRAVO_ADDON_PATH, error))
            throw std::runtime_error(error);
        mainThread_ = std::thread([this] { queue_.Run(); });
        if (!server_.Start("127.0.0.1", 0, error))
            throw std::runtime_error(error);
    }
    ~ServingHost()
    {
        server_.Stop();
        queue_.Stop();
        mainThread_.join();
    }
    int Port() const { return server_.Port(); }
    // The host itself, for work timed without the HTTP round trip (no request may be in flight).
    DevHost::Host& TheHost() { return host_; }

private:
    DevHost::Host host_{DevHost::HostOptions{}};
    DevHost::MainThreadQueue queue_;
    DevHost::HttpServer server_{[this](const std::string& body) {
                                    std::string answer;
                                    queue_.RunAndWait<std::string>([this, &body] { return DevHost::HandleRequestText(host_, body); },
                                                                   answer);
                                    return answer;
                                },
                                1u << 20, [this] { queue_.Expect(); }};
    std::thread mainThread_;
};

class BareServer {
public:
    BareServer()
    {
        server_.set_keep_alive_max_count(100000);
        server_.set_tcp_nodelay(true);
        server_.Post("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"succeeded":true,"result":{"isAlive":true}})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~BareServer()
    {
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

void RoundTrips(benchmark::State& state, int port, const std::string& body)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        auto response = client.Post("/", body, "application/json");
        if (!response || response->status != 200) {
            const std::string why = response ? "status " + std::to_string(response->status) : httplib::to_string(response.error());
            state.SkipWithError(("request failed: " + why).c_str());
            break;
        }
        benchmark::DoNotOptimize(response->body.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

const std::string kIsAlive = R"({"command": "API.IsAlive"})";
const std::string kGetPlace = R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "GetPlace"}}})";

BareServer& TheBareServer()
{
    static BareServer server;
    return server;
}

void BM_BareServer_FixedAnswer(benchmark::State& state)
{
    RoundTrips(state, TheBareServer().Port(), kIsAlive);
}

ServingHost& TheServingHost()
{
    static ServingHost host;
    return host;
}

void BM_Host_IsAlive(benchmark::State& state)
{
    RoundTrips(state, TheServingHost().Port(), kIsAlive);
}

void BM_Host_AddOnCommand_GetPlace(benchmark::State& state)
{
    RoundTrips(state, TheServingHost().Port(), kGetPlace);
}

// What one request costs the main thread alone: parsing, the command, its checks and the answer's text.
void BM_MainThreadWork(benchmark::State& state, const std::string& body)
{
    DevHost::Host& host = TheServingHost().TheHost();
    for (auto _ : state)
        benchmark::DoNotOptimize(DevHost::HandleRequestText(host, body));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The hand-over alone: an empty task run on another thread and its answer back.
void BM_MainThreadHandOver(benchmark::State& state)
{
    DevHost::MainThreadQueue queue;
    std::thread mainThread([&queue] { queue.Run(); });
    int answer = 0;
    for (auto _ : state)
        queue.RunAndWait<int>([] { return 1; }, answer);
    queue.Stop();
    mainThread.join();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The hand-over with eight callers at once and tasks about as long as a short command's work
// (the argument, in microseconds): the main thread is busy all the time, so whatever it spends
// beyond the tasks themselves shows as the rate falling short of one task per task length.
void BM_MainThreadHandOver_Busy(benchmark::State& state)
{
    static std::unique_ptr<DevHost::MainThreadQueue> queue;
    static std::thread mainThread;
    if (state.thread_index() == 0) {
        queue = std::make_unique<DevHost::MainThreadQueue>();
        mainThread = std::thread([] { queue->Run(); });
    }
    const auto taskTakes = std::chrono::microseconds(state.range(0));
    int answer = 0;
    // Every thread starts the loop only once the first has set the queue up, and ends it together.
    for (auto _ : state) {
        queue->RunAndWait<int>(
            [taskTakes] {
                const auto until = std::chrono::steady_clock::now() + taskTakes;
                while (std::chrono::steady_clock::now() < until) {
                }
                return 1;
            },
            answer);
    }
    if (state.thread_index() == 0) {
        queue->Stop();
        mainThread.join();
        queue.reset();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(BM_MainThreadHandOver)->UseRealTime();
BENCHMARK(BM_MainThreadHandOver_Busy)->UseRealTime()->Threads(8)->Arg(8);
BENCHMARK_CAPTURE(BM_MainThreadWork, IsAlive, kIsAlive);
BENCHMARK_CAPTURE(BM_MainThreadWork, GetPlace, kGetPlace);

// Each benchmark thread is one client with a connection of its own.
BENCHMARK(BM_BareServer_FixedAnswer)->UseRealTime()->Threads(1)->Threads(8);
BENCHMARK(BM_Host_IsAlive)->UseRealTime()->Threads(1)->Threads(8);
BENCHMARK(BM_Host_AddOnCommand_GetPlace)->UseRealTime()->Threads(1)->Threads(8);

// Prints as the console does and keeps every run's rate for the table at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && items != run.counters.end())
                rates[{run.run_name.function_name, run.threads}] = items->second.value;
        }
    }
    std::map<std::pair<std::string, int>, double> rates;
};

}  // namespace

int main(int argc, char** argv)
{
    // Both servers listen before any client connects, so that no run pays for a start.
    TheBareServer();
    TheServingHost();
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-28s %12s %14s %10s\n", "round trips", "connections", "per second", "host/bare");
    for (const int threads : {1, 8}) {
        const auto bare = reporter.rates.find({"BM_BareServer_FixedAnswer", threads});
        if (bare == reporter.rates.end())
            continue;
        std::printf("%-28s %12d %14.0f %10s\n", "bare server", threads, bare->second, "1.00");
        for (const std::string name : {"BM_Host_IsAlive", "BM_Host_AddOnCommand_GetPlace"}) {
            const auto host = reporter.rates.find({name, threads});
            if (host != reporter.rates.end())
                std::printf("%-28s %12d %14.0f %10.2f\n", name.substr(3).c_str(), threads, host->second,
                            host->second / bare->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
