#include "import_writer.h"

namespace fixora {

ImportWriter::ImportWriter(ImportSink& sink) : sink_(sink) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kFlushSize + kSlack);
    next_ = buffer_.get();
    end_ = next_ + kFlushSize + kSlack;
}

void ImportWriter::Flush() {
    const auto size = static_cast<std::size_t>(next_ - buffer_.get());
    if (size == 0) return;
    sink_.Write(buffer_.get(), size);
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
    sink_.Commit();
}

}  // namespace fixora
