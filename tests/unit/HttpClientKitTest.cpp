// The kit's HTTP client against a real listener on 127.0.0.1, and the address and JSON pieces
// the element notifications build on.

#include "GSRoot/ObjectState.hpp"
#include "HTTP/Client.hpp"
#include "IO/URI.hpp"
#include "JSONConversion/JSONConversion.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Polls once a millisecond until the server's thread has entered its loop. Without this wait,
// stop() could come before the loop began, and the join after it would wait for a loop that nobody
// ends. It has no time limit of its own.
void WaitUntilRunning(httplib::Server& server)
{
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Copies of what the handler saw, since the request itself lives only as long as the handler's
// call. The content types are a list because a header can be sent more than once.
struct Received {
    std::string method;
    std::string path;
    std::string version;
    std::vector<std::string> contentTypes;
    std::string contentLength;
    std::string body;
};

// Runs a real HTTP server on its own thread and records the requests it gets. The handler runs on
// a server thread and the test reads from its own, so both take lock_ around requests_. The
// threads hold this object's address, so it has to stay in place while it lives.
class ListeningServer {
public:
    ListeningServer()
    {
        // The handler is registered before listening starts, so no request can arrive without it.
        // It stores the request before the answer goes out, so a client that has its answer can
        // rely on finding it recorded.
        server_.Post("/element_notification", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> guard(lock_);
            Received received{request.method, request.path, request.version, {}, request.get_header_value("Content-Length"), request.body};
            // Gathers each Content-Type header, where a plain lookup would give one and hide a
            // second.
            const auto types = request.headers.equal_range("Content-Type");
            for (auto it = types.first; it != types.second; ++it)
                received.contentTypes.push_back(it->second);
            requests_.push_back(received);
            response.status = 200;
        });
        // The system picks a free port, so tests running side by side do not collide. Binding
        // happens here, before the thread starts, so the port is known at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        WaitUntilRunning(server_);
    }
    ~ListeningServer()
    {
        // Stopping ends the loop that the thread is in. Joining first would wait forever, and
        // destroying a thread that was not joined would end the program.
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    std::vector<Received> Requests()
    {
        // Returns a copy made under the lock, which the test can read without holding it.
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    std::vector<Received> requests_;
};

IO::URI AddressOf(int port)
{
    return IO::URI(GS::UniString(("http://127.0.0.1:" + std::to_string(port) + "/").c_str()));
}

HTTP::Client::Request NotificationRequest()
{
    HTTP::Client::Request request(HTTP::MessageHeader::Method::Post, GS::UniString("/element_notification"),
                                  HTTP::MessageHeader::HTTPVersion::Version11);
    request.GetRequestHeaderFieldCollection().Add(HTTP::MessageHeader::HeaderFieldName::ContentType, GS::UniString("application/json"));
    return request;
}

}  // namespace

TEST(HttpClientKit, SendsTheRequestWithItsOneContentTypeAndTheBodyBytes)
{
    ListeningServer server;
    // The ë takes two bytes in UTF-8, so this body has 21 characters but 22 bytes. A length
    // counted in characters would fail the checks on Content-Length and body.
    const std::string body = "{\"reservedBy\":\"Zo\xC3\xAB\"}\n";
    HTTP::Client::ClientConnection connection(AddressOf(server.Port()));
    connection.SetTimeout(1000);
    connection.Connect();
    connection.Send(NotificationRequest(), body.data(), static_cast<USize>(body.size()));
    connection.Close(true);

    const std::vector<Received> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/element_notification");
    EXPECT_EQ(requests[0].version, "HTTP/1.1");
    EXPECT_EQ(requests[0].contentTypes, std::vector<std::string>{"application/json"});
    EXPECT_EQ(requests[0].contentLength, std::to_string(body.size()));
    EXPECT_EQ(requests[0].body, body);
}

TEST(HttpClientKit, FailuresThrowWithinTheTimeOut)
{
    // A port nobody listens on refuses; a socket that listens but never accepts lets the
    // connection in and never answers.
    int refusingPort = 0;
    {
        httplib::Server probe;
        // Binding and then stopping yields a port that was free a moment ago and now has no
        // listener.
        refusingPort = probe.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { probe.listen_after_bind(); });
        WaitUntilRunning(probe);
        probe.stop();
        serving.join();
    }
    const std::string body = "{}\n";
    {
        HTTP::Client::ClientConnection connection(AddressOf(refusingPort));
        connection.SetTimeout(100);
        // Connecting to a port that refuses does not throw yet; the failure comes out of Send. The
        // 3 passed there is the byte length of the body.
        connection.Connect();
        EXPECT_THROW(connection.Send(NotificationRequest(), body.data(), 3), HTTP::Client::CommunicationException);
    }
    httplib::Server silent;
    silent.Post("/element_notification", [](const httplib::Request&, httplib::Response& response) {
        // The handler answers after 1500 ms, far beyond the client's 100 ms, so the client has to
        // give up before an answer exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.status = 200;
    });
    const int silentPort = silent.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { silent.listen_after_bind(); });
    WaitUntilRunning(silent);
    const auto started = std::chrono::steady_clock::now();
    {
        HTTP::Client::ClientConnection connection(AddressOf(silentPort));
        connection.SetTimeout(100);
        connection.Connect();
        EXPECT_THROW(connection.Send(NotificationRequest(), body.data(), 3), HTTP::Client::CommunicationException);
    }
    // The limit lies between the two times: giving up after about 100 ms passes, while waiting for
    // the answer would take at least 1500 ms and fail.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    silent.stop();
    serving.join();

    // Each address is unusable for one reason: a scheme other than http, no port, no host. These
    // are found by Connect itself, before anything is sent.
    for (const char* address : {"ftp://127.0.0.1:21/", "http://127.0.0.1/", "http://:80/"}) {
        HTTP::Client::ClientConnection connection{IO::URI(GS::UniString(address))};
        EXPECT_THROW(connection.Connect(), HTTP::Client::CommunicationException) << address;
    }
}

