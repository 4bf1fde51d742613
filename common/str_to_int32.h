#pragma once

#include <cstdint>
#include <string_view>

namespace fixora {

// Signed 32-bit conversion: leading spaces/tabs, one sign, decimal or the prefixes
// $ x X 0x 0X (hex), % (binary), & (octal); hex/binary/octal may use all 32 bits
// and read as signed. Anything else throws ConversionError quoting the text briefly.
std::int32_t StrToInt32(std::string_view text);

}  // namespace fixora
