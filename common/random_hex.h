#pragma once

#include <string>

namespace fixora {

// 64 random bits as 16 lowercase hexadecimal digits: the part of a temporary file's name
// that no other run takes.
std::string RandomHex64();

}  // namespace fixora
