/*
 * Provides the helpers that both platforms share: the text of a config.ini with one SQLite
 * section, a sorted listing of a folder that shows whether any file changed, and a path with the
 * system's separator.
 */
#include "fault_support.h"

#include <algorithm>
#include <filesystem>

#include "file_paths.h"
#include "files.h"

namespace fixora::faults {

std::string SqliteConfig(const std::string& dbfile) {
    // Each line ends in CRLF. dbfile is put in unquoted, exactly as given.
    return "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=" + dbfile +
           "\r\n";
}

std::vector<std::string> Snapshot(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(test::NativePath(folder))) {
        std::string line = test::Utf8(entry.path().filename());
        // Only regular files get a size and hash. Folders, FIFOs and links are listed by name
        // alone.
        if (entry.is_regular_file()) {
            const std::string bytes = test::ReadFile(test::Utf8(entry.path()));
            line += " " + std::to_string(bytes.size()) + " bytes, hash " +
                    std::to_string(std::hash<std::string>{}(bytes));
        }
        files.push_back(line);
    }
    // directory_iterator gives no set order, so sorting lets two snapshots of an unchanged folder
    // compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    return path;
}

}  // namespace fixora::faults
