// The POSIX-only file fault tests as Windows runs them: each skips with its reason
// (file_faults_posix_test.cpp holds them whole).
#include <gtest/gtest.h>

#include <string>

#include "fault_support.h"
#include "file_faults.h"

namespace fixora {
namespace {

TEST_P(ImportFileModeTest, ReplacementKeepsThePermissionBits) {
    FIXORA_POSIX_ONLY("a file's owner and permission bits");
    FIXORA_ROOT_ONLY("the earlier file given to another user (chown)");
    FIXORA_AS_NOBODY();
}

INSTANTIATE_TEST_SUITE_P(Faults, ImportFileModeTest, kImportFileModes, ImportFileModeName);

// A full disk for real: a 64 KiB file system (tmpfs, in a mount namespace of the
// test's own) as the working folder; then the operator makes room and runs again.
TEST(DiskFullTest, FullFileSystemStopsCleanlyAndTheNextRunCompletes) {
    FIXORA_POSIX_ONLY("a mount namespace with a small tmpfs");
    FIXORA_ROOT_ONLY("a mount namespace with a small tmpfs (unshare --mount, mount)");
}

}  // namespace
}  // namespace fixora
