#include "console_output.h"

namespace fixora {

bool WriteBytes(std::FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

bool WriteText(std::FILE* stream, std::string_view text, StreamTarget target) {
    if (target == StreamTarget::Console) return WriteToConsole(stream, text);
    return WriteBytes(stream, text);
}

}  // namespace fixora
