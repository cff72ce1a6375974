#include "server/Sockets.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace DevHost::Sockets {

namespace {

int ChunkSize(std::size_t size)
{
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

bool WaitFor(socket_t socket, Event event, std::chrono::milliseconds timeout)
{
    WSAPOLLFD polled{socket, static_cast<SHORT>(event == Event::Readable ? POLLRDNORM : POLLWRNORM), 0};
    return ::WSAPoll(&polled, 1, static_cast<INT>(timeout.count())) > 0;
}

ssize_t Receive(socket_t socket, char* data, std::size_t size)
{
    return ::recv(socket, data, ChunkSize(size), 0);
}

ssize_t Send(socket_t socket, const char* data, std::size_t size)
{
    return ::send(socket, data, ChunkSize(size), 0);
}

// Here a socket waits or not for all of its calls at once (no flag does it for one call), and the
// library's sockets wait: the caller waits for the socket and then makes the waiting call.
std::optional<ssize_t> ReceiveNow(socket_t, char*, std::size_t)
{
    return std::nullopt;
}

std::optional<ssize_t> SendNow(socket_t, const char*, std::size_t)
{
    return std::nullopt;
}

bool Address(socket_t socket, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    int length = sizeof address;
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
    ::shutdown(socket, SD_BOTH);
    ::closesocket(socket);
}

void MakePortExclusive(socket_t socket)
{
    // SO_REUSEADDR would here let another socket take over a port in use; this option refuses
    // any other socket on the port.
    BOOL yes = TRUE;
    ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

}  // namespace DevHost::Sockets
