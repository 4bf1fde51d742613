#ifdef _WIN32

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "file_access.h"

namespace fixora {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using HandleOwner = std::unique_ptr<void, HandleCloser>;

// The process's token as a thread would hold it, which AccessCheck needs.
HandleOwner ImpersonationToken() {
    HANDLE process = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process))
        return nullptr;
    const HandleOwner process_token(process);
    HANDLE duplicate = nullptr;
    if (!DuplicateToken(process, SecurityImpersonation, &duplicate)) return nullptr;
    return HandleOwner(duplicate);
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

// A folder's read-only attribute does not keep files out of it (and _waccess looks at
// nothing else): what counts is whether its access list lets this user add a file.
// When that cannot be asked, the answer is yes, so that nothing is claimed on a guess.
bool MayCreateIn(const std::string& folder) {
    const std::wstring name = NativePath(folder).wstring();
    const SECURITY_INFORMATION wanted =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityW(name.c_str(), wanted, nullptr, 0, &size);
    if (size == 0) return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    std::vector<unsigned char> descriptor(size);
    if (!GetFileSecurityW(name.c_str(), wanted, descriptor.data(), size, &size)) return true;
    const HandleOwner token = ImpersonationToken();
    if (!token) return true;
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    DWORD access = FILE_ADD_FILE;
    MapGenericMask(&access, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privileges_size = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    if (!AccessCheck(descriptor.data(), token.get(), access, &mapping, &privileges,
                     &privileges_size, &granted, &allowed))
        return true;
    return allowed != FALSE;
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
           "\" jest za długa: Windows przyjmuje tylko ścieżki krótsze niż 260 znaków, dopóki "
           "nie włączy się w nim długich ścieżek. Użyj folderu o krótszej ścieżce albo poproś "
           "administratora o włączenie długich ścieżek (w rejestrze "
           "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\FileSystem wartość "
           "LongPathsEnabled = 1) i uruchom program ponownie (" +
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
