#pragma once

#include <QString>
#include <string_view>

namespace fixora {

// How the window shows bytes it must hand back unchanged (config.ini entries, folder
// names): valid UTF-8 as UTF-8, anything else as Windows-1250, the code page Polish
// Windows programs write their files in.
QString DisplayText(std::string_view bytes);

}  // namespace fixora
