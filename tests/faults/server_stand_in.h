#pragma once

// A stand-in for another MySQL server in front of the tests' private MariaDB: it passes
// every connection through, and answers the statements it has a rule for as that server
// would (an older one that does not know them), or hands the server another statement.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_peers.h"
#include "loopback_socket.h"

namespace fixora::faults {

// What the stand-in does with a statement that holds `holding` (any case).
struct StatementRule {
    std::string holding;
    // The server's error, as the stand-in's server gives it; code 0: none.
    unsigned code = 0;
    std::string state;  // SQLSTATE, five characters
    std::string message;
    // With no error: the statement the server gets instead.
    std::string instead;
};

// MySQL 5.5 before 5.5.3 and 5.1 do not know utf8mb4, nor lock_wait_timeout; every
// server before MySQL 5.6.5 and MariaDB 10.0 refuses READ ONLY after the snapshot.
StatementRule RefusedReadOnlySnapshot();
StatementRule UnknownLockWaitTimeout();
StatementRule UnknownUtf8mb4();

class ServerStandIn {
  public:
    // server_port: the real server on 127.0.0.1. knows_utf8mb4 false: a utf8mb4 collation
    // asked for in the login is replaced by latin1's, the default such a server then
    // takes.
    ServerStandIn(std::string server_port, std::vector<StatementRule> rules,
                  bool knows_utf8mb4 = true);
    ~ServerStandIn();
    ServerStandIn(const ServerStandIn&) = delete;
    ServerStandIn& operator=(const ServerStandIn&) = delete;

    const std::string& port() const { return listener_.port(); }
    // Every statement the clients sent, in order, as they sent it.
    std::vector<std::string> Statements() const;
    // The connections it has accepted so far.
    int Connections() const { return connections_; }
    // From now on it passes nothing on, either way, and answers nothing: a server that
    // stopped answering (its connections and new ones stay open).
    void Stall() { stalled_ = true; }

  private:
    void Accept();
    void Relay(Socket client);
    // Handles the client's complete packets at the start of pending; true to go on.
    bool FromClient(std::string& pending, Socket client, Socket server, bool& logged_in);

    std::string server_port_;
    std::vector<StatementRule> rules_;
    bool knows_utf8mb4_;
    LoopbackPort listener_;
    mutable std::mutex mutex_;
    std::vector<std::string> statements_;
    std::atomic<int> connections_{0};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};

}  // namespace fixora::faults
