#pragma once

#include <string>

namespace fixora::test {

// A file of tests/fixtures.
std::string FixturePath(const std::string& name);
// The hand-written expected import file, with the CR LF line ends the writer uses.
std::string ExpectedImport(const std::string& name);

}  // namespace fixora::test
