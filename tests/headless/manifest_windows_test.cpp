// The application manifest each Windows program carries, read from the program file as
// the system reads it: without longPathAware, Windows refuses every path over 260
// characters, whatever its LongPathsEnabled says (Wine takes them anyway, so the
// manifest itself is what a test can see).
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "files.h"

namespace fixora {
namespace {

// RT_MANIFEST, whose macro is of the narrow API here.
const LPCWSTR kManifestType = MAKEINTRESOURCEW(24);

struct ModuleFreer {
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
using ModuleOwner = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(
        IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0);
    return TRUE;
}

struct Program {
    const char* name;
    const char* path;
};

void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }

class ManifestTest : public ::testing::TestWithParam<Program> {};

// One manifest, the one CreateProcess reads (resource 1), with what the programs need.
TEST_P(ManifestTest, DeclaresLongPathsWindows10AndCommonControls6) {
    const ModuleOwner module(
        LoadLibraryExW(test::NativePath(GetParam().path).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << GetLastError();
    std::vector<ULONG_PTR> names;
    EnumResourceNamesW(module.get(), kManifestType, CollectName,
                       reinterpret_cast<LONG_PTR>(&names));
    ASSERT_EQ(names, std::vector<ULONG_PTR>{1});

    const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), kManifestType);
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = LoadResource(module.get(), found);
    ASSERT_NE(loaded, nullptr);
    const std::string manifest(static_cast<const char*>(LockResource(loaded)),
                               SizeofResource(module.get(), found));
    for (const char* part : {
             "xmlns:ws2=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"",
             "<ws2:longPathAware>true</ws2:longPathAware>",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
             "name=\"Microsoft.Windows.Common-Controls\"",
             "version=\"6.0.0.0\"",
             "publicKeyToken=\"6595b64144ccf1df\"",
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ManifestTest,
                         ::testing::Values(Program{"Wizard", FIXORA_WIZARD},
                                           Program{"HeadlessRunner", FIXORA_HEADLESS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
