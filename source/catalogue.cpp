/*
 * Reads config.ini from the DRUV folder once per Catalogue, keeping only the sections db_0 to
 * db_10, and answers every lookup from that one parsed copy. Read records the path and whether the
 * file existed, and the member lookups all go through ReadSectionValue. The free functions at the
 * end each build a fresh Catalogue or IniFile, so they see the file as it is at the call.
 */
#include "catalogue.h"

#include <optional>
#include <string>
#include <utility>

#include "file_paths.h"

namespace fixora {
namespace {

// Inclusive: sections db_0 through db_10, eleven in all, both here and in every loop below.
constexpr int kLastDatabaseIndex = 10;

// The keys of a database section.
constexpr const char* kEngine = "engine";
constexpr const char* kDescription = "description";
constexpr const char* kDatabase = "database";
constexpr const char* kHostname = "hostname";
constexpr const char* kPassword = "password";
constexpr const char* kUsername = "username";
constexpr const char* kPort = "port";
constexpr const char* kDbfile = "dbfile";

std::string DatabaseSection(int index) { return "db_" + std::to_string(index); }

// Only these are ever looked at; a config.ini of millions of other sections then costs
// no more than reading its bytes.
const std::vector<std::string>& DatabaseSections() {
    // Built on the first call and reused by every Read, so the section filter is not rebuilt for
    // each reading.
    static const std::vector<std::string> sections = [] {
        std::vector<std::string> names;
        for (int index = 0; index <= kLastDatabaseIndex; ++index)
            names.push_back(DatabaseSection(index));
        return names;
    }();
    return sections;
}

}  // namespace

Catalogue Catalogue::Read(const std::string& folder) {
    Catalogue catalogue;
    catalogue.folder_ = folder;
    catalogue.path_ = JoinPath(folder, "config.ini");
    // Throws ConfigError for a file that exists but cannot be read; an absent file gives no value,
    // leaving found_ false and config_ empty, so every lookup returns the empty text.
    std::optional<IniFile> config = IniFile::LoadIfPresent(catalogue.path_, DatabaseSections());
    if (config) {
        catalogue.found_ = true;
        catalogue.config_ = std::move(*config);
    }
    return catalogue;
}

std::string Catalogue::ReadSectionValue(const std::string& section, const std::string& key) const {
    return config_.Value(section, key);
}

EngineSetting Catalogue::EngineOf(const std::string& section) const {
    return ParseEngine(ReadSectionValue(section, kEngine));
}

std::string Catalogue::Description(const std::string& section) const {
    return ReadSectionValue(section, kDescription);
}

SourceValues Catalogue::ReadSourceValues(const std::string& section, Engine engine) const {
    SourceValues values;
    values.section = section;
    switch (engine) {
        case Engine::MySQL:
            values.database = ReadSectionValue(section, kDatabase);
            values.hostname = ReadSectionValue(section, kHostname);
            values.password = ReadSectionValue(section, kPassword);
            values.username = ReadSectionValue(section, kUsername);
            values.port = ReadSectionValue(section, kPort);
            break;
        case Engine::SQLite:
            // The folder is kept only for SQLite, whose dbfile is relative to it; MySQL values
            // carry no folder.
            values.folder = folder_;
            values.dbfile = ReadSectionValue(section, kDbfile);
            break;
        case Engine::Unsupported:
            break;
    }
    return values;
}

std::vector<std::string> Catalogue::ListDatabases() const {
    std::vector<std::string> entries;
    for (int index = 0; index <= kLastDatabaseIndex; ++index) {
        const std::string section = DatabaseSection(index);
        const std::string description = Description(section);
        // A section without a description is left out of the list even if it has other keys; for
        // example db_2 with description Serwis and database druv gives the entry "Serwis: druv".
        if (description.empty()) continue;
        entries.push_back(description + ": " + ReadSectionValue(section, kDatabase));
    }
    return entries;
}

std::string Catalogue::FindSection(const std::string& entry) const {
    // Every index is compared, described or not, and a later match replaces an
    // earlier one; this mirrors how DRUV itself resolves the chosen entry.
    std::string found;
    for (int index = 0; index <= kLastDatabaseIndex; ++index) {
        const std::string section = DatabaseSection(index);
        if (Description(section) + ": " + ReadSectionValue(section, kDatabase) == entry)
            found = section;
    }
    return found;
}

std::vector<std::string> ChangedKeys(const SourceValues& before, const SourceValues& now) {
    // Pairs each key with a pointer to the matching member, so one loop compares all six fields;
    // section and folder are not compared.
    const std::pair<const char*, std::string SourceValues::*> keys[] = {
        {kDatabase, &SourceValues::database}, {kHostname, &SourceValues::hostname},
        {kPassword, &SourceValues::password}, {kUsername, &SourceValues::username},
        {kPort, &SourceValues::port},         {kDbfile, &SourceValues::dbfile},
    };
    std::vector<std::string> changed;
    for (const auto& [key, value] : keys)
        if (before.*value != now.*value) changed.emplace_back(key);
    return changed;
}

std::string ReadSectionValue(const std::string& folder, const std::string& section,
                             const std::string& key) {
    // Any section, not only the database ones the catalogue keeps; only that one is kept.
    return IniFile::Load(JoinPath(folder, "config.ini"), {section}).Value(section, key);
}

std::vector<std::string> ListDatabases(const std::string& folder) {
    // Each call builds a new Catalogue, reading the file again.
    return Catalogue::Read(folder).ListDatabases();
}

std::string FindSection(const std::string& folder, const std::string& entry) {
    return Catalogue::Read(folder).FindSection(entry);
}

}  // namespace fixora
