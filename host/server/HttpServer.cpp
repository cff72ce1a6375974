#include "server/HttpServer.hpp"

#include "server/JsonInterface.hpp"

#include <httplib.h>

#include "server/Sockets.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace DevHost {

namespace {

// Every connection holds a worker for as long as it lasts, so connections that sit idle or
// trickle their request must not take them all: workers are added as connections need them, up
// to this many, and a request's line and headers must be in within the header time-out of its
// first byte (a connection waits for that byte as long as the library keeps it alive, 5 s).
constexpr std::size_t kMaxWorkers = 256;
constexpr auto kHeaderTimeout = std::chrono::seconds(3);
constexpr time_t kReadTimeoutSeconds = 5;
// Connections the system keeps waiting for a worker's accept (the library's own is 5).
constexpr int kListenBacklog = 1024;

using Clock = std::chrono::steady_clock;

std::string ErrorBody(GSErrCode code, const std::string& message)
{
    return AnswerText(FailedAnswer(code, message));
}

// What a request gets when even its error answer could not be made (memory ran out, say): made
// before any request comes.
const std::string kUnhandledBody = ErrorBody(APIERR_GENERAL, "The request could not be handled.");

// A pool that starts a worker whenever a job finds none idle, up to its bound; beyond it, jobs
// wait for the first worker to be free.
class GrowingWorkerPool final : public httplib::TaskQueue {
public:
    explicit GrowingWorkerPool(std::size_t maxWorkers) : maxWorkers_(maxWorkers) {}
    ~GrowingWorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override
    {
        std::lock_guard<std::mutex> guard(lock_);
        jobs_.push_back(std::move(job));
        if (idle_ < jobs_.size() && workers_.size() < maxWorkers_)
            workers_.emplace_back([this] { Work(); });
        wake_.notify_one();
    }

    // Runs the jobs already given, then ends every worker.
    void shutdown() override
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            if (worker.joinable())
                worker.join();
    }

private:
    void Work()
    {
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            ++idle_;
            wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty())
                return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            guard.unlock();
            job();
            guard.lock();
        }
    }

    const std::size_t maxWorkers_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// One connection as the library's request processing reads and writes it. A read waits at most
