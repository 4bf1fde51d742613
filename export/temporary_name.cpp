#include "temporary_name.h"

#include <string_view>

#include "random_hex.h"

namespace fixora {

std::string RandomNameBeside(const std::string& path) {
    return path + "." + RandomHex64() + ".part";
}

bool IsRandomNameOf(const std::string& file_name, const std::string& name) {
    constexpr std::string_view kSuffix = ".part";
    constexpr std::size_t kDigits = 16;
    if (name.size() != file_name.size() + 1 + kDigits + kSuffix.size()) return false;
    const std::string_view view(name);
    if (view.substr(0, file_name.size()) != file_name || view[file_name.size()] != '.' ||
        !view.ends_with(kSuffix))
        return false;
    for (const char c : view.substr(file_name.size() + 1, kDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace fixora
