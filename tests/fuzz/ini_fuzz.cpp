// IniFile::Parse and Value against a plain reader that follows the reading rules
// line by line: every section and key named in the input must give the same value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ini_file.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(Trim(bytes.substr(start, i - start)));
            if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    return lines;
}

bool IsHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The first section of that name; in it, the first key of that name.
std::string Reference(const std::vector<std::string_view>& lines, std::string_view section,
                      std::string_view key) {
    if (section.empty()) return {};
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i].front() == ';') continue;
        if (IsHeader(lines[i]) && SameName(lines[i].substr(1, lines[i].size() - 2), section)) break;
    }
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.front() == ';') continue;
        if (IsHeader(line)) break;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (SameName(Trim(line.substr(0, eq)), key)) return std::string(Trim(line.substr(eq + 1)));
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fixora::IniFile ini = fixora::IniFile::Parse(bytes);
    const std::vector<std::string_view> lines = Lines(bytes);

    std::vector<std::string_view> sections = {"db_0", "db_10", ""};
    std::vector<std::string_view> keys = {"description", "database", "engine", "dbfile", ""};
    for (const std::string_view line : lines) {
        if (IsHeader(line)) sections.push_back(line.substr(1, line.size() - 2));
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) keys.push_back(Trim(line.substr(0, eq)));
    }
    // Bounded: the reference is quadratic.
    if (sections.size() > 64) sections.resize(64);
    if (keys.size() > 64) keys.resize(64);
    for (const std::string_view section : sections) {
        for (const std::string_view key : keys) {
            if (ini.Value(section, key) != Reference(lines, section, key)) std::abort();
        }
    }
    return 0;
}
