#include "ini_file.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "errors.h"
#include "file_access.h"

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

// The form in which names that SameName finds equal are the same bytes.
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

constexpr const char* kReadAdvice =
    ". Sprawdź, czy config.ini jest zwykłym plikiem i czy wolno ci go czytać (albo skopiuj folder "
    "DRUV tam, gdzie wolno), i wybierz folder ponownie";

ConfigError ReadError(const std::string& path, int error) {
    return ConfigError("Nie można odczytać pliku \"" + path +
                       "\": " + std::generic_category().message(error) + kReadAdvice);
}

ConfigError NotARegularFile(const std::string& path) {
    return ConfigError("Nie można odczytać pliku \"" + path + "\": nie jest zwykłym plikiem");
}

// Notepad's "Unicode": two bytes a character; read as DRUV's one-byte text it would hold
// no section at all. The encoding's name, or none.
const char* Utf16Encoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return "UTF-16 LE";
    if (bytes.starts_with("\xFE\xFF")) return "UTF-16 BE";
    // Without a byte order mark: the first two characters, one-byte ones (a section
    // header starts with "["), each with a NUL byte beside it.
    if (bytes.size() < 4) return nullptr;
    const auto nul = [&](std::size_t i) { return bytes[i] == '\0'; };
    if (!nul(0) && nul(1) && !nul(2) && nul(3)) return "UTF-16 LE";
    if (nul(0) && !nul(1) && nul(2) && !nul(3)) return "UTF-16 BE";
    return nullptr;
}

ConfigError WrittenInUtf16(const std::string& path, const char* encoding) {
    return ConfigError("Nie można odczytać pliku \"" + path + "\": jest zapisany w kodowaniu " +
                       encoding +
                       ", a DRUV zapisuje config.ini po jednym bajcie na znak; zapisz go "
                       "ponownie w kodowaniu ANSI lub UTF-8");
}

ConfigError TooLarge(const std::string& path) {
    return ConfigError("Nie można odczytać pliku \"" + path + "\": jest większy niż 64 MiB");
}

// The bytes of the file; false when there is none.
bool ReadConfig(const std::string& path, std::string& bytes) {
    const WholeFileRead read = ReadWholeFile(path, kMaxConfigSize, bytes);
    using Outcome = WholeFileRead::Outcome;
    switch (read.outcome) {
        case Outcome::Read:
            return true;
        case Outcome::NotOpened:
            // No file (or a folder on the way that is not a folder): nothing configured yet.
            if (read.error == ENOENT || read.error == ENOTDIR) return false;
            break;
        case Outcome::NotARegularFile:
            throw NotARegularFile(path);
        case Outcome::TooLarge:
            throw TooLarge(path);
        case Outcome::Failed:
            break;
    }
    throw ReadError(path, read.error);
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes, const std::vector<std::string>& only) {
    return ParseOwned(std::string(bytes), only);
}

IniFile IniFile::ParseOwned(std::string owned, const std::vector<std::string>& only) {
    const auto kept = [&only](std::string_view name) {
        if (only.empty()) return true;
        for (const std::string& wanted : only) {
            if (SameName(name, wanted)) return true;
        }
        return false;
    };
    IniFile ini;
    ini.text_ = std::make_unique<std::string>(std::move(owned));
    std::string_view bytes = *ini.text_;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());

    // The section receiving keys; none before the first header and under a duplicate one.
    // Its keys are all kept: a lookup meets the first of a name first.
    Section* current = nullptr;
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
            current = kept(name) ? ini.Add(name) : nullptr;
            continue;
        }
        if (!current) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        ini.entries_.push_back(Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
        current->end = static_cast<std::uint32_t>(ini.entries_.size());
    }
    return ini;
}

const IniFile::Section* IniFile::Find(std::string_view name) const {
    const auto found = index_.find(Folded(name));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section* IniFile::Add(std::string_view name) {
    if (!index_.try_emplace(Folded(name), sections_.size()).second) return nullptr;
    const auto here = static_cast<std::uint32_t>(entries_.size());
    sections_.push_back(Section{name, here, here});
    return &sections_.back();
}

std::optional<IniFile> IniFile::LoadIfPresent(const std::string& path,
                                              const std::vector<std::string>& only) {
    std::string bytes;
    if (!ReadConfig(path, bytes)) return std::nullopt;
    if (const char* encoding = Utf16Encoding(bytes)) throw WrittenInUtf16(path, encoding);
    return ParseOwned(std::move(bytes), only);
}

IniFile IniFile::Load(const std::string& path, const std::vector<std::string>& only) {
    std::optional<IniFile> ini = LoadIfPresent(path, only);
    return ini ? std::move(*ini) : IniFile{};
}

std::string IniFile::Value(std::string_view section, std::string_view key) const {
    if (section.empty()) return {};
    const Section* found = Find(section);
    if (!found) return {};
    for (std::size_t i = found->first; i < found->end; ++i) {
        if (SameName(entries_[i].key, key)) return std::string(entries_[i].value);
    }
    return {};
}

}  // namespace fixora
