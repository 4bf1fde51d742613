// The replacement of a file on Linux and other POSIX systems.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "descriptor_posix.h"
#include "errors.h"
#include "file_handle.h"
#include "file_paths.h"
#include "file_replacement.h"
#include "replacement_texts.h"
#include "temporary_name.h"
#include "termination_signals_posix.h"

namespace fixora {
namespace {

// ---- a named temporary file is removed by a signal that ends the program -----------

// One temporary file with a name at a time: the program writes one import file at once.
std::array<char, 4096> g_name{};
volatile std::sig_atomic_t g_named = 0;
std::array<struct sigaction, kTerminationSignals.size()> g_previous{};
std::array<bool, kTerminationSignals.size()> g_caught{};

extern "C" void RemoveNameAndEnd(int signal) {
    if (g_named) ::unlink(g_name.data());
    // The signal's default action then ends the program as it would have.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigemptyset(&default_action.sa_mask);
    ::sigaction(signal, &default_action, nullptr);
    ::raise(signal);
}

// While it exists, a termination signal removes the file of that name first. Signals
// that the program ignores or handles itself are left as they are.
class NameOnDisk {
  public:
    bool Hold(const std::string& name) {
        if (g_named || name.size() >= g_name.size()) return false;
        std::memcpy(g_name.data(), name.c_str(), name.size() + 1);
        g_named = 1;
        for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
            struct sigaction current {};
            g_caught[i] = false;
            if (::sigaction(kTerminationSignals[i], nullptr, &current) != 0) continue;
            if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
            struct sigaction remove {};
            remove.sa_handler = RemoveNameAndEnd;
            ::sigemptyset(&remove.sa_mask);
            g_caught[i] = ::sigaction(kTerminationSignals[i], &remove, &g_previous[i]) == 0;
        }
        held_ = true;
        return true;
    }
    void Release() noexcept {
        if (!held_) return;
        for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
            if (g_caught[i]) ::sigaction(kTerminationSignals[i], &g_previous[i], nullptr);
            g_caught[i] = false;
        }
        g_named = 0;
        held_ = false;
    }
    ~NameOnDisk() { Release(); }

  private:
    bool held_ = false;
};

// The import file holds customers' names, phones and addresses: until it is complete
// only its owner may read it. At the end it gets the earlier file's bits, or those of
// a new file.
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;

// The bits a new file gets under this process's umask. Linux shows the umask; reading
// it otherwise means setting it for a moment.
mode_t NewFileMode() {
    if (const FileHandle status{std::fopen("/proc/self/status", "re")}) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status.get())) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        if (found) return kNewFileMode & ~static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

// An earlier file that is write-protected (no write permission for anyone, as after
// chmod a-w) is not replaced behind its protection, by root neither.
void CheckMayReplace(const std::string& path) {
    struct stat earlier {};
    if (::stat(path.c_str(), &earlier) != 0 || (earlier.st_mode & 0222) != 0) return;
    throw FileError(replacement_texts::WriteProtected(path, EACCES));
}

}  // namespace

struct FileReplacement::Impl {
    std::string path;
    std::string temporary;  // the temporary file's name while it has one of this run's
    Descriptor fd;
    dev_t device = 0;
    ino_t inode = 0;
    NameOnDisk name_on_disk;
    bool committed = false;

    // Without Commit(): the file is closed before its name goes, so that a network file
    // system need not keep the name of an open file alive until the close.
    ~Impl() {
        if (committed) return;
        fd.Close();
        DropName();
    }

    // The disk writes the file while the export goes on, span by span, so that the
    // fsync before the name has little left to wait for (Linux; elsewhere the fsync
    // does all of it).
    static constexpr off_t kWritebackSpan = off_t{8} << 20;
    off_t written = 0;  // bytes written into the file
    off_t started = 0;  // the bytes before this are on their way to the disk
    bool writeback = true;
    void StartWriteback();

