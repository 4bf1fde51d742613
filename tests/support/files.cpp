/*
 * Converts between UTF-8 strings and filesystem paths by copying the bytes as char8_t. Whole files
 * are read and written in binary mode, so line ends are not translated. A failure throws
 * std::runtime_error naming the path.
 */
#include "files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixora::test {

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary);
    out << bytes;
    // The check comes after the write, so a failed open and a failed write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace fixora::test
