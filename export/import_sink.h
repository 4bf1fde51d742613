#pragma once

#include <cstddef>
#include <memory>

#include "pulse.h"

namespace fixora {

// A buffer of the import file's bytes: the first size of its capacity are written.
struct ImportBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

// Where the import file's bytes go: the file's replacement (FileReplacement) for the
// program, through its writer thread (ImportWriterThread); memory for a test. The writer
// hands over one large buffer at a time.
// Every failure throws FileError with a short description of the cause.
class ImportSink {
  public:
    virtual ~ImportSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
    // Takes a full block and gives one to fill next, empty; its capacity may be any, and
    // none. A sink that writes in another thread keeps the full block until it is written
    // instead of copying its bytes; here it is written at once and given back.
    virtual ImportBlock Exchange(ImportBlock full) {
        Write(full.bytes.get(), full.size);
        full.size = 0;
        return full;
    }
    // After the last byte: the file is complete.
    virtual void Commit() = 0;
};

// A sink whose commit comes in steps, so that a writer thread can take the long ones
// (ImportWriterThread): the file's replacement (FileReplacement), a test's stand-in.
class StagedSink : public ImportSink {
  public:
    // The bytes on stable storage: the long part, a wait for what the system still holds.
    virtual void Flush() = 0;
    // The flushed file in its place. Where this is retried, pulse is called in its pauses
    // and may end it.
    virtual void TakeName(const PulseFunction& pulse) = 0;
    // The new name itself on stable storage where the system asks for it; the file is in
    // place whatever this gives.
    virtual void SyncFolder() noexcept = 0;
    void Commit() override {
        Flush();
        TakeName({});
        SyncFolder();
    }
};

}  // namespace fixora
