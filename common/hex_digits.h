#pragma once

namespace fixora {

// Hexadecimal digits in small letters: of a byte shown as \xNN, of a random name.
inline constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace fixora
