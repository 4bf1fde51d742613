#pragma once

#include <string>

namespace fixora {

// A name beside path that no other run takes: path + "." + 64 random bits in hex + ".part".
std::string RandomNameBeside(const std::string& path);

// Whether name (a file name without its folder) is one that RandomNameBeside gives for a
// file named file_name.
bool IsRandomNameOf(const std::string& file_name, const std::string& name);

}  // namespace fixora
