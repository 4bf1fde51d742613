#pragma once

#include <string>

namespace fixora {

// A name beside path that no other run takes: path + "." + 64 random bits in hex + ".part".
std::string RandomNameBeside(const std::string& path);

}  // namespace fixora
