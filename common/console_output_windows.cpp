#ifdef _WIN32

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "console_output.h"

namespace fixora {
namespace {

HANDLE HandleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

}  // namespace

StreamTarget TargetOf(std::FILE* stream) {
    DWORD mode = 0;
    if (GetConsoleMode(HandleOf(stream), &mode)) return StreamTarget::Console;
    return StreamTarget::Redirected;
}

// A console shows narrow text in its code page (852 or 1250 in Poland), and even after
// "chcp 65001" the C runtime hands it UTF-8 byte by byte: only UTF-16 shows every letter.
bool WriteToConsole(std::FILE* stream, std::string_view text) {
    // Whatever the stream still buffers comes first.
    if (std::fflush(stream) != 0) return false;
    if (text.empty()) return true;
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    const HANDLE console = HandleOf(stream);
    // Older consoles refuse one large write; a pair of surrogates stays together.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t done = 0; done < wide.size();) {
        std::size_t count = std::min(kChunk, wide.size() - done);
        if (done + count < wide.size() && IS_HIGH_SURROGATE(wide[done + count - 1])) --count;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(count), &written,
                           nullptr) ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}

void UseParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
    }
}

}  // namespace fixora

#endif
