#include "import_writer.h"

#include <algorithm>

namespace fixora {

ImportWriter::ImportWriter(ImportSink& sink) : sink_(sink) { Fill({}, 0); }

void ImportWriter::Fill(ImportBlock block, std::size_t n) {
    // A line longer than the buffer (a huge value): the buffer grows to hold it.
    const std::size_t capacity = std::max(n, kFlushSize + kSlack);
    if (!block.bytes || block.capacity < capacity) {
        block.bytes = std::make_unique_for_overwrite<char[]>(capacity);
        block.capacity = capacity;
    }
    block.size = 0;
    block_ = std::move(block);
    next_ = block_.bytes.get();
    end_ = next_ + block_.capacity;
}

void ImportWriter::Flush() {
    block_.size = static_cast<std::size_t>(next_ - block_.bytes.get());
    if (block_.size == 0) return;
    // Nothing to write into should the sink throw.
    next_ = end_ = nullptr;
    Fill(sink_.Exchange(std::move(block_)), 0);
}

void ImportWriter::MakeRoom(std::size_t n) {
    Flush();
    if (n > static_cast<std::size_t>(end_ - next_)) Fill(std::move(block_), n);
}

void ImportWriter::Commit() {
    Flush();
    sink_.Commit();
}

}  // namespace fixora
