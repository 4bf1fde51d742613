#pragma once

#include <string>

#include "mysql_fault_support.h"

namespace fixora::faults {

// Stops the test's own server, whose state file is state: by its script on POSIX
// (mysql_server_stop_posix.cpp), by a SHUTDOWN over watcher on Windows, where the server
// runs on the Linux side (mysql_server_stop_windows.cpp).
void StopServer(const std::string& state, AdminConnection& watcher);

}  // namespace fixora::faults
