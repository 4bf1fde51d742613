#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fixora {

// A parsed INI text, read the way DRUV's config.ini is meant to be read:
// UTF-8 bytes, optional BOM, CR LF / LF / CR line ends, lines trimmed of bytes
// <= 32, ';' comments at the line start only, first occurrence of a section or
// key wins, ASCII-case-insensitive names.
class IniFile {
  public:
    static IniFile Parse(std::string_view bytes);
    // A missing file reads as empty; one that exists but cannot be read, is not a regular
    // file or is larger than 64 MiB throws ConfigError.
    static IniFile Load(const std::string& path);

    // The value, or the empty text when the section or key is absent (an empty
    // section name reads as absent).
    std::string Value(std::string_view section, std::string_view key) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};

}  // namespace fixora
