#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fixora {

// A parsed INI text, read the way DRUV's config.ini is meant to be read:
// UTF-8 bytes, optional BOM, CR LF / LF / CR line ends, lines trimmed of bytes
// <= 32, ';' comments at the line start only, first occurrence of a section or
// key wins, ASCII-case-insensitive names.
class IniFile {
  public:
    IniFile() = default;
    // The parsed values point into the text the file keeps, so it is moved, never copied.
    IniFile(IniFile&&) noexcept = default;
    IniFile& operator=(IniFile&&) noexcept = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Only the sections named in only are kept (every section when it is empty); the
    // others read as absent and cost no memory.
    static IniFile Parse(std::string_view bytes, const std::vector<std::string>& only = {});
    // A missing file reads as empty; one that exists but cannot be read, is not a regular
    // file, is larger than 64 MiB or is written in UTF-16 throws ConfigError.
    static IniFile Load(const std::string& path, const std::vector<std::string>& only = {});
    // The same, but none when there is no file.
    static std::optional<IniFile> LoadIfPresent(const std::string& path,
                                                const std::vector<std::string>& only = {});

    // The value, or the empty text when the section or key is absent (an empty
    // section name reads as absent).
    std::string Value(std::string_view section, std::string_view key) const;

  private:
    static IniFile ParseOwned(std::string bytes, const std::vector<std::string>& only);

    // Indices fit in 32 bits: the file is at most 64 MiB.
    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    // The first section of a name; its entries lie together in entries_, in file order.
    struct Section {
        std::string_view name;
        std::uint32_t first;
        std::uint32_t end;
    };
    // The section of that name, or null.
    const Section* Find(std::string_view name) const;
    // Adds a section unless one of its name is there already; the new one, or null.
    Section* Add(std::string_view name);

    // Held on the heap, so that moving the file keeps the views into it valid.
    std::unique_ptr<std::string> text_;
    std::vector<Entry> entries_;
    std::vector<Section> sections_;
    // The position in sections_ of each folded name: a lookup costs the same however
    // many sections the file holds.
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace fixora
