#pragma once

#include <string>
#include <string_view>

namespace fixora {

// A setting of config.ini as every message names it, so that the operator finds it:
// "klucz port w sekcji db_0 pliku config.ini" ("klucz port pliku config.ini" without a
// section). Lower case: it goes inside a sentence.
std::string SettingName(std::string_view key, std::string_view section);

}  // namespace fixora
