#ifndef _WIN32

#include "console_output.h"

namespace fixora {

// A terminal here takes UTF-8 as bytes: nothing is a console window.
StreamTarget TargetOf(std::FILE*) { return StreamTarget::Redirected; }

bool WriteToConsole(std::FILE* stream, std::string_view text) { return WriteBytes(stream, text); }

void UseParentConsole() {}

}  // namespace fixora

#endif
