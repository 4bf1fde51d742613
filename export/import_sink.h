#pragma once

#include <cstddef>

namespace fixora {

// Where the import file's bytes go: the file's replacement (FileReplacement) for the
// program, memory for a test. The writer hands over one large buffer at a time.
// Every failure throws FileError with a short description of the cause.
class ImportSink {
  public:
    virtual ~ImportSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
    // After the last byte: the file is complete.
    virtual void Commit() = 0;
};

}  // namespace fixora
