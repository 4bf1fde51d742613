// Replays stored fuzz inputs (kept crash cases and seeds) through a fuzz target
// without libFuzzer, so the ordinary build runs them as tests.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present only in a sanitizer build.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

char current[4096];

// A failing input is named, whether the target aborts or a sanitizer stops it.
void NameCurrentInput() {
    const char prefix[] = "while replaying ";
    ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
    ignored = ::write(2, current, std::strlen(current));
    ignored = ::write(2, "\n", 1);
    (void)ignored;
}

void OnAbort(int signal) {
    NameCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGABRT, OnAbort);
    std::signal(SIGSEGV, OnAbort);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(NameCurrentInput);
    std::size_t replayed = 0;
    for (int a = 1; a < argc; ++a) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[a], error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[a])) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else if (std::filesystem::exists(argv[a], error)) {
            files.emplace_back(argv[a]);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            std::snprintf(current, sizeof current, "%s", file.string().c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
