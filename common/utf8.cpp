#include "utf8.h"

namespace fixora {

bool IsUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (IsAscii(s, size)) return true;
    for (std::size_t i = SkipAscii(s, 0, size); i < size; i = SkipAscii(s, i, size)) {
        const Utf8Sequence sequence = readUtf8(s + i, size - i);
        if (!sequence.valid) return false;
        i += sequence.length;
    }
    return true;
}

}  // namespace fixora
