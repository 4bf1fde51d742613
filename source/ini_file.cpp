#include "ini_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>

#ifdef _WIN32
#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "errors.h"
#include "file_handle.h"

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

// Far above any real config.ini (a few KiB), far below what would fill the memory.
constexpr std::size_t kMaxConfigSize = std::size_t{64} << 20;

ConfigError ReadError(const std::string& path, int error) {
    return ConfigError("Nie można odczytać pliku \"" + path +
                       "\": " + std::generic_category().message(error));
}

ConfigError NotARegularFile(const std::string& path) {
    return ConfigError("Nie można odczytać pliku \"" + path + "\": nie jest zwykłym plikiem");
}

ConfigError TooLarge(const std::string& path) {
    return ConfigError("Nie można odczytać pliku \"" + path + "\": jest większy niż 64 MiB");
}

#ifdef _WIN32
// The bytes of the file; false when there is none.
bool ReadConfig(const std::string& path, std::string& bytes) {
    // Paths are UTF-8; the narrow fopen would take them in the ANSI code page.
    const std::filesystem::path native(std::u8string(path.begin(), path.end()));
    std::error_code status_error;
    const auto status = std::filesystem::status(native, status_error);
    if (!status_error && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status)) {
        throw NotARegularFile(path);
    }
    const FileHandle file(_wfopen(native.c_str(), L"rb"));
    if (!file) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return false;
        throw ReadError(path, error);
    }
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, count);
        if (bytes.size() > kMaxConfigSize) throw TooLarge(path);
        if (count < sizeof buffer) break;
    }
    if (std::ferror(file.get())) throw ReadError(path, errno);
    return true;
}
#else
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

bool ReadConfig(const std::string& path, std::string& bytes) {
    // Without blocking: a FIFO in config.ini's place must not wait for a writer. What
    // it is, is then asked of the open file, not of the name.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        // No file (or a folder on the way that is not a folder): nothing configured yet.
        if (error == ENOENT || error == ENOTDIR) return false;
        throw ReadError(path, error);
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw ReadError(path, errno);
    if (S_ISDIR(info.st_mode)) throw ReadError(path, EISDIR);
    // Devices such as /dev/zero never end.
    if (!S_ISREG(info.st_mode)) throw NotARegularFile(path);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxConfigSize) throw TooLarge(path);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw ReadError(path, errno);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // It may grow while it is read.
        if (bytes.size() > kMaxConfigSize) throw TooLarge(path);
    }
    return true;
}
#endif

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
    std::string bytes;
    if (!ReadConfig(path, bytes)) return IniFile{};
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
