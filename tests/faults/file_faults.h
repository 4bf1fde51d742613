#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "export_run.h"
#include "fixtures.h"

// What the file fault tests share with their platform halves (file_faults_test.cpp,
// file_faults_posix_test.cpp, file_faults_windows_test.cpp).
namespace fixora {

// Every order carries 1 MiB more of remarks, so the writer has to write part of the
// file while the orders are still being read.
inline constexpr std::size_t kPadding = std::size_t{1} << 20;
inline constexpr const char* kPadOrders =
    "update repairs set sComment = coalesce(sComment, '') || replace(hex(zeroblob(524288)), '0', "
    "'x')";

// With kPadOrders run `times` times.
inline std::string PaddedExpectedImport(int times = 1) {
    const std::size_t padding = kPadding * static_cast<std::size_t>(times);
    std::string expected = test::ExpectedImport("druv_fixture.expected.xml");
    // An order's remarks follow its repair actions.
    const std::string before = "</repair_actions>\r\n      <remarks>";
    for (std::size_t at = expected.find(before); at != std::string::npos;
         at = expected.find(before, at)) {
        at = expected.find("</remarks>", at + before.size());
        expected.insert(at, std::string(padding, 'x'));
        at += padding;
    }
    return expected;
}

// A replacement keeps the earlier file's permission bits: a file of customers' names,
// addresses and phones that only its owner may read stays so (POSIX; Windows lists the
// cases as skipped).
class ImportFileModeTest : public ::testing::TestWithParam<unsigned> {};
inline const auto kImportFileModes = ::testing::Values(0600u, 0640u, 0604u);
inline std::string ImportFileModeName(const ::testing::TestParamInfo<unsigned>& info) {
    return "Mode0" + std::to_string(info.param >> 6) + std::to_string((info.param >> 3) & 7) +
           std::to_string(info.param & 7);
}

inline const std::string kFileErrorPrefix = "File handling error occurred. Details: EInOutError/";
inline const std::string kEarlierImport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<import>\r\n</import>\r\n";

}  // namespace fixora
