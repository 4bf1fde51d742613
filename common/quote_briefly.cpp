#include "quote_briefly.h"

#include "shown_text.h"

namespace fixora {

std::string QuoteBriefly(std::string_view text) { return ShownBriefly(text, 80); }

}  // namespace fixora
