// BSD sockets; close-on-exec, so the runners the tests start inherit none.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "loopback_socket.h"

namespace fixora::faults {

Socket BindLoopback(bool listening, std::string& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        (listening && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot set up a loopback port");
    }
    port = std::to_string(ntohs(address.sin_port));
    return fd;
}

Socket ConnectLoopback(const std::string& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return kNoSocket;
    }
    return fd;
}

bool Readable(Socket socket, int timeout_ms) {
    pollfd waiting{static_cast<int>(socket), POLLIN, 0};
    return ::poll(&waiting, 1, timeout_ms) == 1;
}

Socket AcceptClient(Socket listener) {
    return ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
}

long Send(Socket socket, const char* data, std::size_t size) {
    return ::send(static_cast<int>(socket), data, size, MSG_NOSIGNAL);
}

long Receive(Socket socket, char* buffer, std::size_t size) {
    return ::recv(static_cast<int>(socket), buffer, size, 0);
}

void CloseSocket(Socket socket) { ::close(static_cast<int>(socket)); }

}  // namespace fixora::faults
