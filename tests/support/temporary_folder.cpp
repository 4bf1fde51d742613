/*
 * Gives each test a uniquely named folder under the system temp directory, removed with all its
 * contents when the TempDir goes out of scope. WorkingDirectoryScope changes the process's current
 * directory and restores the previous one on destruction. Paths are kept as UTF-8 strings and
 * converted with NativePath at each filesystem call.
 */
#include "temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "files.h"

namespace fixora::test {

TempDir::TempDir() {
    // A random name created exclusively, as mkdtemp does, on every system.
    static std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a collision just draws
    // another number. After 100 failed attempts the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("fixora-test." + std::to_string(random() % 1'000'000'000));
        if (std::filesystem::create_directory(candidate)) {
            path_ = Utf8(candidate.lexically_normal());
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // Every step here takes an error_code, so the destructor does not throw. A step that fails can
    // leave the folder behind.
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    const std::filesystem::path path = NativePath(path_);
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // An owner without write or execute rights on a directory cannot delete its entries, so
        // those rights are added before remove_all.
        if (it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    // The recursive iterator does not visit its starting folder, so the folder itself is handled
    // separately.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempDir::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(path_))) {
        names.push_back(Utf8(entry.path().filename()));
    }
    // directory_iterator yields entries in no set order. Sorting lets a test compare the result
    // with a fixed vector.
    std::sort(names.begin(), names.end());
    return names;
}

WorkingDirectoryScope::WorkingDirectoryScope(const std::string& path)
    : previous_(Utf8(std::filesystem::current_path())) {
    // previous_ is read before the change. If this call throws, construction fails and no
    // destructor runs to restore the directory.
    std::filesystem::current_path(NativePath(path));
}

WorkingDirectoryScope::~WorkingDirectoryScope() {
    std::error_code ignored;
    std::filesystem::current_path(NativePath(previous_), ignored);
}

}  // namespace fixora::test
