// The MySQL server restarts while the operator works on the grid: the export connects
// once more with the same section and writes the whole file. Runs on the second private
// server, before the test that stops it; POSIX only, as the server's script restarts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "commands.h"
#include "expected_run.h"
#include "exports.h"
#include "fixtures.h"
#include "mariadb_server.h"
#include "source.h"
#include "status_mapping.h"

namespace fixora {
namespace {

TEST(MysqlServerRestartTest, ExportAfterTheServerRestarted) {
    const char* state = std::getenv("FIXORA_OWN_MARIADB_STATE");
    ASSERT_NE(state, nullptr) << "run the tests through ctest";
    const test::MariadbServer own = test::LoadMariadbServer("FIXORA_OWN_MARIADB_STATE");
    const SourceValues values = test::ReaderValues(own);
    Source source;
    StatusTable statuses;
    source.OpenSource(Engine::MySQL, values);
    source.BindSource(Engine::MySQL);
    PopulateStatusGrid(source, statuses);

    ASSERT_EQ(
        test::RunCommand(std::string(FIXORA_SERVER_SCRIPT) + " restart " + test::Quote(state)), 0);

    test::LogLines log;
    std::string file;
    ASSERT_NO_THROW(file = test::ExportIntoMemory(source, statuses, log.function()));
    EXPECT_TRUE(file == test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_EQ(log.lines, test::kExportLog);
    EXPECT_FALSE(source.SQLTransaction1.Active());
}

}  // namespace
}  // namespace fixora
