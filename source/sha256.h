#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fixora {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of the pieces, one after the other, from the system: libcrypto on Linux
// (sha256_posix.cpp), CNG's BCrypt on Windows (sha256_windows.cpp). Throws DatabaseError
// when the system has none to give.
Sha256Digest Sha256(std::initializer_list<std::string_view> pieces);

}  // namespace fixora
