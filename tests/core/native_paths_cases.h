#pragma once

#include <ostream>
#include <vector>

namespace fixora {

// A path and the folder ParentFolder gives for it.
struct ParentCase {
    const char* name;
    const char* path;
    const char* parent;
};

// Test names and messages show the case's name.
inline void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

// The platform's own cases (native_paths_posix.cpp, native_paths_windows.cpp).
std::vector<ParentCase> ParentFolderCases();

}  // namespace fixora
