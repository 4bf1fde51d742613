#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pulse.h"
#include "source_row.h"

namespace fixora {

// An open SELECT: steps through its rows.
class Cursor {
  public:
    virtual ~Cursor() = default;
    // The number of columns of the result.
    virtual int Columns() const = 0;
    // Moves to the next row and fills row; false at the end. Throws DatabaseError.
    virtual bool Next(SourceRow& row) = 0;
};

// How a read that spans many queries ends: by the statement that keeps it, or the one
// that gives it up (a transaction's, or UNLOCK TABLES for tables locked instead).
struct ReadEnding {
    std::string commit = "COMMIT";
    std::string rollback = "ROLLBACK";
};

// What the transaction and the query need of either engine's connection.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual bool IsOpen() const = 0;
    virtual void Execute(const std::string& sql) = 0;
    virtual std::unique_ptr<Cursor> Select(const std::string& sql) = 0;
    // Starts the one read of tables that the queries until its end join (ReadSnapshot,
    // source.h), each engine in its own way, and tells how it ends.
    virtual ReadEnding StartSnapshot(const std::vector<std::string>& tables) = 0;

    // The window's pulse, for this connection's waits and reads (pulse.h).
    void SetPulse(PulseFunction pulse) { pulse_ = std::move(pulse); }

  protected:
    const PulseFunction& Pulse() const { return pulse_; }

  private:
    PulseFunction pulse_;
};

}  // namespace fixora
