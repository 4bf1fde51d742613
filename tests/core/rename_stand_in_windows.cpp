// The program's calls of SetFileInformationByHandle go through its import pointer,
// __imp_SetFileInformationByHandle; defined here, it is taken in place of the import
// library's, so that the replacement's renames come to the stand-in.
#include "rename_stand_in_windows.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace fixora::test {
namespace {

constexpr int kFileRenameInfoEx = 22;
constexpr DWORD kReplaceAndPosix = 0x1 | 0x2;

std::atomic<PosixRename> current{PosixRename::System};
std::atomic<DWORD> refusal_error{0};
std::atomic<int> requests{0};
std::atomic<int> asides{0};

using SetInformation = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

SetInformation Real() {
    static const auto real = reinterpret_cast<SetInformation>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetFileInformationByHandle")));
    return real;
}

// The rename with POSIX semantics, from what Wine has: the earlier file is renamed aside
// first, which succeeds only where every open of it shares delete, and its new name is
// deleted once the new file has taken the old one; those that hold it keep it open until
// they close it, when the system removes it.
BOOL PosixRenameOnWine(HANDLE handle, const unsigned char* info, DWORD size) {
    std::vector<unsigned char> classic(info, info + size);
    const DWORD replace = TRUE;
    std::memcpy(classic.data(), &replace, sizeof replace);
    const auto* rename = reinterpret_cast<const FILE_RENAME_INFO*>(info);
    const std::wstring target(rename->FileName, rename->FileNameLength / sizeof(wchar_t));
    const std::wstring aside = target + L".stand-in-" + std::to_wstring(++asides) + L".gone";
    const bool earlier = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (earlier && !MoveFileExW(target.c_str(), aside.c_str(), 0)) {
        // A holder without delete sharing: Windows refuses the rename as a sharing violation.
        const DWORD error = GetLastError();
        SetLastError(error == ERROR_ACCESS_DENIED ? ERROR_SHARING_VIOLATION : error);
        return FALSE;
    }
    if (!Real()(handle, FileRenameInfo, classic.data(), size)) {
        const DWORD error = GetLastError();
        if (earlier) MoveFileExW(aside.c_str(), target.c_str(), 0);
        SetLastError(error);
        return FALSE;
    }
    if (earlier) DeleteFileW(aside.c_str());
    return TRUE;
}

BOOL WINAPI StandIn(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS type, LPVOID info, DWORD size) {
    const PosixRename rename = current;
    if (static_cast<int>(type) != kFileRenameInfoEx || rename == PosixRename::System)
        return Real()(handle, type, info, size);
    DWORD flags = 0;
    std::memcpy(&flags, info, sizeof flags);
    if (flags == kReplaceAndPosix) ++requests;
    if (rename == PosixRename::Refused) {
        SetLastError(refusal_error);
        return FALSE;
    }
    if (flags != kReplaceAndPosix) return Real()(handle, type, info, size);
    return PosixRenameOnWine(handle, static_cast<const unsigned char*>(info), size);
}

}  // namespace

void UsePosixRename(PosixRename rename, unsigned long refusal) {
    refusal_error = refusal;
    requests = 0;
    current = rename;
}

int PosixRenameRequests() { return requests; }

}  // namespace fixora::test

// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
decltype(&SetFileInformationByHandle) __imp_SetFileInformationByHandle = fixora::test::StandIn;
}
// NOLINTEND(bugprone-reserved-identifier)
