// Round trips through the host's JSON interface over HTTP with keep-alive, against a bare server
// of the same HTTP library with the same socket settings (TCP_NODELAY, long keep-alive) that
// answers a fixed text: what the host adds to the library itself, at 1 and 8 connections, and at
// 1 connection on a busy machine (the runs named "Busy" start as many busy threads as the machine
// has cores, at normal priority, for as long as they run). The run ends with a table of the
// host's rate over the bare server's and of the 99th percentile of the round trip of each.

#include "Host.hpp"
#include "server/HttpServer.hpp"
#include "server/JsonInterface.hpp"
#include "server/MainThread.hpp"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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

// As many threads as the machine has cores, each busy all the time, while it lives.
class BusyMachine {
public:
    BusyMachine()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            threads_.emplace_back([this] {
                double x = 1.0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 1000; ++k)
                        x = x * 1.0000001 + 1e-9;
                    benchmark::DoNotOptimize(x);
                }
            });
    }
    ~BusyMachine()
    {
        stop_.store(true);
        for (std::thread& thread : threads_)
            thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void RoundTrips(benchmark::State& state, int port, const std::string& body, bool busy = false)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // The connection is made before the machine is busied and the timing starts.
    if (auto first = client.Post("/", body, "application/json"); !first || first->status != 200) {
        state.SkipWithError("the first request failed");
        return;
    }
    std::optional<BusyMachine> machine;
    if (busy)
        machine.emplace();
    std::vector<float> microseconds;
    microseconds.reserve(1u << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto response = client.Post("/", body, "application/json");
        if (!response || response->status != 200) {
            const std::string why = response ? "status " + std::to_string(response->status) : httplib::to_string(response.error());
            state.SkipWithError(("request failed: " + why).c_str());
            break;
        }
        benchmark::DoNotOptimize(response->body.data());
        microseconds.push_back(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    machine.reset();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    if (!microseconds.empty()) {
        const auto p99 = microseconds.begin() + static_cast<std::ptrdiff_t>(microseconds.size() * 99 / 100);
        std::nth_element(microseconds.begin(), p99, microseconds.end());
        state.counters["p99_us"] = *p99;
    }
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

void BM_BareServer_FixedAnswer_Busy(benchmark::State& state)
{
    RoundTrips(state, TheBareServer().Port(), kIsAlive, true);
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

void BM_Host_IsAlive_Busy(benchmark::State& state)
{
    RoundTrips(state, TheServingHost().Port(), kIsAlive, true);
}

void BM_Host_AddOnCommand_GetPlace_Busy(benchmark::State& state)
{
    RoundTrips(state, TheServingHost().Port(), kGetPlace, true);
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

// One client on a busy machine, three times over; the bare server and the host take turns, so
// that a change in how busy the machine is otherwise touches both alike.
void RegisterBusyRuns()
{
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_BareServer_FixedAnswer_Busy", BM_BareServer_FixedAnswer_Busy)->UseRealTime();
        benchmark::RegisterBenchmark("BM_Host_IsAlive_Busy", BM_Host_IsAlive_Busy)->UseRealTime();
        benchmark::RegisterBenchmark("BM_Host_AddOnCommand_GetPlace_Busy", BM_Host_AddOnCommand_GetPlace_Busy)->UseRealTime();
    }
}

// Prints as the console does and keeps every run's rate for the table at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            const auto p99 = run.counters.find("p99_us");
            if (run.run_type != Run::RT_Iteration || items == run.counters.end())
                continue;
            Figures& figures = figures_[{run.run_name.function_name, run.threads}];
            figures.rates.push_back(items->second.value);
            if (p99 != run.counters.end())
                figures.p99s.push_back(p99->second.value);
        }
    }

    // The median of a run's repetitions: its rate per second and its 99th percentile in microseconds.
    bool Get(const std::string& name, int threads, double& rate, double& p99) const
    {
        const auto found = figures_.find({name, threads});
        if (found == figures_.end())
            return false;
        rate = Median(found->second.rates);
        p99 = Median(found->second.p99s);
        return true;
    }

private:
    struct Figures {
        std::vector<double> rates;
        std::vector<double> p99s;
    };
    static double Median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    std::map<std::pair<std::string, int>, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Both servers listen before any client connects, so that no run pays for a start.
    TheBareServer();
    TheServingHost();
    RegisterBusyRuns();
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-33s %12s %14s %10s %10s %10s\n", "round trips", "connections", "per second", "host/bare", "p99 us",
                "host/bare");
    for (const auto& [suffix, threads] : {std::pair<std::string, int>{"", 1}, {"", 8}, {"_Busy", 1}}) {
        double bareRate = 0;
        double bareP99 = 0;
        if (!reporter.Get("BM_BareServer_FixedAnswer" + suffix, threads, bareRate, bareP99))
            continue;
        std::printf("%-33s %12d %14.0f %10s %10.1f %10s\n", ("bare server" + suffix).c_str(), threads, bareRate, "1.00",
                    bareP99, "1.00");
        for (const std::string name : {"BM_Host_IsAlive", "BM_Host_AddOnCommand_GetPlace"}) {
            double rate = 0;
            double p99 = 0;
            if (reporter.Get(name + suffix, threads, rate, p99))
                std::printf("%-33s %12d %14.0f %10.2f %10.1f %10.2f\n", (name.substr(3) + suffix).c_str(), threads, rate,
                            rate / bareRate, p99, bareP99 > 0 ? p99 / bareP99 : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
