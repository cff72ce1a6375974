#pragma once

// The few socket calls the HTTP server makes itself, beside the HTTP library: one side per
// platform (Sockets.Posix.cpp, Sockets.Windows.cpp).

#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>

namespace DevHost::Sockets {

enum class Event { Readable, Writable };

// Whether the socket becomes readable or writable within the time-out.
bool WaitFor(socket_t socket, Event event, std::chrono::milliseconds timeout);
// recv and send, retried when a signal interrupts them; send never raises SIGPIPE.
ssize_t Receive(socket_t socket, char* data, std::size_t size);
ssize_t Send(socket_t socket, const char* data, std::size_t size);
// The same without waiting, where the system can do that per call: nothing when the call would
// have to wait (or the system cannot tell without waiting; then wait and call the above).
std::optional<ssize_t> ReceiveNow(socket_t socket, char* data, std::size_t size);
std::optional<ssize_t> SendNow(socket_t socket, const char* data, std::size_t size);
// The address of the peer (peer true) or of this end; false when the system has none.
bool Address(socket_t socket, bool peer, std::string& ip, int& port);
// The text and port of an IPv4 or IPv6 address (Sockets.cpp).
void ReadAddress(const sockaddr_storage& address, std::string& ip, int& port);
// Listens again with a backlog of ours.
bool Listen(socket_t socket, int backlog);
// Ends both directions and closes the socket.
void Close(socket_t socket);
// Before binding: the port is this server's alone (no other server shares it), and a port
// left in its closing wait by an earlier run can be taken again where the system allows it.
void MakePortExclusive(socket_t socket);

}  // namespace DevHost::Sockets
