#ifdef _WIN32

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "file_access.h"
#include "random_hex.h"

namespace fixora {
namespace {

// A name for a probe file that no other run takes.
std::wstring ProbeName() {
    const std::string digits = RandomHex64();
    return L".fixora-" + std::wstring(digits.begin(), digits.end()) + L".tmp";
}

// Whether the system's policy lets a longPathAware program use paths of MAX_PATH or more
// ("Maximum Path Length Limitation": LongPathsEnabled, a DWORD of 1).
bool LongPathsEnabled() {
    DWORD value = 0;
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem",
                        L"LongPathsEnabled", RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS &&
           value == 1;
}

}  // namespace

std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

bool SystemTextIsBytes() { return false; }

std::string CurrentFolder(std::error_code& error) {
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return {};
    const std::u8string text = current.u8string();
    return std::string(text.begin(), text.end());
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(NativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The folder's access list is not the whole answer (a read-only medium, a share's own
// permissions, Controlled Folder Access): the file system is asked, by creating a file
// as SQLite would create its -wal and -shm, which the system deletes when it is closed.
bool MayCreateIn(const std::string& folder) {
    const std::filesystem::path base = NativePath(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE probe = CreateFileW(
            (base / ProbeName()).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
            CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return true;
        }
        switch (GetLastError()) {
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                continue;
            // Refused, or no such folder (a file in its place, a share gone).
            case ERROR_ACCESS_DENIED:
            case ERROR_WRITE_PROTECT:
            case ERROR_NETWORK_ACCESS_DENIED:
            case ERROR_NOT_READY:
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
            case ERROR_DIRECTORY:
            case ERROR_BAD_NETPATH:
            case ERROR_BAD_NET_NAME:
                return false;
            // Anything else (a full disk, a failing device, the probe's name too long
            // where SQLite's shorter one may fit) says nothing of permission; the caller
            // explains a failure by a "no", so none is claimed on a guess.
            default:
                return true;
        }
    }
    return true;
}

std::string PathTooLong(const std::string& path, unsigned long error) {
    if (error != ERROR_FILENAME_EXCED_RANGE) {
        // Otherwise a path of MAX_PATH or more, the closing zero counted, is refused
        // whatever the error says, while the policy is off.
        if (error == ERROR_SUCCESS) return {};
        const std::wstring name = NativePath(path).wstring();
        const DWORD full = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
        if ((full == 0 ? name.size() + 1 : full) <= MAX_PATH || LongPathsEnabled()) return {};
    }
    return "ścieżka \"" + path +
           "\" jest za długa: Windows przyjmuje ścieżki krótsze niż 260 znaków, chyba że "
           "włączono w nim obsługę długich ścieżek. Użyj folderu o krótszej ścieżce albo poproś "
           "administratora o włączenie długich ścieżek (w rejestrze "
           "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\FileSystem wartość "
           "LongPathsEnabled = 1) i uruchom program ponownie (kod Windows " +
           std::to_string(error) + ")";
}

bool IsOtherThanRegularFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(NativePath(path), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

FileHandle OpenForReading(const std::string& path) {
    return FileHandle(_wfopen(NativePath(path).c_str(), L"rb"));
}

using Outcome = WholeFileRead::Outcome;

WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
    // A folder is left to _wfopen, which refuses it.
    std::error_code status_error;
    const auto status = std::filesystem::status(NativePath(path), status_error);
    if (!status_error && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status)) {
        return {Outcome::NotARegularFile};
    }
    const FileHandle file = OpenForReading(path);
    if (!file) return {Outcome::NotOpened, errno};
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, count);
        if (bytes.size() > limit) return {Outcome::TooLarge};
        if (count < sizeof buffer) break;
    }
    if (std::ferror(file.get())) return {Outcome::Failed, errno};
    return {Outcome::Read};
}

}  // namespace fixora

#endif
