#pragma once

// Loopback peers of the MySQL tests that stand for a server that never answers, or
// answers too slowly.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "loopback_socket.h"

namespace fixora::faults {

// A loopback port of this test: listening but never answering (the kernel accepts
// the connection, nobody sends the server's greeting), or bound with nothing listening.
class LoopbackPort {
  public:
    explicit LoopbackPort(bool listening) : fd_(BindLoopback(listening, port_)) {}
    ~LoopbackPort() { CloseSocket(fd_); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    const std::string& port() const { return port_; }
    // A client has connected (and waits in the queue).
    bool Contacted() const { return Readable(fd_, 0); }
    // The next client within timeout_ms, or none (not Valid).
    Socket Accept(int timeout_ms) const {
        if (!Readable(fd_, timeout_ms)) return kNoSocket;
        return AcceptClient(fd_);
    }

  private:
    std::string port_;  // before fd_, whose set-up gives it
    Socket fd_;
};

// A MariaDB handshake packet (protocol 10) as a real server starts it: no TLS, logins by
// plugin, mysql_native_password first.
inline std::string Greeting() {
    std::string payload = std::string("\x0a") + "5.5.5-10.11.6-MariaDB" + '\0';
    payload += std::string("\x01\x00\x00\x00", 4) + "abcdefgh" + '\0';
    payload += std::string("\xfe\xf7\x2d\x02\x00\xff\x81\x15", 8) + std::string(10, '\0');
    payload += std::string("ijklmnopqrst") + '\0' + "mysql_native_password" + '\0';
    std::string packet(4, '\0');
    packet[0] = static_cast<char>(payload.size());
    return packet + payload;
}

// A loopback peer that accepts one client and sends it a server greeting one byte
// every two seconds, for at most 90 bytes (three minutes), or until the test ends.
class TricklingServer {
  public:
    TricklingServer() : listener_(true) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~TricklingServer() {
        stop_ = true;
        thread_.join();
    }
    TricklingServer(const TricklingServer&) = delete;
    TricklingServer& operator=(const TricklingServer&) = delete;

    const std::string& port() const { return listener_.port(); }

  private:
    void Serve() {
        Socket client = kNoSocket;
        const std::string greeting = Greeting();
        std::size_t sent = 0;
        auto next = std::chrono::steady_clock::now();
        while (!stop_ && sent < greeting.size() && sent < 90) {
            if (!Valid(client)) {
                client = listener_.Accept(100);
                next = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() >= next) {
                if (Send(client, greeting.data() + sent, 1) != 1) break;
                ++sent;
                next += std::chrono::seconds(2);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Valid(client)) CloseSocket(client);
    }

    LoopbackPort listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace fixora::faults
