// The replacement of a file on Windows. The temporary file has a random name beside
// the target, is created exclusively, and is marked delete-on-close from the start:
// the system removes it when its handle closes, however the program ends (the window
// closed, Ctrl+C in the console, killed). Only once it is complete and on disk is it
// renamed over the target through its own handle, the mark taken off for just that call.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "errors.h"
#include "file_access.h"
#include "file_error_texts_windows.h"
#include "file_replacement.h"
#include "replacement_texts.h"
#include "temporary_name.h"

namespace fixora {
namespace {

// Paths are UTF-8; the narrow API would take them in the ANSI code page.
std::wstring Wide(const std::string& path) { return NativePath(path).wstring(); }

// A Windows error in the operator's words (file_error_texts_windows.cpp).
using file_error_texts::Cause;

// A read-only earlier file is the operator's wish to keep it.
void CheckMayReplace(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        throw FileError(replacement_texts::WriteProtected(path, EACCES));
    }
}

// Who keeps the earlier file from being replaced, as far as an open for deletion that
// shares everything tells: another program that holds it without delete sharing (Excel,
// a viewer) refuses even that open; one that reads it with delete sharing (the search
// indexer, a sync client, a backup agent) lets it through, yet still blocks the classic
// rename, which refuses any open target.
enum class Holder { WithoutDeleteSharing, WithDeleteSharing, Unknown };

Holder HolderOf(const std::string& path) {
    const HANDLE probe = CreateFileW(Wide(path).c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return Holder::WithDeleteSharing;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? Holder::WithoutDeleteSharing
                                                     : Holder::Unknown;
}

bool SetDeleteOnClose(HANDLE handle, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// A virus scanner, the search indexer or a sync client that opens the earlier file for
// a moment without FILE_SHARE_DELETE makes a replacement fail with one of these; the
// same call a moment later succeeds. Wine's scanner-free world never shows it.
bool MayPassSoon(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

// How long a replacement is retried, in all, and the longest pause between two tries.
constexpr DWORD kRetryForMs = 2000;
constexpr DWORD kLongestPauseMs = 250;
// The window's messages are handled at least this often while a pause lasts.
constexpr DWORD kPulseEveryMs = 50;

// A pause between two tries, with the pulse between slices of it; the pulse may end it.
void PauseFor(DWORD ms, const PulseFunction& pulse) {
    for (DWORD left = ms; left > 0;) {
        const DWORD slice = std::min(left, kPulseEveryMs);
        Sleep(slice);
        left -= slice;
        if (pulse) pulse();
    }
}

// FileRenameInfoEx (Windows 10 1607 and later). Debian's MinGW-w64 headers declare it,
// and the flags, only for _WIN32_WINNT >= 0x0A000002; the values are Microsoft's.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;  // FILE_RENAME_FLAG_REPLACE_IF_EXISTS
constexpr DWORD kRenamePosixSemantics = 0x2;   // FILE_RENAME_FLAG_POSIX_SEMANTICS

// FILE_RENAME_INFO as FileRenameInfoEx reads it: a DWORD of flags where FileRenameInfo
// reads the BOOLEAN ReplaceIfExists (with zeros beside it, the flag 0x1 is TRUE to it).
struct RenameInfo {
    DWORD flags;
    HANDLE root_directory;
    DWORD name_bytes;
    WCHAR name[1];
};
static_assert(offsetof(RenameInfo, root_directory) == offsetof(FILE_RENAME_INFO, RootDirectory) &&
              offsetof(RenameInfo, name_bytes) == offsetof(FILE_RENAME_INFO, FileNameLength) &&
              offsetof(RenameInfo, name) == offsetof(FILE_RENAME_INFO, FileName));

// A volume that does not take FileRenameInfoEx or its POSIX semantics (FAT32, exFAT,
// some network shares, Windows before 10 1607; Wine too) refuses it with one of these.
bool PosixRenameRefused(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION;
}

// One rename of the open file over the name in info. With POSIX semantics the earlier
// file is replaced even while others read it with delete sharing (they keep reading the
// earlier version); where the volume refuses them, posix turns false and the classic
// rename is used from then on.
bool RenameOnce(HANDLE handle, std::vector<unsigned char>& info, bool& posix) {
    auto* rename = reinterpret_cast<RenameInfo*>(info.data());
    const DWORD size = static_cast<DWORD>(info.size());
    if (posix) {
        rename->flags = kRenameReplaceIfExists | kRenamePosixSemantics;
        if (SetFileInformationByHandle(handle, kFileRenameInfoEx, info.data(), size)) return true;
        if (!PosixRenameRefused(GetLastError())) return false;
        posix = false;
    }
    rename->flags = TRUE;  // ReplaceIfExists
    return SetFileInformationByHandle(handle, FileRenameInfo, info.data(), size) != 0;
}

// Renames the open file over target (SetFileInformationByHandle, FileRenameInfoEx or
// FileRenameInfo replacing: an absolute path is documented to be taken). The delete-on-close mark
// is off only for each attempt, so that a kill while another program holds the target
// still leaves no temporary file. ERROR_SUCCESS, or the last attempt's error. A pulse
// that throws in a pause leaves the mark on.
DWORD RenameOver(HANDLE handle, const std::wstring& target, const PulseFunction& pulse) {
    const std::size_t name_bytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(RenameInfo) + name_bytes);
    auto* rename = reinterpret_cast<RenameInfo*>(buffer.data());
    rename->root_directory = nullptr;
    rename->name_bytes = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->name, target.data(), name_bytes);
    bool posix = true;
    const ULONGLONG until = GetTickCount64() + kRetryForMs;
    DWORD pause_ms = 10;
    for (;;) {
        if (!SetDeleteOnClose(handle, false)) return GetLastError();
        if (RenameOnce(handle, buffer, posix)) return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        // Should even this fail, the caller deletes the file by its name.
        SetDeleteOnClose(handle, true);
        if (!MayPassSoon(error) || GetTickCount64() >= until) return error;
        PauseFor(pause_ms, pulse);
        pause_ms = std::min(pause_ms * 2, kLongestPauseMs);
    }
}

// A run killed in the moment between its temporary file's creation and the file's
// delete-on-close mark, or between the mark's removal and the rename, leaves the file.
// The next replacement removes such files of the same target; one that a running export
// holds (open without delete sharing) refuses and stays.
void RemoveLeftTemporaries(const std::string& path) {
    const std::filesystem::path target = NativePath(path);
    const std::filesystem::path folder = target.parent_path();
    const std::u8string file_name = target.filename().u8string();
    const std::wstring pattern = (folder / (target.filename().wstring() + L".*.part")).wstring();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::u8string name = std::filesystem::path(found.cFileName).u8string();
        // The pattern also matches short (8.3) names: the long name decides.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsRandomNameOf(std::string(file_name.begin(), file_name.end()),
                           std::string(name.begin(), name.end()))) {
            DeleteFileW((folder / found.cFileName).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

struct FileReplacement::Impl {
    std::string path;
    std::string temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool committed = false;

    void Close() noexcept {
        if (handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
};

FileReplacement::FileReplacement(std::string path, Temporary) : impl_(std::make_unique<Impl>()) {
    Impl& file = *impl_;
    file.path = std::move(path);
    CheckMayReplace(file.path);
    RemoveLeftTemporaries(file.path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomNameBeside(file.path);
        const std::wstring wide = Wide(name);
        // CREATE_NEW fails on an existing name: never another run's file.
        file.handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            // The temporary name is 22 characters longer than the import file's.
            const std::string too_long = PathTooLong(name, error);
            if (!too_long.empty())
                throw FileError(replacement_texts::CannotCreate(file.path, too_long));
            throw FileError(replacement_texts::CannotCreate(
                file.path, file_error_texts::CreationCause(error, file.path)));
        }
        if (!SetDeleteOnClose(file.handle, true)) {
            const DWORD error = GetLastError();
            file.Close();
            DeleteFileW(wide.c_str());
            throw FileError(replacement_texts::CannotCreate(file.path, Cause(error)));
        }
        file.temporary = name;
        return;
    }
    throw FileError(replacement_texts::CannotCreate(file.path, EEXIST));
}

FileReplacement::~FileReplacement() {
    // Unless committed, closing removes the temporary file.
    impl_->Close();
}

const std::string& FileReplacement::TemporaryPath() const { return impl_->temporary; }

void FileReplacement::Write(const char* data, std::size_t size) {
    Impl& file = *impl_;
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file.handle, data, chunk, &written, nullptr) || written == 0) {
            throw FileError(replacement_texts::CannotWrite(file.path, Cause(GetLastError())));
        }
        data += written;
        size -= written;
    }
}

void FileReplacement::Flush() {
    Impl& file = *impl_;
    // On disk before it takes the name, as on the other systems.
    if (!FlushFileBuffers(file.handle)) {
        throw FileError(replacement_texts::CannotSync(file.path, Cause(GetLastError())));
    }
}

void FileReplacement::TakeName(const PulseFunction& pulse) {
    Impl& file = *impl_;
    CheckMayReplace(file.path);
    const std::wstring target = Wide(file.path);
    DWORD error = ERROR_SUCCESS;
    try {
        error = RenameOver(file.handle, target, pulse);
    } catch (...) {
        // Stopped in a pause: removed as after a failed try.
        file.Close();
        DeleteFileW(Wide(file.temporary).c_str());
        throw;
    }
    if (error != ERROR_SUCCESS) {
        // Still marked delete-on-close: closing removes the temporary file, unless the
        // mark could not be set again.
        file.Close();
        DeleteFileW(Wide(file.temporary).c_str());
        // A folder of that name: Windows says only "access denied", which would send the
        // operator looking at permissions; named as the other systems name it.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw FileError(replacement_texts::CannotReplace(file.path, EISDIR));
        }
        // "Brak dostępu" would send the operator looking at permissions.
        if (MayPassSoon(error)) {
            switch (HolderOf(file.path)) {
                case Holder::WithoutDeleteSharing:
                    throw FileError(replacement_texts::OpenInAnotherProgram(file.path));
                case Holder::WithDeleteSharing:
                    throw FileError(replacement_texts::ReadByAnotherProgram(file.path));
                case Holder::Unknown:
                    break;
            }
        }
        throw FileError(replacement_texts::CannotReplace(file.path, Cause(error)));
    }
    // The file has its name and is on disk: a failing close loses nothing of it.
    file.Close();
    file.temporary.clear();
    file.committed = true;
}

// NTFS journals the rename itself; Windows has no folder to sync.
void FileReplacement::SyncFolder() noexcept {}

}  // namespace fixora

#endif  // _WIN32
