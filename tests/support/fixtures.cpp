/*
 * Locates fixtures under the build-time FIXORA_FIXTURES_DIR and loads an expected import file with
 * each LF turned into CR LF.
 */
#include "fixtures.h"

#include "files.h"

namespace fixora::test {

std::string FixturePath(const std::string& name) {
    return std::string(FIXORA_FIXTURES_DIR) + "/" + name;
}

std::string ExpectedImport(const std::string& name) {
    const std::string lf = ReadFile(FixturePath(name));
    std::string crlf;
    crlf.reserve(lf.size() + lf.size() / 20);
    for (char c : lf) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    return crlf;
}

}  // namespace fixora::test
