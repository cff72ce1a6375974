#pragma once

// The kit's HTTP client: a request (method, path, protocol version, header fields) sent over a
// client connection to the address it was made for. Failures to connect or send throw
// HTTP::Client::CommunicationException.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/GSException.hpp"
#include "GSRoot/UniString.hpp"
#include "IO/URI.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace httplib {
class Client;
}

namespace HTTP {

namespace MessageHeader {

enum class HTTPVersion { Version10, Version11 };

enum class HeaderFieldName { Accept, ContentType, UserAgent };

// The field name as it goes on the wire ("Content-Type" ...).
GS::UniString HeaderFieldNameText(HeaderFieldName name);

// The methods, by the library's numbers.
enum class Method : Int32 { Get = 1, Head = 2, Post = 3, Put = 4, Delete = 5 };

class HeaderFieldCollection {
public:
    using Field = std::pair<GS::UniString, GS::UniString>;

    void Add(HeaderFieldName name, const GS::UniString& value) { fields_.emplace_back(HeaderFieldNameText(name), value); }
    void Add(const GS::UniString& name, const GS::UniString& value) { fields_.emplace_back(name, value); }
    const std::vector<Field>& GetFields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

}  // namespace MessageHeader

namespace Client {

class CommunicationException : public GS::GSException {
public:
    using GS::GSException::GSException;
    const char* GetName() const noexcept override { return "CommunicationException"; }
};

class Request {
public:
    Request(MessageHeader::Method method, const GS::UniString& path, MessageHeader::HTTPVersion version)
        : method_(method), path_(path), version_(version)
    {
    }

    MessageHeader::Method GetMethod() const { return method_; }
    const GS::UniString& GetPath() const { return path_; }
    MessageHeader::HTTPVersion GetVersion() const { return version_; }
    MessageHeader::HeaderFieldCollection& GetRequestHeaderFieldCollection() { return fields_; }
    const MessageHeader::HeaderFieldCollection& GetRequestHeaderFieldCollection() const { return fields_; }

private:
    MessageHeader::Method method_;
    GS::UniString path_;
    MessageHeader::HTTPVersion version_;
    MessageHeader::HeaderFieldCollection fields_;
};

// One connection to an "http://host:port/" address. The library adds the fields every HTTP/1.1
// request needs (Host, Content-Length) to those the request carries.
class ClientConnection {
public:
    explicit ClientConnection(const IO::URI& address);
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // The time-out in milliseconds, for connecting, for each write and for the wait for the
    // answer alike (default 10000).
    void SetTimeout(UInt32 milliseconds) { timeoutMilliseconds_ = milliseconds; }
    UInt32 GetTimeout() const { return timeoutMilliseconds_; }

    // Checks the address and prepares the connection; the socket itself opens with the first
    // request.
    void Connect();
    // Sends the request with its body and waits for the answer, within the time-out. The answer
    // is not examined: a peer that answers at all has received the request.
    void Send(const Request& request, const char* body, USize length);
    // Closes the socket; with force, a request still under way is abandoned.
    void Close(bool force);

private:
    IO::URI address_;
    UInt32 timeoutMilliseconds_ = 10000;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace Client

}  // namespace HTTP
