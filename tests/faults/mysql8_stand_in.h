#pragma once

// A stand-in for a MySQL 8 server in front of the tests' private MariaDB. It greets as
// MySQL 8 does, naming caching_sha2_password whatever the user's method, plays the
// server's side of the login for the user's method, and then passes the session through
// to MariaDB, where it logs in itself as a user without password when it played the login.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_peers.h"
#include "stand_in_channel.h"

namespace fixora::faults {

enum class Mysql8User {
    Native,        // mysql_native_password: MariaDB's own switch to it, as MySQL 8 switches
    CachedSha2,    // caching_sha2_password, the user's hash in the server's cache
    UncachedSha2,  // the same after a restart or FLUSH PRIVILEGES: the full login
    Sha256,        // sha256_password
};

struct Mysql8Options {
    Mysql8User user = Mysql8User::Native;
    std::string version = "8.0.36";
    // TLS offered (with a certificate of the stand-in's own; POSIX only).
    bool tls = false;
    // The user's password, for the logins the stand-in plays itself.
    std::string password;
    // The MariaDB user without password the stand-in logs in as after such a login.
    std::string relay_user;
    // The first connection's first ping is answered as MySQL 8.0.24 and later answer a
    // session they closed for idleness: error 4031, and the connection closed.
    bool idle_at_first_ping = false;
};

class Mysql8StandIn {
  public:
    Mysql8StandIn(std::string server_port, Mysql8Options options);
    ~Mysql8StandIn();
    Mysql8StandIn(const Mysql8StandIn&) = delete;
    Mysql8StandIn& operator=(const Mysql8StandIn&) = delete;

    const std::string& port() const { return listener_.port(); }
    int Connections() const { return connections_; }
    // Connections whose login went inside TLS.
    int TlsLogins() const { return tls_logins_; }
    // What the clients sent before the session was passed through, per connection: every
    // byte on the wire, and the login's packets as read (inside TLS when it was up).
    std::vector<std::string> Wire() const;
    std::vector<std::vector<std::string>> LoginPackets() const;
    // From now on the sessions it passes through stand still, either way: a server that
    // stopped answering (the connections stay open).
    void Stall() { stalled_ = true; }

  private:
    struct Connection;
    void Accept();
    void Serve(Socket client, std::size_t index);
    bool Login(Connection& connection, ClientChannel*& channel, std::unique_ptr<ClientChannel>& tls,
               Socket server);
    void PassThrough(Connection& connection, ClientChannel& channel, Socket server);

    std::string server_port_;
    Mysql8Options options_;
    LoopbackPort listener_;
    mutable std::mutex mutex_;
    std::vector<std::string> wire_;
    std::vector<std::vector<std::string>> packets_;
    std::atomic<int> connections_{0};
    std::atomic<int> tls_logins_{0};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace fixora::faults
