#pragma once

#include <string>
#include <vector>

namespace fixora {

// config.ini in the DRUV folder, sections "db_0" to "db_10".
std::string ReadSectionValue(const std::string& folder, const std::string& section,
                             const std::string& key);

// "description: database" of every section with a description, in section order.
std::vector<std::string> ListDatabases(const std::string& folder);

// The section whose entry text equals entry (the last such), or the empty text.
std::string FindSection(const std::string& folder, const std::string& entry);

}  // namespace fixora
