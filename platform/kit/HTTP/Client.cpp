/*
 * Sends HTTP/1.1 requests through httplib and reports refusals and transport failures as
 * CommunicationException. Connect must come before Send, because it makes the httplib client that
 * Send uses. SetTimeout must come before Connect, which copies the time-out into that client.
 * After Close, Send throws until Connect is called again.
 */
#include "HTTP/Client.hpp"

#include <httplib.h>

#include <chrono>
#include <string>

namespace HTTP {

namespace MessageHeader {

GS::UniString HeaderFieldNameText(HeaderFieldName name)
{
    switch (name) {
        case HeaderFieldName::Accept: return GS::UniString("Accept");
        case HeaderFieldName::ContentType: return GS::UniString("Content-Type");
        case HeaderFieldName::UserAgent: return GS::UniString("User-Agent");
    }
    return GS::UniString();
}

}  // namespace MessageHeader

namespace Client {

namespace {

const char* MethodText(MessageHeader::Method method)
{
    switch (method) {
        case MessageHeader::Method::Get: return "GET";
        case MessageHeader::Method::Head: return "HEAD";
        case MessageHeader::Method::Post: return "POST";
        case MessageHeader::Method::Put: return "PUT";
        case MessageHeader::Method::Delete: return "DELETE";
    }
    // Reached only by a number that was cast to Method and matches no enumerator; Send turns the
    // nullptr into an exception.
    return nullptr;
}

}  // namespace

ClientConnection::ClientConnection(const IO::URI& address) : address_(address) {}

ClientConnection::~ClientConnection()
{
    Close(true);
}

void ClientConnection::Connect()
{
    if (address_.GetScheme().ToUtf8() != "http")
        throw CommunicationException("Only http addresses are served: " + address_.ToString().ToUtf8());
    const std::string host = address_.GetHost().ToUtf8();
    const Int32 port = address_.GetPort();
    if (host.empty() || port < 1 || port > 65535)
        throw CommunicationException("Not a host and port: " + address_.ToString().ToUtf8());
    // A repeated Connect replaces the earlier client and so picks up a time-out set since then.
    client_ = std::make_unique<httplib::Client>(host, port);
    const std::chrono::milliseconds timeout(timeoutMilliseconds_);
    // The connection time-out is split into whole seconds and the microseconds left over: 2500 ms
    // becomes 2 s and 500000 us.
    const time_t seconds = static_cast<time_t>(timeoutMilliseconds_ / 1000);
    const time_t microseconds = static_cast<time_t>((timeoutMilliseconds_ % 1000) * 1000);
    client_->set_connection_timeout(seconds, microseconds);
    client_->set_read_timeout(timeout);
    client_->set_write_timeout(timeout);
    client_->set_keep_alive(false);
}

void ClientConnection::Send(const Request& request, const char* body, USize length)
{
    if (client_ == nullptr)
        throw CommunicationException("Not connected: " + address_.ToString().ToUtf8());
    if (request.GetVersion() != MessageHeader::HTTPVersion::Version11)
        throw CommunicationException("Only HTTP/1.1 requests are sent.");
    const char* method = MethodText(request.GetMethod());
    if (method == nullptr)
        throw CommunicationException("Unknown request method.");

    httplib::Request message;
    message.method = method;
    message.path = request.GetPath().ToUtf8();
    // The header map accepts repeated names, so a field added twice is sent twice.
    for (const auto& [name, value] : request.GetRequestHeaderFieldCollection().GetFields())
        message.headers.emplace(name.ToUtf8(), value.ToUtf8());
    if (body != nullptr && length > 0)
        message.body.assign(body, length);

    const httplib::Result result = client_->send(message);
    // The result is empty only when no answer was obtained; a status such as 404 or 500 is still
    // an answer and does not throw.
    if (!result)
        throw CommunicationException("Request to " + address_.ToString().ToUtf8() + " failed: " + httplib::to_string(result.error()));
}

void ClientConnection::Close(bool force)
{
    // Makes a second Close, or the destructor after a Close, do nothing.
    if (client_ == nullptr)
        return;
    if (force)
        client_->stop();
    client_.reset();
}

}  // namespace Client

}  // namespace HTTP
