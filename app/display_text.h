#pragma once

#include <QString>
#include <string_view>

namespace fixora {

// A UTF-8 text as every view of the window shows it, the log and the grid among them:
// ShownText (shown_text.h), so that one line stays one line and no value steers a
// terminal or turns the text around it.
QString ShownQString(std::string_view text);

// How the window shows bytes it must hand back unchanged (config.ini entries, folder
// names): read as DRUV writes its texts (Windows-1250 where ReadsAsWindows1250 says so,
// windows_1250.h), then shown as every text is.
QString DisplayText(std::string_view bytes);

}  // namespace fixora
