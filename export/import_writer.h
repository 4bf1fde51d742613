#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "export/conversions.h"

namespace fixora {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Writes the import file: lines ending in CR LF, UTF-8, no byte order mark.
// Everything goes into a temporary file beside the target, which Commit() renames
// over the target once the last line is written and the file closed; a writer
// destroyed before that removes its temporary file, so an incomplete file never
// carries the import file's name and an earlier one stays as it was.
// Every failure throws FileError with a short description of the cause.
class ImportWriter {
public:
    explicit ImportWriter(std::string path);
    ~ImportWriter();
    ImportWriter(const ImportWriter&) = delete;
    ImportWriter& operator=(const ImportWriter&) = delete;

    // indent spaces + text + CR LF.
    void Line(int indent, std::string_view text);
    // indent spaces + "<tag>" + value + "</tag>" + CR LF, value written as it is.
    void WriteElement(int indent, std::string_view tag, std::string_view value);
    // The same with escape(value).
    void WriteEscapedElement(int indent, std::string_view tag, std::string_view value);
    // The same with the value appended by fill(std::string&) straight into the buffer.
    template <typename Fill>
    void WriteElementWith(int indent, std::string_view tag, Fill&& fill) {
        OpenTag(indent, tag);
        fill(buffer_);
        CloseTag(tag);
    }

    void Commit();

private:
    void OpenTag(int indent, std::string_view tag);
    void CloseTag(std::string_view tag);
    void Indent(int indent);
    void FlushIfFull() {
        if (buffer_.size() >= kFlushSize) Flush();
    }
    void Flush();
    [[noreturn]] void FailWithErrno(int error);

    static constexpr std::size_t kFlushSize = std::size_t{1} << 20;

    std::string path_;
    std::string temp_path_;
    FileHandle file_;
    std::string buffer_;
    bool committed_ = false;
};

}  // namespace fixora
