#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "import_sink.h"

namespace fixora {

// A new version of a file, written beside it and put in its place only when complete.
// Until then, and after any failure or interruption, the earlier file stays byte for
// byte as it was and no temporary file is left behind:
// - the temporary file is this run's alone: it has no name until it is complete where
//   the system allows that (Linux), otherwise a random name that is created exclusively
//   and removed on the way out, also when a termination signal ends the program (on
//   Windows the system itself removes it, however the program ends);
// - only its owner may read the temporary file until it is complete (POSIX);
// - an earlier file that may not be written is not replaced, and a replacement keeps
//   the earlier file's permission bits (a new file gets those of the umask);
// - the new file is on stable storage before it takes the name.
// The system-specific half lives in one source file per system.
// Every failure throws FileError with a short description of the cause.
class FileReplacement final : public StagedSink {
  public:
    enum class Temporary {
        Unnamed,  // no name until complete where the system can; a named one otherwise
        Named,    // a named one from the start
    };

    explicit FileReplacement(std::string path, Temporary temporary = Temporary::Unnamed);
    // Without Commit(): the new version is discarded.
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void Write(const char* data, std::size_t size) override;
    // Commit() puts the complete new version in the file's place in three steps:
    // the file's bytes on the disk (calls on the file only);
    void Flush() override;
    // a name, then the rename over the earlier file (on Windows retried for a while, with
    // pulse in the pauses);
    void TakeName(const PulseFunction& pulse) override;
    // the folder synced (POSIX).
    void SyncFolder() noexcept override;

    // The temporary file's current name; empty while it has none.
    const std::string& TemporaryPath() const;

    // The system-specific state.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace fixora
