#ifdef _WIN32

#include "file_error_texts_windows.h"

#include <windows.h>
// After windows.h, on which they build.
#include <knownfolders.h>
#include <shlobj.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "file_access.h"
#include "file_paths.h"
#include "replacement_texts.h"

namespace fixora::file_error_texts {
namespace {

static_assert(std::is_same_v<DWORD, unsigned long>, "the header takes a DWORD");

const std::string kWhereTheFileLands =
    "plik importu powstaje w folderze, w którym program uruchomiono";

std::string Code(DWORD error) { return "(kod Windows " + std::to_string(error) + ")"; }

// The codes whose errno's shared text says enough; the rest is an input/output error.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        // The refusals, MayCreateIn's (common/file_access_windows.cpp) among them: a file
        // server's own permissions, a medium that is not ready or is read-only.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_NOT_READY:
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

// The server or share of a network folder that does not answer (any more).
bool IsNetworkGone(DWORD error) {
    switch (error) {
        case ERROR_REM_NOT_LIST:
        case ERROR_BAD_NETPATH:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETNAME_DELETED:
        case ERROR_BAD_NET_NAME:
        case ERROR_NET_WRITE_FAULT:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_HOST_UNREACHABLE:
            return true;
        default:
            return false;
    }
}

// The ERROR_CLOUD_FILE_* codes of the Windows SDK's winerror.h (MinGW-w64's has none):
// the sync client of a folder (OneDrive) refused or did not answer. From
// SYNC_ROOT_METADATA_CORRUPT (358) to US_MESSAGE_TIMEOUT (475); the codes between them
// that are not the cloud files' (ERROR_NOT_A_CLOUD_FILE 376 among them) are left out.
bool IsCloudFileError(DWORD error) {
    return error == 358 || (error >= 362 && error <= 366) || error == 374 || error == 375 ||
           (error >= 377 && error <= 383) || (error >= 386 && error <= 398) || error == 404 ||
           error == 426 || error == 434 || error == 475;
}

struct TaskMemoryFree {
    void operator()(wchar_t* text) const noexcept { CoTaskMemFree(text); }
};

// Whether folder is known or lies below it, compared as the file system names them,
// without case.
bool IsAtOrBelow(std::wstring_view folder, std::wstring_view known) {
    while (!known.empty() && (known.back() == L'\\' || known.back() == L'/'))
        known.remove_suffix(1);
    if (known.empty() || folder.size() < known.size()) return false;
    const int size = static_cast<int>(known.size());
    if (CompareStringOrdinal(folder.data(), size, known.data(), size, TRUE) != CSTR_EQUAL) {
        return false;
    }
    return folder.size() == known.size() || folder[known.size()] == L'\\' ||
           folder[known.size()] == L'/';
}

// The folders that Controlled Folder Access protects in any case (Microsoft Defender's
// "Protect important folders with controlled folder access"; Windows Security lists the
// Desktop with them). Folders that an administrator added are not known here.
bool IsProtectedFolder(const std::wstring& folder) {
    static const KNOWNFOLDERID* const kProtected[] = {
        &FOLDERID_Documents,       &FOLDERID_Desktop,        &FOLDERID_Pictures,
        &FOLDERID_Videos,          &FOLDERID_Music,          &FOLDERID_Favorites,
        &FOLDERID_PublicDocuments, &FOLDERID_PublicPictures, &FOLDERID_PublicVideos,
        &FOLDERID_PublicMusic,
    };
    for (const KNOWNFOLDERID* id : kProtected) {
        wchar_t* path = nullptr;
        const HRESULT result = SHGetKnownFolderPath(*id, 0, nullptr, &path);
        // Freed whether the call succeeded or not, as its documentation asks.
        const std::unique_ptr<wchar_t, TaskMemoryFree> owner(path);
        if (SUCCEEDED(result) && path != nullptr && IsAtOrBelow(folder, path)) return true;
    }
    return false;
}

// This program's file, which Windows Security asks for when it is allowed in.
std::string ProgramPath() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD size =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return "fixora-druv-export.exe";
        if (size < name.size()) {
            const std::u8string text =
                std::filesystem::path(std::wstring(name.data(), size)).u8string();
            return std::string(text.begin(), text.end());
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace

std::string Cause(unsigned long error) {
    if (IsNetworkGone(error)) {
        return "folder leży na udziale sieciowym, który nie odpowiada " + Code(error) +
               ". Sprawdź połączenie z siecią i czy komputer udostępniający folder działa, "
               "albo uruchom program w folderze na dysku tego komputera (" +
               kWhereTheFileLands + ")";
    }
    if (error == ERROR_CANT_ACCESS_FILE) {
        return "system nie może dostać się do pliku " + Code(error) +
               "; tak bywa z plikiem OneDrive lub innej chmury, gdy jej program nie działa. "
               "Sprawdź, czy OneDrive działa i jest zalogowany, albo uruchom program w innym "
               "folderze, poza OneDrive (" +
               kWhereTheFileLands + ")";
    }
    if (IsCloudFileError(error)) {
        return "folder synchronizuje OneDrive (lub inny program synchronizujący z chmurą), "
               "który odmówił zapisu " +
               Code(error) + ". Uruchom program w folderze poza OneDrive (" + kWhereTheFileLands +
               ") albo sprawdź, czy OneDrive działa i jest zalogowany";
    }
    return replacement_texts::Describe(ErrnoOf(error));
}

// Controlled Folder Access (Microsoft Defender; Wine has none) refuses a program that
// is not on its list any change in the folders it protects, and the refused call fails
// with plain access denied: only the folder tells it apart from a permission of its own.
// The zip's program may well be started in one of them; the installer's Start-menu entry
// starts it in a folder of its own under the profile, which is not.
std::string CreationCause(unsigned long error, const std::string& path) {
    if (error == ERROR_ACCESS_DENIED &&
        IsProtectedFolder(NativePath(ParentFolder(path)).wstring())) {
        return replacement_texts::Describe(EACCES) +
               ". Windows mógł zablokować zapis w tym folderze (Ochrona przed ransomware, "
               "Kontrolowany dostęp do folderów). Zezwól programowi na zapis: Zabezpieczenia "
               "Windows → Ochrona przed wirusami i zagrożeniami → Zarządzaj ochroną przed "
               "ransomware → Zezwalaj aplikacji na dostęp przez Kontrolowany dostęp do "
               "folderów → Dodaj dozwoloną aplikację, plik \"" +
               ProgramPath() +
               "\"; albo uruchom program w folderze innym niż Dokumenty, Pulpit, Obrazy, "
               "Wideo, Muzyka i Ulubione, np. skrótem z menu Start, który uruchamia go w "
               "folderze \"Fixora Online eksport\" w folderze użytkownika (" +
               kWhereTheFileLands + ")";
    }
    return Cause(error);
}

}  // namespace fixora::file_error_texts

#endif  // _WIN32
