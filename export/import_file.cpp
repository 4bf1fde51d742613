#include "import_file.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "file_access.h"
#include "file_paths.h"
#include "local_time.h"

namespace fixora {
namespace {

constexpr const char* kNotWritten = "Nowy plik importu nie powstał. ";

// "dd.mm.yyyy hh:nn".
std::string Minute(const std::tm& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", when.tm_mday, when.tm_mon + 1,
                  when.tm_year + 1900, when.tm_hour, when.tm_min);
    return text;
}

}  // namespace

std::string ImportFilePath(const std::string& folder) { return JoinPath(folder, kImportFileName); }

std::string KeptImportFileText(const std::string& folder) {
    const std::string path = ImportFilePath(folder);
    const std::filesystem::path native = NativePath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::string(kNotWritten) + "W folderze \"" + folder +
               "\" nie ma wcześniejszego pliku " + kImportFileName + ".";
    }
    std::tm written{};
    if (status.type() != std::filesystem::file_type::regular ||
        !LastWrittenLocally(path, written)) {
        return std::string(kNotWritten) + "To, co jest w miejscu pliku \"" + path +
               "\", pozostało bez zmian.";
    }
    return std::string(kNotWritten) + "Wcześniejszy plik \"" + path +
           "\" pozostał bez zmian i zawiera dane eksportu z " + Minute(written) +
           ", a nie tej próby.";
}

}  // namespace fixora
