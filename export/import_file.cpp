#include "import_file.h"

#include <chrono>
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

// "dd.mm.yyyy hh:nn" in this machine's time zone.
std::string LocalMinute(std::filesystem::file_time_type written) {
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written));
    const std::tm when = LocalTime(std::chrono::system_clock::to_time_t(seconds));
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
    const auto written = std::filesystem::last_write_time(native, error);
    if (status.type() != std::filesystem::file_type::regular || error) {
        return std::string(kNotWritten) + "To, co jest w miejscu pliku \"" + path +
               "\", pozostało bez zmian.";
    }
    return std::string(kNotWritten) + "Wcześniejszy plik \"" + path +
           "\" pozostał bez zmian i zawiera dane eksportu z " + LocalMinute(written) +
           ", a nie tej próby.";
}

}  // namespace fixora
