#include "setting_name.h"

namespace fixora {

std::string SettingName(std::string_view key, std::string_view section) {
    std::string name = "klucz ";
    name.append(key);
    if (!section.empty()) name.append(" w sekcji ").append(section);
    return name.append(" pliku config.ini");
}

}  // namespace fixora
