#pragma once

#include <string>
#include <string_view>

namespace fixora {

// Whether bytes are UTF-8 throughout (no overlong forms, surrogates or code points
// above U+10FFFF).
bool IsUtf8(std::string_view bytes);

// bytes read as Windows-1250, the code page Polish Windows programs write their files
// in, as UTF-8. The five bytes it leaves undefined become U+FFFD (why: windows_1250.cpp).
std::string Windows1250ToUtf8(std::string_view bytes);

}  // namespace fixora
