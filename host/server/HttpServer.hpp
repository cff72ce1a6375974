#pragma once

// The host's JSON interface over HTTP: POST / with a JSON body. Requests arrive on the HTTP
// library's threads and are answered on the host's main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace DevHost {

class HttpServer {
public:
    // handler runs for every well-formed POST / (on whatever thread it arranges); it answers
    // the response body. requestArrives, where given, runs on the serving thread as soon as a
    // request's first bytes are in, before they are read: the handler's own thread can get ready
    // meanwhile (it may run for requests that never reach the handler).
    HttpServer(std::function<std::string(const std::string& body)> handler, std::size_t maxBodyBytes,
               std::function<void()> requestArrives = nullptr);
    ~HttpServer();

    // Binds and starts serving on a thread of its own; false with a message when the address
    // cannot be bound (a port in use, say). Port 0 takes any free port.
    bool Start(const std::string& address, int port, std::string& error);
    void Stop();
    int Port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace DevHost
