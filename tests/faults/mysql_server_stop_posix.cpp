// The server stopped by its own script, as the tests' other servers are.
#include <gtest/gtest.h>

#include "commands.h"
#include "mysql_server_stop.h"

namespace fixora::faults {

void StopServer(const std::string& state, AdminConnection&) {
    EXPECT_EQ(test::RunCommand(std::string(FIXORA_SERVER_SCRIPT) + " stop " + test::Quote(state)),
              0);
}

}  // namespace fixora::faults