// the read time-out; while a request's line and headers are awaited, no longer than their
// deadline either, so a client that trickles them cannot hold its worker for as long as it likes.
// An answer's pieces (the library writes its headers and its body apart) are sent together once
// the request is processed, or before the connection is read again, so a client gets its answer
// in one piece and the system is called once.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t socket, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
        : socket_(socket), readTimeout_(readTimeout), writeTimeout_(writeTimeout)
    {
    }

    bool is_readable() const override { return next_ < end_ || Sockets::WaitFor(socket_, Sockets::Event::Readable, ReadWait()); }
    bool is_writable() const override { return Sockets::WaitFor(socket_, Sockets::Event::Writable, writeTimeout_); }

    ssize_t read(char* data, std::size_t size) override
    {
        if (next_ == end_) {
            // The peer may wait for what was written (an interim answer) before it sends more.
            if (!Flush())
                return -1;
            std::optional<ssize_t> received = Sockets::ReceiveNow(socket_, buffer_, sizeof buffer_);
            if (!received) {
                if (!is_readable())
                    return -1;
                received = Sockets::Receive(socket_, buffer_, sizeof buffer_);
            }
            if (*received <= 0)
                return *received;
            next_ = 0;
            end_ = static_cast<std::size_t>(*received);
        }
        const std::size_t taken = std::min(size, end_ - next_);
        std::memcpy(data, buffer_ + next_, taken);
        next_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* data, std::size_t size) override
    {
        if (unsent_.size() - sent_ + size > kHeldBytes) {
            if (!Flush())
                return -1;
            // A large piece goes out as it stands, without a copy.
            if (size > kHeldBytes)
                return SendSome(data, size);
        }
        unsent_.append(data, size);
        return static_cast<ssize_t>(size);
    }

    // Sends what the writes left; false when the connection cannot take it.
    bool Flush()
    {
        while (sent_ < unsent_.size()) {
            const ssize_t sent = SendSome(unsent_.data() + sent_, unsent_.size() - sent_);
            if (sent <= 0)
                return false;
            sent_ += static_cast<std::size_t>(sent);
        }
        unsent_.clear();
        sent_ = 0;
        return true;
    }

    // A connection's addresses stay what they are: asked of the system once, not per request.
    void get_remote_ip_and_port(std::string& ip, int& port) const override { KnownAddress(true, remote_).Give(ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { KnownAddress(false, local_).Give(ip, port); }
    socket_t socket() const override { return socket_; }

    // A request has begun: its line and headers are due within the header time-out.
    void RequestBegun()
    {
        deadline_ = Clock::now() + kHeaderTimeout;
        answerBegun_ = false;
    }
    // In place of an answer the request's processing could not finish: a 500 with that body,
    // when none of the answer has been sent yet.
    void AnswerUnhandled(const std::string& body) noexcept
    {
        if (answerBegun_)
            return;
        try {
            unsent_.clear();
            sent_ = 0;
            unsent_ = "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\nConnection: close\r\n"
                      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            Flush();
        } catch (...) {
        }
    }
    void HeadersArrived() { deadline_ = Clock::time_point::max(); }
    // Waits for the first byte of a request (or the end of the connection) while the idle
    // time-out allows and the server runs.
    bool RequestArrives(std::chrono::milliseconds idleTimeout, const std::function<bool()>& serving) const
    {
        const Clock::time_point until = Clock::now() + idleTimeout;
        while (serving() && next_ == end_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return false;
            if (Sockets::WaitFor(socket_, Sockets::Event::Readable, std::min(left, std::chrono::milliseconds(100))))
                return true;
        }
        return next_ < end_;
    }

    bool closeAfterAnswer = false;

private:
    // What an answer may hold back before its pieces are sent.
    static constexpr std::size_t kHeldBytes = 64 * 1024;

    struct Address {
        bool known = false;
        std::string ip;
        int port = 0;
        void Give(std::string& toIp, int& toPort) const
        {
            if (known) {
                toIp = ip;
                toPort = port;
            }
        }
    };

    const Address& KnownAddress(bool peer, Address& address) const
    {
        if (!address.known)
            address.known = Sockets::Address(socket_, peer, address.ip, address.port);
        return address;
    }

    ssize_t SendSome(const char* data, std::size_t size)
    {
        answerBegun_ = true;
        if (std::optional<ssize_t> sent = Sockets::SendNow(socket_, data, size))
            return *sent;
        if (!is_writable())
            return -1;
        return Sockets::Send(socket_, data, size);
    }

    std::chrono::milliseconds ReadWait() const
    {
        if (deadline_ == Clock::time_point::max())
            return readTimeout_;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        return std::clamp(left, std::chrono::milliseconds(0), readTimeout_);
    }

    const socket_t socket_;
    const std::chrono::milliseconds readTimeout_;
    const std::chrono::milliseconds writeTimeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    char buffer_[4096];
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    std::string unsent_;
    std::size_t sent_ = 0;
    bool answerBegun_ = false;  // some of the current request's answer has been sent
    mutable Address remote_;
    mutable Address local_;
};

// The connection the calling worker serves.
thread_local ConnectionStream* servedConnection = nullptr;

class Server final : public httplib::Server {
public:
    explicit Server(std::function<void()> requestArrives) : requestArrives_(std::move(requestArrives)) {}

    // The library listens with a backlog of its own; listening again sets ours.
    bool EnlargeBacklog() { return Sockets::Listen(svr_sock_, kListenBacklog); }

private:
    // The library's own round of requests on a connection, read through a stream of ours.
    bool process_and_close_socket(socket_t socket) override
    {
        ConnectionStream stream(socket, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_));
        servedConnection = &stream;
        bool served = false;
        try {
            for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
                if (!stream.RequestArrives(std::chrono::seconds(keep_alive_timeout_sec_), [this] { return is_running(); }))
                    break;
                if (requestArrives_)
                    requestArrives_();
                stream.RequestBegun();
                bool closed = false;
                served = process_request(stream, left == 1, closed, nullptr);
                served = stream.Flush() && served;
                if (!served || closed || stream.closeAfterAnswer)
                    break;
            }
        } catch (...) {
            // Whatever the library lets through ends this connection, never the host: the request
            // hears 500 unless part of its answer is already out.
            stream.AnswerUnhandled(kUnhandledBody);
            served = false;
        }
        servedConnection = nullptr;
        Sockets::Close(socket);
        return served;
    }

    const std::function<void()> requestArrives_;
};

// The Content-Length the library reads as a number: digits only. The library would take "-1"
// for the largest number there is.
bool IsByteCount(const std::string& text)
{
    return !text.empty() && text.size() <= 19 && text.find_first_not_of("0123456789") == std::string::npos;
}