    // True while the name still leads to the file that this run wrote.
    bool StillOurs(const std::string& name) const {
        struct stat info {};
        return ::lstat(name.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
    }
    // Removes the temporary name, but only while it is still this run's file.
    void DropName() noexcept {
        if (temporary.empty()) return;
        if (StillOurs(temporary)) ::unlink(temporary.c_str());
        name_on_disk.Release();
        temporary.clear();
    }
    void OpenUnnamed();
    void OpenNamed();
};

void FileReplacement::Impl::StartWriteback() {
#ifdef SYNC_FILE_RANGE_WRITE
    if (!writeback) return;
    // Only a request, that waits for nothing: the fsync still finds and reports every
    // write error. Where the system has no such call (ENOSYS), the fsync does it all.
    // Waiting here for older spans would keep fewer pages dirty, but it stalls the
    // export on the disk and the kernel bounds the dirty pages anyway.
    if (::sync_file_range(fd.get(), started, written - started, SYNC_FILE_RANGE_WRITE) != 0) {
        writeback = false;
        return;
    }
    started = written;
#endif
}

void FileReplacement::Impl::OpenUnnamed() {
#ifdef O_TMPFILE
    // Linked at the end through /proc: without it the file could never get a name.
    if (::access("/proc/self/fd", X_OK) != 0) return;
    fd.Reset(::open(ParentFolder(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateMode));
    // File systems without such files answer EOPNOTSUPP (older kernels EISDIR or EINVAL).
    if (!fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw FileError(replacement_texts::CannotCreate(path, errno));
    }
#endif
}

void FileReplacement::Impl::OpenNamed() {
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        const std::string name = RandomNameBeside(path);
        const SignalsHeldBack held;
        fd.Reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        kPrivateMode));
        if (fd) {
            temporary = name;
            name_on_disk.Hold(name);
        } else if (errno != EEXIST) {
            throw FileError(replacement_texts::CannotCreate(path, errno));
        }
    }
    if (!fd) throw FileError(replacement_texts::CannotCreate(path, EEXIST));
}

FileReplacement::FileReplacement(std::string path, Temporary temporary)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    CheckMayReplace(impl_->path);
    if (temporary == Temporary::Unnamed) impl_->OpenUnnamed();
    if (!impl_->fd) impl_->OpenNamed();
    struct stat info {};
    // On the way out the Impl closes the file and drops its name.
    if (::fstat(impl_->fd.get(), &info) != 0)
        throw FileError(replacement_texts::CannotCreate(impl_->path, errno));
    impl_->device = info.st_dev;
    impl_->inode = info.st_ino;
}

FileReplacement::~FileReplacement() = default;

const std::string& FileReplacement::TemporaryPath() const { return impl_->temporary; }

void FileReplacement::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(impl_->fd.get(), data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(replacement_texts::CannotWrite(impl_->path, errno));
        }
        if (written == 0) throw FileError(replacement_texts::CannotWrite(impl_->path, EIO));
        data += written;
        size -= static_cast<std::size_t>(written);
        impl_->written += written;
    }
    if (impl_->written - impl_->started >= Impl::kWritebackSpan) impl_->StartWriteback();
}

void FileReplacement::Flush() {
    Impl& file = *impl_;
    // The earlier file as it is now: still one this user may write, and its bits for the new one;
    // without one, the bits of a new file.
    struct stat earlier {};
    const bool replaces = ::stat(file.path.c_str(), &earlier) == 0;
    if (replaces) CheckMayReplace(file.path);
    const mode_t mode = replaces ? earlier.st_mode & 0777 : NewFileMode();
    // A file system that keeps no modes of its own (some network shares) may refuse the
    // change: a first import file then stays private, which loses nothing.
    if (::fchmod(file.fd.get(), mode) != 0 && replaces) {
        throw FileError(replacement_texts::CannotSetMode(file.path, errno));
    }
    // On the disk before it takes the name; a file system that cannot sync says EINVAL.
    if (::fsync(file.fd.get()) != 0 && errno != EINVAL)
        throw FileError(replacement_texts::CannotSync(file.path, errno));
}

// Each step is short: the rename waits for nothing that the flush has not written.
void FileReplacement::TakeName(const PulseFunction&) {
    Impl& file = *impl_;
    const SignalsHeldBack held;
    try {
        for (int attempt = 0; file.temporary.empty(); ++attempt) {
            const std::string name = RandomNameBeside(file.path);
            const std::string open_file = "/proc/self/fd/" + std::to_string(file.fd.get());
            if (::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                file.temporary = name;
                file.name_on_disk.Hold(name);
            } else if (errno != EEXIST || attempt >= 100) {
                throw FileError(replacement_texts::CannotName(file.path, errno));
            }
        }
        // close reports what the system could not write earlier (NFS, quotas).
        if (file.fd.Close() != 0) throw FileError(replacement_texts::CannotWrite(file.path, errno));
        if (!file.StillOurs(file.temporary)) {
            const std::string swapped = file.temporary;
            // Not this run's file any more: neither renamed nor removed.
            file.name_on_disk.Release();
            file.temporary.clear();
            throw FileError(replacement_texts::TemporarySwapped(file.path, swapped));
        }
        if (std::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
            throw FileError(replacement_texts::CannotReplace(file.path, errno));
        }
    } catch (...) {
        // Within the held-back signals, so that none leaves the name behind.
        file.DropName();
        throw;
    }
    file.name_on_disk.Release();
    file.temporary.clear();
    file.committed = true;
}

void FileReplacement::SyncFolder() noexcept {
    if (!impl_->committed) return;
    // The new name on the disk too; the file is in place whatever this gives.
    const Descriptor folder(
        ::open(ParentFolder(impl_->path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) ::fsync(folder.get());
}

}  // namespace fixora

#endif  // _WIN32
