#pragma once

#include <cstdio>
#include <string_view>

namespace fixora {

// Where a standard stream of a console program goes.
enum class StreamTarget {
    // A Windows console window: it takes text as UTF-16, whatever its code page.
    Console,
    // A file, a pipe, a terminal elsewhere: the bytes as they are.
    Redirected,
};

StreamTarget TargetOf(std::FILE* stream);

// Writes UTF-8 text to stream, as target takes it, and flushes it; false when it could
// not be written (closed, device full).
bool WriteText(std::FILE* stream, std::string_view text, StreamTarget target);
inline bool WriteText(std::FILE* stream, std::string_view text) {
    return WriteText(stream, text, TargetOf(stream));
}

// WriteText for each target: as the bytes are, and into a console window. Only Windows
// has such windows; elsewhere the console's text is the bytes too.
bool WriteBytes(std::FILE* stream, std::string_view text);
bool WriteToConsole(std::FILE* stream, std::string_view text);

// A window program has no console of its own on Windows: its standard output goes to
// the console it was started from, unless it already goes somewhere (a pipe or a file).
// Elsewhere standard output is already where it was started.
void UseParentConsole();

}  // namespace fixora
