#pragma once

// What catalogue_test.cpp checks differently on each system, given by
// catalogue_posix_test.cpp or catalogue_windows_test.cpp.
#include <ostream>
#include <string>
#include <vector>

namespace fixora {

struct PathCase {
    const char* name;
    const char* folder;
    const char* file;
    const char* expected;
};

inline void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// JoinPath's cases on this system's paths.
std::vector<PathCase> SystemPathCases();

// The system's reason when config.ini is a folder.
extern const char* const kFolderAsFileReason;

// What every config.ini that cannot be read is told with, after the system's reason.
inline const std::string kReadAdvice =
    ". Sprawdź, czy config.ini jest zwykłym plikiem i czy wolno ci go czytać (albo skopiuj folder "
    "DRUV tam, gdzie wolno), i wybierz folder ponownie";

}  // namespace fixora
