// The server runs on the Linux side: it is told to shut down, as its script does.
#include <stdexcept>

#include "mysql_server_stop.h"

namespace fixora::faults {

void StopServer(const std::string&, AdminConnection& watcher) {
    try {
        watcher.Execute("SHUTDOWN");
    } catch (const std::runtime_error&) {
        // The connection may go before its answer.
    }
}

}  // namespace fixora::faults