void Refuse(const httplib::Request& request, httplib::Response& response, int status, const std::string& message)
{
    response.status = status;
    response.set_content(ErrorBody(APIERR_BADPARS, message), "application/json");
    // What follows the headers cannot be told apart from the next request: end the connection.
    const_cast<httplib::Request&>(request).set_header("Connection", "close");
    servedConnection->closeAfterAnswer = true;
}

}  // namespace

HttpServer::HttpServer(std::function<std::string(const std::string& body)> handler, std::size_t maxBodyBytes,
                       std::function<void()> requestArrives)
    : server_(std::make_unique<Server>(std::move(requestArrives)))
{
    Server& server = static_cast<Server&>(*server_);
    server.new_task_queue = [] { return new GrowingWorkerPool(kMaxWorkers); };
    server.set_read_timeout(kReadTimeoutSeconds, 0);
    // The library's own options would share the port with any other server that asks for it, so
    // the system would hand each connection to one of them at random.
    server.set_socket_options([](socket_t socket) { Sockets::MakePortExclusive(socket); });
    server.set_payload_max_length(maxBodyBytes);
    // The JSON interface reads its body as it stands, whatever the content type says. The library
    // would parse a form body (and refuse one over 8 KB) or split a multipart one, so the type is
    // set aside before the body is read; the request object handed over here is the one the body
    // is read into.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        servedConnection->HeadersArrived();
        if (request.has_header("Content-Length") && !IsByteCount(request.get_header_value("Content-Length"))) {
            Refuse(request, response, 400, "The request's Content-Length is not a number of bytes.");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.has_header("Content-Type")) {
            auto& headers = const_cast<httplib::Request&>(request).headers;
            headers.erase("Content-Type");
            headers.emplace("Content-Type", "application/octet-stream");
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_keep_alive_max_count(100000);
    // Answers are small and clients wait for each one: send them at once.
    server.set_tcp_nodelay(true);
    // Every body is read here, whatever its path, method or transfer encoding, so the limit holds
    // for all of them (the library checks only a stated Content-Length). A body over it is read to
    // its end and dropped, as the library does with a stated one, so the connection stays usable.
    const auto readBody = [handler, maxBodyBytes](const httplib::Request& request, httplib::Response& response,
                                                  const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        const bool read = reader([&](const char* data, std::size_t size) {
            if (tooLarge || size > maxBodyBytes - body.size()) {
                tooLarge = true;
                body.clear();
                return true;
            }
            body.append(data, size);
            return true;
        });
        if (!read) {
            if (response.status == -1)
                response.status = 400;
            return;
        }
        if (tooLarge)
            response.status = 413;
        else if (request.method != "POST" || request.path != "/")
            response.status = request.path == "/" ? 405 : 404;
        else {
            // As set_content would, without copying the answer.
            response.body = handler(body);
            response.set_header("Content-Type", "application/json");
        }
    };
    server.Post(".*", readBody);
    server.Put(".*", readBody);
    server.Patch(".*", readBody);
    server.Delete(".*", readBody);
    // Whatever the library refuses (a body over the limit, another path or method) still
    // answers in the interface's own shape.
    server.set_error_handler([maxBodyBytes](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty())
            return;
        try {
            std::string message;
            if (response.status == 413)
                message = "The request body is larger than the limit of " + std::to_string(maxBodyBytes) + " bytes.";
            else if (response.status == 404 || response.status == 405)
                message = "The JSON interface answers POST / only, not " + request.method + " " + request.path + ".";
            else
                message = "The request was refused (HTTP status " + std::to_string(response.status) + ").";
            response.set_content(ErrorBody(APIERR_BADPARS, message), "application/json");
        } catch (...) {
            response.status = 500;
            response.set_content(kUnhandledBody, "application/json");
        }
    });
    // A handler that throws answers 500 in the same shape; the serving thread goes on.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr thrown) {
        response.status = 500;
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& exception) {
            response.set_content(ErrorBody(APIERR_GENERAL, std::string("The request could not be handled: ") + exception.what()),
                                 "application/json");
        } catch (...) {
            response.set_content(kUnhandledBody, "application/json");
        }
    });
}

HttpServer::~HttpServer()
{
    Stop();
}

bool HttpServer::Start(const std::string& address, int port, std::string& error)
{
    port_ = port == 0 ? server_->bind_to_any_port(address.c_str()) : (server_->bind_to_port(address.c_str(), port) ? port : -1);
    if (port_ <= 0 || !static_cast<Server&>(*server_).EnlargeBacklog()) {
        error = "Cannot serve on " + address + ":" + std::to_string(port) + " (is the port in use?).";
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void HttpServer::Stop()
{
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

}  // namespace DevHost
