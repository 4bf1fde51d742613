#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fixora {

// How a text is shown wherever a person reads it: the log, the grid, the database list,
// the error report, the runner's standard error. Valid UTF-8 stays as it is; what is not
// UTF-8, and the characters that would break a line, drive a terminal or turn the text
// around it, are shown as \xNN, one a byte: the C0 controls and DEL, the C1 controls
// (U+0080 to U+009F, CSI among them), the line and paragraph separators U+2028 and U+2029,
// and the bidirectional controls U+202A to U+202E and U+2066 to U+2069.
std::string ShownText(std::string_view bytes);

// The same, but line feeds stay: a text of paragraphs, such as an error report.
std::string ShownLines(std::string_view bytes);

// ShownText of at most max_characters characters (never part of one), then "…" when
// there is more.
std::string ShownBriefly(std::string_view bytes, std::size_t max_characters);

}  // namespace fixora
