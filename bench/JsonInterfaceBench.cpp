// Round trips through the host's JSON interface over HTTP with keep-alive, against a bare server
// of the same HTTP library that answers a fixed text: what the host adds to the library itself.

#include "Host.hpp"
#include "server/HttpServer.hpp"
#include "server/JsonInterface.hpp"
#include "server/MainThread.hpp"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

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

private:
    DevHost::Host host_{DevHost::HostOptions{}};
    DevHost::MainThreadQueue queue_;
    DevHost::HttpServer server_{[this](const std::string& body) {
                                    std::string answer;
                                    queue_.RunAndWait<std::string>([this, &body] { return DevHost::HandleRequestText(host_, body); },
                                                                   answer);
                                    return answer;
                                },
                                1u << 20};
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

void BM_BareServer_FixedAnswer(benchmark::State& state)
{
    static BareServer server;
    RoundTrips(state, server.Port(), kIsAlive);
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

BENCHMARK(BM_BareServer_FixedAnswer)->UseRealTime();
BENCHMARK(BM_Host_IsAlive)->UseRealTime();
BENCHMARK(BM_Host_AddOnCommand_GetPlace)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
