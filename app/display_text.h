#pragma once

#include <QString>
#include <string_view>

namespace fixora {

// How the window shows bytes it must hand back unchanged (config.ini entries, folder
// names): valid UTF-8 as UTF-8, anything else as Windows-1250, the code page Polish
// Windows programs write their files in.
QString DisplayText(std::string_view bytes);

// How the log shows a line, also one built from DRUV's data: valid UTF-8 as it is, but
// control characters, the line and paragraph separators, and bytes that are not UTF-8 as
// \xNN (as error texts quote values), so one line stays one line, in the window and on a
// terminal.
QString LogText(std::string_view bytes);

}  // namespace fixora
