/*
 * Maps a config.ini engine key to its kind, keeping the original text for messages.
 */
#include "engine.h"

#include <utility>

namespace fixora {

EngineSetting ParseEngine(std::string text) {
    EngineSetting setting{std::move(text)};
    if (setting.text == "MySQL") setting.engine = Engine::MySQL;
    if (setting.text == "SQLite") setting.engine = Engine::SQLite;
    return setting;
}

}  // namespace fixora
