#pragma once

// The client's side of a stand-in's connection: the socket as it stands, or, once the
// client asked for it, the server's end of TLS over it.
#include <memory>
#include <string>

#include "loopback_socket.h"

namespace fixora::faults {

class ClientChannel {
  public:
    explicit ClientChannel(Socket socket) : socket_(socket) {}
    virtual ~ClientChannel() = default;
    ClientChannel(const ClientChannel&) = delete;
    ClientChannel& operator=(const ClientChannel&) = delete;

    Socket socket() const { return socket_; }
    // Bytes within timeout_ms (0 when none came), or -1 at the end of the stream.
    virtual long Receive(char* buffer, std::size_t size, int timeout_ms);
    virtual bool SendAll(const std::string& bytes);
    virtual bool Tls() const { return false; }

  private:
    Socket socket_;
};

// Whether this platform's stand-ins can play a TLS server (POSIX: OpenSSL; Windows: no).
bool StandInTlsAvailable();
// The server's end of a TLS handshake on socket, with a certificate of its own making;
// nullptr when the handshake failed. stand_in_tls_posix.cpp, stand_in_tls_windows.cpp.
std::unique_ptr<ClientChannel> AcceptTls(Socket socket);

}  // namespace fixora::faults
