#pragma once

#include <string>
#include <string_view>

namespace fixora {

// text as an error message quotes it: at most 80 characters (never part of one), then
// "…" when there is more; control bytes and bytes that are not UTF-8 as \xNN.
std::string QuoteBriefly(std::string_view text);

}  // namespace fixora
