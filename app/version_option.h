#pragma once

namespace fixora {

// With "--version" as the only argument: prints the program's name and version on
// standard output and returns true; the program then ends.
bool PrintVersionIfAsked(int argc, char** argv, const char* program);

}  // namespace fixora
