/*
 * Wraps the POSIX socket calls and turns their errno outcomes into plain results. Waiting,
 * receiving and sending start over on EINTR, so a signal never looks like a failed connection to
 * the caller. The two non-waiting forms answer an empty optional when the call would block; the
 * caller can then use WaitFor and the waiting form.
 */
#include "server/Sockets.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace DevHost::Sockets {

bool WaitFor(socket_t socket, Event event, std::chrono::milliseconds timeout)
{
    pollfd polled{socket, static_cast<short>(event == Event::Readable ? POLLIN : POLLOUT), 0};
    int ready = 0;
    do
        ready = ::poll(&polled, 1, static_cast<int>(timeout.count()));
    while (ready < 0 && errno == EINTR);
    // poll also counts a socket with an error or a hang-up as ready, so true can mean that the
    // next recv or send will report the failure.
    return ready > 0;
}

ssize_t Receive(socket_t socket, char* data, std::size_t size)
{
    ssize_t received = 0;
    do
        received = ::recv(socket, data, size, 0);
    while (received < 0 && errno == EINTR);
    return received;
}

ssize_t Send(socket_t socket, const char* data, std::size_t size)
{
    ssize_t sent = 0;
    do
        sent = ::send(socket, data, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

std::optional<ssize_t> ReceiveNow(socket_t socket, char* data, std::size_t size)
{
    ssize_t received = 0;
    do
        received = ::recv(socket, data, size, MSG_DONTWAIT);
    while (received < 0 && errno == EINTR);
    // Checked after the loop, while errno still belongs to the last recv. Other errors come back
    // as -1, and 0 still means that the peer has ended its side.
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return std::nullopt;
    return received;
}

std::optional<ssize_t> SendNow(socket_t socket, const char* data, std::size_t size)
{
    ssize_t sent = 0;
    do
        sent = ::send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return std::nullopt;
    return sent;
}

bool Address(socket_t socket, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // The same buffer serves both directions and both address families, since sockaddr_storage is
    // large enough for IPv4 and IPv6.
    if ((peer ? ::getpeername : ::getsockname)(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    ReadAddress(address, ip, port);
    return true;
}

bool Listen(socket_t socket, int backlog)
{
    return ::listen(socket, backlog) == 0;
}

void Close(socket_t socket)
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void MakePortExclusive(socket_t socket)
{
    // Here SO_REUSEADDR only lets a port in its closing wait be taken again; a port another
    // socket listens on stays refused (SO_REUSEPORT, which would share it, is not set).
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace DevHost::Sockets
