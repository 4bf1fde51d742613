#pragma once

#include <string>

namespace fixora {

// The kinds of DRUV database this program reads.
enum class Engine { Unsupported, MySQL, SQLite };

// A section's engine key: the text as config.ini has it, for the log and the message about
// an engine this program does not read, and the kind it names (ParseEngine).
struct EngineSetting {
    std::string text;
    Engine engine = Engine::Unsupported;

    bool Supported() const { return engine != Engine::Unsupported; }
};

// Only "MySQL" and "SQLite", byte for byte, as DRUV writes them, name a kind; anything else
// ("mysql", "SQLite " within quotes, an empty or absent key) is unsupported.
EngineSetting ParseEngine(std::string text);

}  // namespace fixora
