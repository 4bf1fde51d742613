#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fixora::faults {

// The socket calls of the tests' fake servers, on the platform's own API
// (loopback_socket_posix.cpp, loopback_socket_windows.cpp). A socket is held in an
// integer that takes both a POSIX descriptor and a Windows SOCKET.
using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

inline bool Valid(Socket socket) { return socket >= 0; }

// A TCP socket on 127.0.0.1, at a port the system picks, listening or only bound; its
// port number in port. Throws when it cannot be set up.
Socket BindLoopback(bool listening, std::string& port);
// A connection to 127.0.0.1 at port (a server of the tests), or kNoSocket.
Socket ConnectLoopback(const std::string& port);
// A client waits (a listener), or bytes or the end of the stream (a connection), within
// timeout_ms.
bool Readable(Socket socket, int timeout_ms);
// The next waiting client (a connection that is not inherited by child processes).
Socket AcceptClient(Socket listener);
// Bytes sent or received, or -1; a peer that has gone raises no signal.
long Send(Socket socket, const char* data, std::size_t size);
long Receive(Socket socket, char* buffer, std::size_t size);
void CloseSocket(Socket socket);

}  // namespace fixora::faults
