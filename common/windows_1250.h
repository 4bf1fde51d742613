#pragma once

#include <string>
#include <string_view>

namespace fixora {

// bytes read as Windows-1250, the code page Polish Windows programs write their files
// in, as UTF-8. The five bytes it leaves undefined become U+FFFD (why: windows_1250.cpp).
std::string Windows1250ToUtf8(std::string_view bytes);

// Whether a text DRUV stored is Windows-1250 rather than UTF-8: when it is not UTF-8, and
// also when it is, by chance, but its UTF-8 reading holds a character that a capital
// followed by a letter or a mark makes of Windows-1250 bytes and that no shop writes
// ("SOKÓŁ" reads as "SOKӣ"), while its Windows-1250 reading holds nothing beyond ASCII
// but Polish letters, quotation marks, dashes and "…".
bool ReadsAsWindows1250(std::string_view bytes);

}  // namespace fixora
