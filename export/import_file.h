#pragma once

#include <string>

namespace fixora {

inline constexpr const char* kImportFileName = "fixora-online-import.xml";

// Where the import file lies in folder (the window gives its working directory).
std::string ImportFilePath(const std::string& folder);

// What a failed export left at the import file's place in folder, for the error report:
// the earlier file, unchanged, with the date and time it was last written (local, e.g.
// "17.12.2026 21:05"), or that there is none. A failed export never replaces it, and it
// may come from another database or an older day.
std::string KeptImportFileText(const std::string& folder);

}  // namespace fixora
