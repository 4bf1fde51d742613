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

// What a fake server's greeting offers.
enum class Offer {
    Plain,           // MariaDB 10.11 without TLS: logins by plugin, mysql_native_password first
    Tls,             // the same with TLS
    NoLoginMethods,  // MySQL 5.1: no TLS, no plugins, only the 4.1 and the old scramble
};

// A handshake packet (protocol 10) as a real server starts it.
inline std::string Greeting(Offer offer = Offer::Plain) {
    const bool methods = offer != Offer::NoLoginMethods;
    std::string payload =
        std::string("\x0a") + (methods ? "5.5.5-10.11.6-MariaDB" : "5.1.73-log") + '\0';
    payload += std::string("\x01\x00\x00\x00", 4) + "abcdefgh" + '\0';
    // Capabilities, low half: CLIENT_SSL (0x0800) only with TLS.
    payload += offer == Offer::Tls ? std::string("\xfe\xff", 2) : std::string("\xfe\xf7", 2);
    payload += std::string("\x2d\x02\x00", 3);
    // High half: CLIENT_PLUGIN_AUTH (0x0008) and the rest of a 10.11 server, or nothing.
    payload += methods ? std::string("\xff\x81\x15", 3) : std::string("\x00\x00\x00", 3);
    payload += std::string(10, '\0') + "ijklmnopqrst" + '\0';
    if (methods) payload += std::string("mysql_native_password") + '\0';
    std::string packet(4, '\0');
    packet[0] = static_cast<char>(payload.size());
    return packet + payload;
}

// A loopback peer that accepts every client and hangs up at once, before any greeting.
class HangingUpServer {
  public:
    HangingUpServer() : listener_(true) {
        thread_ = std::thread([this] {
            while (!stop_) {
                const Socket client = listener_.Accept(100);
                if (Valid(client)) CloseSocket(client);
            }
        });
    }
    ~HangingUpServer() {
        stop_ = true;
        thread_.join();
    }
    HangingUpServer(const HangingUpServer&) = delete;
    HangingUpServer& operator=(const HangingUpServer&) = delete;

    const std::string& port() const { return listener_.port(); }

  private:
    LoopbackPort listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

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
