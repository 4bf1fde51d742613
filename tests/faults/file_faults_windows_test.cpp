// The POSIX-only file fault tests as Windows runs them: each skips with its reason
// (file_faults_posix_test.cpp holds them whole).
#include <gtest/gtest.h>

#include <string>

#include "fault_support.h"

namespace fixora {
namespace {

// A replacement keeps the earlier file's permission bits: a file of customers' names,
// addresses and phones that only its owner may read stays so.
class ImportFileModeTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ImportFileModeTest, ReplacementKeepsThePermissionBits) {
    FIXORA_POSIX_ONLY("a file's owner and permission bits");
    FIXORA_ROOT_ONLY("the earlier file given to another user (chown)");
    FIXORA_AS_NOBODY();
}

INSTANTIATE_TEST_SUITE_P(Faults, ImportFileModeTest, ::testing::Values(0600u, 0640u, 0604u),
                         [](const auto& info) {
                             return "Mode0" + std::to_string(info.param >> 6) +
                                    std::to_string((info.param >> 3) & 7) +
                                    std::to_string(info.param & 7);
                         });

// A full disk for real: a 64 KiB file system (tmpfs, in a mount namespace of the
// test's own) as the working folder; then the operator makes room and runs again.
TEST(DiskFullTest, FullFileSystemStopsCleanlyAndTheNextRunCompletes) {
    FIXORA_POSIX_ONLY("a mount namespace with a small tmpfs");
    FIXORA_ROOT_ONLY("a mount namespace with a small tmpfs (unshare --mount, mount)");
}

}  // namespace
}  // namespace fixora
