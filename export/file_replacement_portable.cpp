// The replacement of a file with the standard library alone, for systems without a
// half of their own (Windows for now): the temporary file has a random name from the
// start, is created exclusively and is removed on the way out, also when SIGINT or
// SIGTERM ends the program. It is not synced, and permission bits are not copied.
#ifdef _WIN32

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "export/file_replacement.h"
#include "export/replacement_texts.h"
#include "source/errors.h"

namespace fixora {
namespace {

std::filesystem::path Native(const std::string& path) {
    return std::u8string(path.begin(), path.end());
}

std::FILE* CreateExclusively(const std::string& path) {
    return _wfopen(Native(path).c_str(), L"wbx");
}

// One named temporary file at a time; a termination signal removes it first.
std::wstring g_name;
volatile std::sig_atomic_t g_named = 0;

extern "C" void RemoveNameAndEnd(int signal) {
    if (g_named) _wremove(g_name.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string RandomNameBeside(const std::string& path) {
    static std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = path + ".";
    for (int word = 0; word < 2; ++word) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) name += kHex[bits & 15];
    }
    return name + ".part";
}

void CheckMayReplace(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(Native(path), error);
    if (error || !std::filesystem::exists(status)) return;
    if ((status.permissions() & std::filesystem::perms::owner_write) ==
        std::filesystem::perms::none) {
        throw FileError(replacement_texts::WriteProtected(path, EACCES));
    }
}

}  // namespace

struct FileReplacement::Impl {
    std::string path;
    std::string temporary;
    std::FILE* file = nullptr;
    bool committed = false;

    void DropName() noexcept {
        if (temporary.empty()) return;
        g_named = 0;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::error_code ignored;
        std::filesystem::remove(Native(temporary), ignored);
        temporary.clear();
    }
};

FileReplacement::FileReplacement(std::string path, Temporary) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    CheckMayReplace(impl_->path);
    for (int attempt = 0; attempt < 100 && !impl_->file; ++attempt) {
        const std::string name = RandomNameBeside(impl_->path);
        errno = 0;
        impl_->file = CreateExclusively(name);
        if (impl_->file) {
            impl_->temporary = name;
            if (!g_named) {
                g_name = Native(name).wstring();
                g_named = 1;
                std::signal(SIGINT, RemoveNameAndEnd);
                std::signal(SIGTERM, RemoveNameAndEnd);
            }
        } else if (errno != EEXIST) {
            throw FileError(replacement_texts::CannotCreate(impl_->path, errno));
        }
    }
    if (!impl_->file) throw FileError(replacement_texts::CannotCreate(impl_->path, EEXIST));
    // The writer's buffer is the only one.
    std::setvbuf(impl_->file, nullptr, _IONBF, 0);
}

FileReplacement::~FileReplacement() {
    if (impl_->committed) return;
    if (impl_->file) std::fclose(impl_->file);
    impl_->DropName();
}

const std::string& FileReplacement::TemporaryPath() const { return impl_->temporary; }

void FileReplacement::Write(const char* data, std::size_t size) {
    errno = 0;
    if (std::fwrite(data, 1, size, impl_->file) != size) {
        throw FileError(replacement_texts::CannotWrite(impl_->path, errno ? errno : EIO));
    }
}

void FileReplacement::Commit() {
    Impl& file = *impl_;
    CheckMayReplace(file.path);
    errno = 0;
    const int closed = std::fclose(file.file);
    file.file = nullptr;
    if (closed != 0)
        throw FileError(replacement_texts::CannotWrite(file.path, errno ? errno : EIO));
    std::error_code error;
    std::filesystem::rename(Native(file.temporary), Native(file.path), error);
    if (error) throw FileError("Nie można zastąpić pliku \"" + file.path + "\": " + error.message());
    file.temporary.clear();
    g_named = 0;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    file.committed = true;
}

}  // namespace fixora

#endif  // _WIN32
