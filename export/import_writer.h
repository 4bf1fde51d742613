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

    // The line functions are defined here so that each call, with its constant indent
    // and text, compiles to a few fixed-size copies into the buffer.

    // indent spaces + text + CR LF.
    void Line(int indent, std::string_view text) {
        AppendLine(buffer_, indent, text);
        FlushIfFull();
    }
    // indent spaces + "<tag>" + value + "</tag>" + CR LF, value written as it is.
    void WriteElement(int indent, std::string_view tag, std::string_view value) {
        AppendStartTag(buffer_, indent, tag);
        buffer_.append(value);
        AppendEndTag(buffer_, tag);
        FlushIfFull();
    }
    // The same with escape(value).
    void WriteEscapedElement(int indent, std::string_view tag, std::string_view value) {
        AppendStartTag(buffer_, indent, tag);
        appendEscaped(buffer_, value);
        AppendEndTag(buffer_, tag);
        FlushIfFull();
    }
    // The same with the value appended by fill(std::string&) straight into the buffer.
    template <typename Fill>
    void WriteElementWith(int indent, std::string_view tag, Fill&& fill) {
        AppendStartTag(buffer_, indent, tag);
        fill(buffer_);
        AppendEndTag(buffer_, tag);
        FlushIfFull();
    }

    // For a run of lines that is the same for every row: a section composes its bytes
    // once from these, in the format of the functions above, and writes them with
    // WriteEscapedBetween, one copy each instead of one call per line and tag.
    // The bytes of Line(indent, text):
    static std::string LineText(int indent, std::string_view text) {
        std::string bytes;
        AppendLine(bytes, indent, text);
        return bytes;
    }
    // The bytes of an element line before and after its value:
    static std::string StartTagText(int indent, std::string_view tag) {
        std::string bytes;
        AppendStartTag(bytes, indent, tag);
        return bytes;
    }
    static std::string EndTagText(std::string_view tag) {
        std::string bytes;
        AppendEndTag(bytes, tag);
        return bytes;
    }
    // before + escape(value) + after; before ends in a start tag and after begins
    // with its end tag and ends a line.
    void WriteEscapedBetween(std::string_view before, std::string_view value, std::string_view after) {
        buffer_.append(before);
        appendEscaped(buffer_, value);
        buffer_.append(after);
        FlushIfFull();
    }

    void Commit();

private:
    static constexpr std::string_view kSpaces = "            ";
    static constexpr std::string_view kLineEnd = "\r\n";

    // The import file's line format, in one place.
    static void AppendIndent(std::string& out, int indent) {
        out.append(kSpaces.substr(0, static_cast<std::size_t>(indent)));
    }
    static void AppendLine(std::string& out, int indent, std::string_view text) {
        AppendIndent(out, indent);
        out.append(text);
        out.append(kLineEnd);
    }
    static void AppendStartTag(std::string& out, int indent, std::string_view tag) {
        AppendIndent(out, indent);
        out.push_back('<');
        out.append(tag);
        out.push_back('>');
    }
    static void AppendEndTag(std::string& out, std::string_view tag) {
        out.append("</", 2);
        out.append(tag);
        out.push_back('>');
        out.append(kLineEnd);
    }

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
