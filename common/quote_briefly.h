#pragma once

#include <string>
#include <string_view>

namespace fixora {

// text as an error message quotes it: at most 80 characters (never part of one), then
// "…" when there is more; shown as every text is (shown_text.h).
std::string QuoteBriefly(std::string_view text);

}  // namespace fixora
