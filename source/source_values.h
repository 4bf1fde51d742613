#pragma once

#include <string>

namespace fixora {

// The connection values of one config.ini section (Catalogue::ReadSourceValues).
struct SourceValues {
    // The section they were read from, for the messages about a bad value.
    std::string section;
    // MySQL
    std::string database;
    std::string hostname;
    std::string password;
    std::string username;
    std::string port;
    // SQLite: dbfile is relative to the DRUV folder
    std::string folder;
    std::string dbfile;
};

}  // namespace fixora
