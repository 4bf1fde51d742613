// The replacement of a file on Windows. The temporary file has a random name beside
// the target, is created exclusively, and is marked delete-on-close from the start:
// the system removes it when its handle closes, however the program ends (the window
// closed, Ctrl+C in the console, killed). Only once it is complete and on disk is the
// mark taken off and the file moved over the target in one step.
#ifdef _WIN32

#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "errors.h"
#include "file_access.h"
#include "file_replacement.h"
#include "replacement_texts.h"
#include "temporary_name.h"

namespace fixora {
namespace {

// Paths are UTF-8; the narrow API would take them in the ANSI code page.
std::wstring Wide(const std::string& path) {
    if (path.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

// The error texts are shared with the other systems, which speak errno.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

// A read-only earlier file is the operator's wish to keep it.
void CheckMayReplace(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        throw FileError(replacement_texts::WriteProtected(path, EACCES));
    }
}

// Whether another program holds the file open without letting it be replaced (Excel, a
// viewer): it then refuses even an open for deletion that shares everything.
bool OpenElsewhere(const std::string& path) {
    const HANDLE probe = CreateFileW(Wide(path).c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool SetDeleteOnClose(HANDLE handle, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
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
            throw FileError(replacement_texts::CannotCreate(file.path, ErrnoOf(error)));
        }
        if (!SetDeleteOnClose(file.handle, true)) {
            const DWORD error = GetLastError();
            file.Close();
            DeleteFileW(wide.c_str());
            throw FileError(replacement_texts::CannotCreate(file.path, ErrnoOf(error)));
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
            throw FileError(replacement_texts::CannotWrite(file.path, ErrnoOf(GetLastError())));
        }
        data += written;
        size -= written;
    }
}

void FileReplacement::Commit() {
    Impl& file = *impl_;
    CheckMayReplace(file.path);
    // On disk before it takes the name, as on the other systems.
    if (!FlushFileBuffers(file.handle)) {
        throw FileError(replacement_texts::CannotSync(file.path, ErrnoOf(GetLastError())));
    }
    if (!SetDeleteOnClose(file.handle, false)) {
        throw FileError(replacement_texts::CannotWrite(file.path, ErrnoOf(GetLastError())));
    }
    const std::wstring temporary = Wide(file.temporary);
    const bool closed = CloseHandle(file.handle) != 0;
    const DWORD close_error = GetLastError();
    file.handle = INVALID_HANDLE_VALUE;
    if (!closed) {
        DeleteFileW(temporary.c_str());
        throw FileError(replacement_texts::CannotWrite(file.path, ErrnoOf(close_error)));
    }
    // rename fails on Windows when the target exists; this replaces it in one step.
    if (!MoveFileExW(temporary.c_str(), Wide(file.path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        // A folder of that name: Windows says only "access denied", which would send the
        // operator looking at permissions; named as the other systems name it.
        const DWORD target = GetFileAttributesW(Wide(file.path).c_str());
        if (error == ERROR_ACCESS_DENIED && target != INVALID_FILE_ATTRIBUTES &&
            (target & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw FileError(replacement_texts::CannotReplace(file.path, EISDIR));
        }
        // "Brak dostępu" would send the operator looking at permissions.
        if ((error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
             error == ERROR_LOCK_VIOLATION) &&
            OpenElsewhere(file.path)) {
            throw FileError(replacement_texts::OpenInAnotherProgram(file.path));
        }
        throw FileError(replacement_texts::CannotReplace(file.path, ErrnoOf(error)));
    }
    file.temporary.clear();
    file.committed = true;
}

}  // namespace fixora

#endif  // _WIN32
