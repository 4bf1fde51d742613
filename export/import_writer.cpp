#include "export/import_writer.h"

#include <cerrno>
#include <cstring>

#include "source/errors.h"
#include "source/native_files.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace fixora {
namespace {

std::string Describe(int error) {
    switch (error) {
        case ENOSPC:
            return "Dysk pełny (" + std::string(std::strerror(error)) + ")";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Brak dostępu (" + std::string(std::strerror(error)) + ")";
        default:
            return std::strerror(error);
    }
}

}  // namespace

ImportWriter::ImportWriter(std::string path) : path_(std::move(path)) {
    temp_path_ = path_ + "." + std::to_string(getpid()) + ".part";
    // A leftover of an earlier crashed run with the same process id goes first.
    RemoveFile(temp_path_);
    errno = 0;
    file_.reset(CreateNewFile(temp_path_));
    if (!file_) {
        const int error = errno;
        throw FileError("Nie można utworzyć pliku \"" + path_ + "\": " + Describe(error));
    }
    // The buffer below is the only one: the stream passes large blocks straight through.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    buffer_ = std::make_unique_for_overwrite<char[]>(kFlushSize + kSlack);
    next_ = buffer_.get();
    end_ = next_ + kFlushSize + kSlack;
}

ImportWriter::~ImportWriter() {
    if (committed_) return;
    file_.reset();
    RemoveFile(temp_path_);
}

void ImportWriter::FailWithErrno(int error) {
    if (error == 0) error = EIO;
    throw FileError("Nie można zapisać pliku \"" + path_ + "\": " + Describe(error));
}

void ImportWriter::Flush() {
    const auto size = static_cast<std::size_t>(next_ - buffer_.get());
    if (size == 0) return;
    errno = 0;
    const std::size_t written = std::fwrite(buffer_.get(), 1, size, file_.get());
    if (written != size) FailWithErrno(errno);
    next_ = buffer_.get();
}

void ImportWriter::MakeRoom(std::size_t n) {
    Flush();
    const auto capacity = static_cast<std::size_t>(end_ - buffer_.get());
    if (n <= capacity) return;
    // A line longer than the buffer (a huge value): the buffer grows to hold it.
    buffer_ = std::make_unique_for_overwrite<char[]>(n);
    next_ = buffer_.get();
    end_ = next_ + n;
}

void ImportWriter::Commit() {
    Flush();
    if (const int error = KeepNewFile(file_.get()); error != 0) FailWithErrno(error);
    errno = 0;
    // fclose reports what the system could not write earlier (NFS, quotas).
    const int closed = std::fclose(file_.release());
    if (closed != 0) FailWithErrno(errno);
    if (const int error = RenameOver(temp_path_, path_); error != 0) {
        throw FileError("Nie można zastąpić pliku \"" + path_ + "\": " + Describe(error));
    }
    committed_ = true;
}

}  // namespace fixora
