// The Windows errors of the import file that errno has no word for, as the operator reads
// them: a network share gone, a file the system cannot reach, OneDrive refusing, and
// Controlled Folder Access in the folders it protects. The rest keep errno's shared text.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, on which they build.
#include <knownfolders.h>
#include <shlobj.h>

#include <cwctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "file_error_texts_windows.h"

namespace fixora {
namespace {

const std::string kNetworkGone =
    ". Sprawdź połączenie z siecią i czy komputer udostępniający folder działa, albo uruchom "
    "program w folderze na dysku tego komputera (plik importu powstaje w folderze, w którym "
    "program uruchomiono)";
const std::string kCloudRefused =
    ". Uruchom program w folderze poza OneDrive (plik importu powstaje w folderze, w którym "
    "program uruchomiono) albo sprawdź, czy OneDrive działa i jest zalogowany";

struct ErrorText {
    const char* name;
    unsigned long error;  // GetLastError()'s code
    std::string cause;
};

void PrintTo(const ErrorText& row, std::ostream* out) { *out << row.name; }

const ErrorText kErrorTexts[] = {
    {"NetnameDeleted", 64,
     "folder leży na udziale sieciowym, który nie odpowiada (kod Windows 64)" + kNetworkGone},
    {"BadNetName", 67,
     "folder leży na udziale sieciowym, który nie odpowiada (kod Windows 67)" + kNetworkGone},
    // What a file server answers to a failure of its own (SMB's unexpected network error).
    {"UnexpectedNetworkError", 59,
     "folder leży na udziale sieciowym, który nie odpowiada (kod Windows 59)" + kNetworkGone},
    {"BadNetpath", 53,
     "folder leży na udziale sieciowym, który nie odpowiada (kod Windows 53)" + kNetworkGone},
    {"NetworkUnreachable", 1231,
     "folder leży na udziale sieciowym, który nie odpowiada (kod Windows 1231)" + kNetworkGone},
    {"CantAccessFile", 1920,
     "system nie może dostać się do pliku (kod Windows 1920); tak bywa z plikiem OneDrive lub "
     "innej chmury, gdy jej program nie działa. Sprawdź, czy OneDrive działa i jest "
     "zalogowany, albo uruchom program w innym folderze, poza OneDrive (plik importu powstaje "
     "w folderze, w którym program uruchomiono)"},
    // ERROR_CLOUD_FILE_PROVIDER_NOT_RUNNING, _ACCESS_DENIED, _REQUEST_CANCELED, _REQUEST_TIMEOUT
    {"CloudProviderNotRunning", 362,
     "folder synchronizuje OneDrive (lub inny program synchronizujący z chmurą), który "
     "odmówił zapisu (kod Windows 362)" +
         kCloudRefused},
    {"CloudFileAccessDenied", 395,
     "folder synchronizuje OneDrive (lub inny program synchronizujący z chmurą), który "
     "odmówił zapisu (kod Windows 395)" +
         kCloudRefused},
    {"CloudRequestCanceled", 398,
     "folder synchronizuje OneDrive (lub inny program synchronizujący z chmurą), który "
     "odmówił zapisu (kod Windows 398)" +
         kCloudRefused},
    {"CloudRequestTimeout", 426,
     "folder synchronizuje OneDrive (lub inny program synchronizujący z chmurą), który "
     "odmówił zapisu (kod Windows 426)" +
         kCloudRefused},
    // Among the cloud files' codes, but not one: ERROR_GDI_HANDLE_LEAK.
    {"GdiHandleLeak", 373, "Input/output error"},
    // The refusals that MayCreateIn counts as no: the share's permissions, a medium that is
    // not ready or write-protected.
    {"AccessDenied", ERROR_ACCESS_DENIED, "Brak dostępu (Permission denied)"},
    {"NetworkAccessDenied", 65, "Brak dostępu (Permission denied)"},
    {"NotReady", 21, "Brak dostępu (Permission denied)"},
    {"WriteProtect", 19, "Brak dostępu (Permission denied)"},
    {"DiskFull", ERROR_DISK_FULL, "Dysk pełny (No space left on device)"},
};

class ErrorTextTest : public ::testing::TestWithParam<ErrorText> {};

TEST_P(ErrorTextTest, SaysWhatHappenedAndWhatToDo) {
    EXPECT_EQ(file_error_texts::Cause(GetParam().error), GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(Windows, ErrorTextTest, ::testing::ValuesIn(kErrorTexts),
                         [](const auto& info) { return std::string(info.param.name); });

std::wstring KnownFolder(const KNOWNFOLDERID& id) {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) ? path : L"";
    CoTaskMemFree(path);
    return folder;
}

std::string Utf8(const std::wstring& text) {
    const std::u8string bytes = std::filesystem::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

std::string ProgramPath() {
    wchar_t name[MAX_PATH * 4];
    const DWORD size = GetModuleFileNameW(nullptr, name, MAX_PATH * 4);
    return Utf8(std::wstring(name, size));
}

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::string ControlledFolderText() {
    return "Brak dostępu (Permission denied). Windows mógł zablokować zapis w tym folderze "
           "(Ochrona przed ransomware, Kontrolowany dostęp do folderów). Zezwól programowi na "
           "zapis: Zabezpieczenia Windows → Ochrona przed wirusami i zagrożeniami → Zarządzaj "
           "ochroną przed ransomware → Zezwalaj aplikacji na dostęp przez Kontrolowany dostęp "
           "do folderów → Dodaj dozwoloną aplikację, plik \"" +
           ProgramPath() +
           "\"; albo uruchom program w folderze innym niż Dokumenty, Pulpit, Obrazy, Wideo, "
           "Muzyka i Ulubione, np. skrótem z menu Start, który uruchamia go w folderze \"Fixora "
           "Online eksport\" w folderze użytkownika (plik importu powstaje w folderze, w którym "
           "program uruchomiono)";
}

// Creating the import file in a folder, as a known folder (or none) and what follows it.
struct CreationCase {
    const char* name;
    const KNOWNFOLDERID* known;  // none: suffix is the whole folder
    const wchar_t* suffix;
    bool upper_case;
    unsigned long error;
    const char* cause;  // none: Controlled Folder Access's text
};

void PrintTo(const CreationCase& row, std::ostream* out) { *out << row.name; }

const CreationCase kCreationCases[] = {
    {"InDocuments", &FOLDERID_Documents, L"", false, ERROR_ACCESS_DENIED, nullptr},
    {"BelowDocuments", &FOLDERID_Documents, L"\\Serwis\\eksport", false, ERROR_ACCESS_DENIED,
     nullptr},
    {"InDesktopOtherCase", &FOLDERID_Desktop, L"", true, ERROR_ACCESS_DENIED, nullptr},
    {"InPictures", &FOLDERID_Pictures, L"", false, ERROR_ACCESS_DENIED, nullptr},
    // A folder beside Documents whose name begins the same, and one elsewhere: permissions.
    {"BesideDocuments", &FOLDERID_Documents, L"2", false, ERROR_ACCESS_DENIED,
     "Brak dostępu (Permission denied)"},
    {"Elsewhere", nullptr, L"C:\\Serwis", false, ERROR_ACCESS_DENIED,
     "Brak dostępu (Permission denied)"},
    {"DiskFullInDocuments", &FOLDERID_Documents, L"", false, ERROR_DISK_FULL,
     "Dysk pełny (No space left on device)"},
};

class CreationCauseTest : public ::testing::TestWithParam<CreationCase> {};

// Access denied while creating the import file in a folder that Controlled Folder Access
// protects names it and how to allow the program; elsewhere it stays a permission.
TEST_P(CreationCauseTest, NamesControlledFolderAccessOnlyInTheFoldersItProtects) {
    const CreationCase& row = GetParam();
    std::wstring folder = row.known != nullptr ? KnownFolder(*row.known) : L"";
    ASSERT_TRUE(row.known == nullptr || !folder.empty());
    folder += row.suffix;
    if (row.upper_case) folder = Upper(folder);
    const std::string path = Utf8(folder) + "\\fixora-online-import.xml";
    EXPECT_EQ(file_error_texts::CreationCause(row.error, path),
              row.cause != nullptr ? std::string(row.cause) : ControlledFolderText())
        << path;
}

INSTANTIATE_TEST_SUITE_P(Windows, CreationCauseTest, ::testing::ValuesIn(kCreationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
