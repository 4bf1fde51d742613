#include "catalogue.h"

#include <string>

#include "file_paths.h"
#include "ini_file.h"

namespace fixora {
namespace {

constexpr int kLastDatabaseIndex = 10;

IniFile LoadConfig(const std::string& folder) {
    return IniFile::Load(JoinPath(folder, "config.ini"));
}

std::string DatabaseSection(int index) { return "db_" + std::to_string(index); }

std::string EntryText(const IniFile& config, const std::string& section) {
    return config.Value(section, "description") + ": " + config.Value(section, "database");
}

}  // namespace

std::string ReadSectionValue(const std::string& folder, const std::string& section,
                             const std::string& key) {
    // Read afresh every time: the operator may edit config.ini while the tool runs.
    return LoadConfig(folder).Value(section, key);
}

std::vector<std::string> ListDatabases(const std::string& folder) {
    const IniFile config = LoadConfig(folder);
    std::vector<std::string> entries;
    for (int index = 0; index <= kLastDatabaseIndex; ++index) {
        const std::string section = DatabaseSection(index);
        if (config.Value(section, "description").empty()) continue;
        entries.push_back(EntryText(config, section));
    }
    return entries;
}

std::string FindSection(const std::string& folder, const std::string& entry) {
    const IniFile config = LoadConfig(folder);
    // Every index is compared, described or not, and a later match replaces an
    // earlier one; this mirrors how DRUV itself resolves the chosen entry.
    std::string found;
    for (int index = 0; index <= kLastDatabaseIndex; ++index) {
        const std::string section = DatabaseSection(index);
        if (EntryText(config, section) == entry) found = section;
    }
    return found;
}

}  // namespace fixora
