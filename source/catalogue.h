#pragma once

#include <string>
#include <vector>

#include "engine.h"
#include "ini_file.h"
#include "source_values.h"

namespace fixora {

// config.ini in the DRUV folder, sections "db_0" to "db_10", as read at one moment.
// One action of the operator reads it once and looks everything up in that reading;
// the next action reads it again, so changes made in between are seen.
class Catalogue {
  public:
    // A missing config.ini reads as empty; one that cannot be read throws ConfigError.
    static Catalogue Read(const std::string& folder);

    const std::string& Path() const { return path_; }
    // Whether the folder held a config.ini at the reading.
    bool Found() const { return found_; }

    // Sections other than "db_0" to "db_10" read as absent.
    std::string ReadSectionValue(const std::string& section, const std::string& key) const;
    // The section's engine, parsed once here, and its description.
    EngineSetting EngineOf(const std::string& section) const;
    std::string Description(const std::string& section) const;
    // The section's connection values for engine: the server's for MySQL, the SQLite
    // file's (relative to the folder read) for SQLite; none for an unsupported one.
    SourceValues ReadSourceValues(const std::string& section, Engine engine) const;
    // "description: database" of every section with a description, in section order.
    std::vector<std::string> ListDatabases() const;
    // The section whose entry text equals entry (the last such), or the empty text.
    std::string FindSection(const std::string& entry) const;

  private:
    std::string folder_;
    std::string path_;
    bool found_ = false;
    IniFile config_;
};

// The keys whose values differ between two readings of one section's connection values,
// in the order config.ini's sections usually hold them; for a message, which must not show
// the values (the password is one of them).
std::vector<std::string> ChangedKeys(const SourceValues& before, const SourceValues& now);

// Each of these reads config.ini afresh.
std::string ReadSectionValue(const std::string& folder, const std::string& section,
                             const std::string& key);
std::vector<std::string> ListDatabases(const std::string& folder);
std::string FindSection(const std::string& folder, const std::string& entry);

}  // namespace fixora
