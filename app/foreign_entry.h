#pragma once

#include <string>

namespace fixora {

// The log line after "Polącz"'s "Blad: nie wspieramy bazy tego typu """ when the chosen
// entry is in no section of the folder's config.ini: the list keeps the entries of every
// folder browsed, so the entry may come from another one (origin), or the file changed
// since it was listed. All three texts as the window shows them.
std::string ForeignEntryLine(const std::string& entry, const std::string& origin,
                             const std::string& folder);

}  // namespace fixora
