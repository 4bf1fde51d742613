#include "source/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>

#include "source/errors.h"
#include "source/native_files.h"

namespace fixora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Compared as unsigned: bytes of UTF-8 sequences (0x80 and up) are never blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Only A-Z fold; every other byte, including letters outside ASCII, is compared as is.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = FoldAscii(c);
    return folded;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const std::string& path) { return FilePtr(OpenFileForReading(path)); }

ConfigError ReadError(const std::string& path, int error) {
    return ConfigError("Nie można odczytać pliku \"" + path + "\": " + std::generic_category().message(error));
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());

    IniFile ini;
    // Folded names seen so far, so that a later duplicate is dropped at once and
    // lookups only ever meet the first occurrence.
    std::unordered_set<std::string> sectionNames;
    std::unordered_set<std::string> keyNames;
    // The section receiving keys; none before the first header and under a duplicate one.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone;

    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = Trim(bytes.substr(pos, end - pos));
        // CR LF splits into a line and an empty one; the empty one is skipped below.
        pos = end + 1;

        if (line.empty() || line.front() == ';') continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string_view name = line.substr(1, line.size() - 2);
            if (sectionNames.insert(Folded(name)).second) {
                ini.sections_.push_back(Section{std::string(name), {}});
                current = ini.sections_.size() - 1;
                keyNames.clear();
            } else {
                current = kNone;
            }
            continue;
        }
        if (current == kNone) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        if (!keyNames.insert(Folded(key)).second) continue;
        ini.sections_[current].entries.push_back(
            Entry{std::string(key), std::string(Trim(line.substr(equals + 1)))});
    }
    return ini;
}

IniFile IniFile::Load(const std::string& path) {
    const FilePtr file = OpenForReading(path);
    if (!file) {
        const int error = errno;
        // No file (or a folder on the way that is not a folder): nothing configured yet.
        if (error == ENOENT || error == ENOTDIR) return IniFile{};
        throw ReadError(path, error);
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, count);
        if (count < sizeof buffer) break;
    }
    // A folder opens fine on POSIX and only fails here, with EISDIR.
    if (std::ferror(file.get())) throw ReadError(path, errno);
    return Parse(bytes);
}

std::string IniFile::Value(std::string_view section, std::string_view key) const {
    if (section.empty()) return {};
    for (const Section& candidate : sections_) {
        if (!SameName(candidate.name, section)) continue;
        for (const Entry& entry : candidate.entries) {
            if (SameName(entry.key, key)) return entry.value;
        }
        return {};
    }
    return {};
}

}  // namespace fixora
