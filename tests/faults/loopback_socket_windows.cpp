// Winsock, started once with the first socket.
#include <winsock2.h>

#include <stdexcept>

#include "loopback_socket.h"

namespace fixora::faults {
namespace {

SOCKET Native(Socket socket) { return static_cast<SOCKET>(socket); }

bool Started() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace

Socket BindLoopback(bool listening, std::string& port) {
    const SOCKET fd = Started() ? ::socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (fd == INVALID_SOCKET || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        (listening && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd != INVALID_SOCKET) closesocket(fd);
        throw std::runtime_error("cannot set up a loopback port");
    }
    port = std::to_string(ntohs(address.sin_port));
    return static_cast<Socket>(fd);
}

Socket ConnectLoopback(const std::string& port) {
    const SOCKET fd = Started() ? ::socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(std::stoi(port)));
    if (fd == INVALID_SOCKET ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd != INVALID_SOCKET) closesocket(fd);
        return kNoSocket;
    }
    return static_cast<Socket>(fd);
}

bool Readable(Socket socket, int timeout_ms) {
    WSAPOLLFD waiting{Native(socket), POLLIN, 0};
    return WSAPoll(&waiting, 1, timeout_ms) == 1;
}

Socket AcceptClient(Socket listener) {
    return static_cast<Socket>(::accept(Native(listener), nullptr, nullptr));
}

long Send(Socket socket, const char* data, std::size_t size) {
    return ::send(Native(socket), data, static_cast<int>(size), 0);
}

long Receive(Socket socket, char* buffer, std::size_t size) {
    return ::recv(Native(socket), buffer, static_cast<int>(size), 0);
}

void CloseSocket(Socket socket) { closesocket(Native(socket)); }

}  // namespace fixora::faults
