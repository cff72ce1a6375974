#include "server/HttpServer.hpp"

#include "server/JsonInterface.hpp"

#include <httplib.h>

namespace DevHost {

namespace {

std::string ErrorBody(GSErrCode code, const std::string& message)
{
    return FailedAnswer(code, message).dump();
}

}  // namespace

HttpServer::HttpServer(std::function<std::string(const std::string& body)> handler, std::size_t maxBodyBytes)
    : server_(std::make_unique<httplib::Server>())
{
    server_->set_payload_max_length(maxBodyBytes);
    // The JSON interface reads its body as it stands, whatever the content type says. The library
    // would parse a form body (and refuse one over 8 KB) or split a multipart one, so the type is
    // set aside before the body is read; the request object handed over here is the one the body
    // is read into.
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        if (request.has_header("Content-Type")) {
            auto& headers = const_cast<httplib::Request&>(request).headers;
            headers.erase("Content-Type");
            headers.emplace("Content-Type", "application/octet-stream");
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_keep_alive_max_count(100000);
    // Answers are small and clients wait for each one: send them at once.
    server_->set_tcp_nodelay(true);
    server_->Post("/", [handler](const httplib::Request& request, httplib::Response& response) {
        response.set_content(handler(request.body), "application/json");
    });
    // Whatever the library refuses (a body over the limit, another path or method) still
    // answers in the interface's own shape.
    server_->set_error_handler([maxBodyBytes](const httplib::Request& request, httplib::Response& response) {
        std::string message;
        if (response.status == 413)
            message = "The request body is larger than the limit of " + std::to_string(maxBodyBytes) + " bytes.";
        else if (response.status == 404 || response.status == 405)
            message = "The JSON interface answers POST / only, not " + request.method + " " + request.path + ".";
        else
            message = "The request was refused (HTTP status " + std::to_string(response.status) + ").";
        response.set_content(ErrorBody(APIERR_BADPARS, message), "application/json");
    });
}

HttpServer::~HttpServer()
{
    Stop();
}

bool HttpServer::Start(const std::string& address, int port, std::string& error)
{
    port_ = port == 0 ? server_->bind_to_any_port(address.c_str()) : (server_->bind_to_port(address.c_str(), port) ? port : -1);
    if (port_ <= 0) {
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