TEST(HttpClientKit, AddressParts)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        Int32 port;
        const char* path;
    };
    // The brackets of an IPv6 host and the user part are dropped, and the query stays in the path,
    // which gains a slash if it had none. A missing port and one that is not a number both give 0,
    // while 99999 is passed on unchanged although it is beyond the port range.
    const Case cases[] = {
        {"http://localhost:8080/", "http", "localhost", 8080, "/"},
        {"http://[::1]:9/", "http", "::1", 9, "/"},
        {"http://user@example.org:81/a?b", "http", "example.org", 81, "/a?b"},
        {"http://example.org?x", "http", "example.org", 0, "/?x"},
        {"http://example.org:99999/", "http", "example.org", 99999, "/"},
        {"http://example.org:http/", "http", "example.org", 0, "/"},
    };
    for (const Case& c : cases) {
        const IO::URI uri{GS::UniString(c.text)};
        EXPECT_EQ(uri.GetScheme().ToUtf8(), c.scheme) << c.text;
        EXPECT_EQ(uri.GetHost().ToUtf8(), c.host) << c.text;
        EXPECT_EQ(uri.GetPort(), c.port) << c.text;
        EXPECT_EQ(uri.GetPath().ToUtf8(), c.path) << c.text;
    }
}

TEST(HttpClientKit, JsonTextOfATreeKeepsOrderAndNonAsciiText)
{
    GS::ObjectState message;
    message.Add("elementType", "Wall");
    // CC_UTF8 says how the bytes are to be read; the text mixes a two-byte and a three-byte
    // character.
    message.Add("reservedBy", GS::UniString("Zo\xC3\xAB \xE6\x9D\x8E", CC_UTF8));
    GS::ObjectState tree;
    tree.Add("reservedElements", GS::Array<GS::ObjectState>{message});
    EXPECT_EQ(JSON::CreateFromObjectState(tree, false).ToUtf8(),
              "{\"reservedElements\":[{\"elementType\":\"Wall\",\"reservedBy\":\"Zo\xC3\xAB \xE6\x9D\x8E\"}]}");
    // With true the text is laid out in lines, and the first level is indented by four spaces.
    EXPECT_NE(JSON::CreateFromObjectState(tree, true).ToUtf8().find("\n    \"reservedElements\""), std::string::npos);
}
