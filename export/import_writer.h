#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "conversions.h"
#include "import_sink.h"

namespace fixora {

// Writes the import file: lines ending in CR LF, UTF-8, no byte order mark.
// The bytes go to the sink one large buffer at a time; Commit() hands over the rest and
// commits the sink. The program's sink is the target's replacement (FileReplacement),
// which discards everything unless committed, so an incomplete file never carries the
// import file's name and an earlier one stays as it was.
// Every failure throws FileError with a short description of the cause.
class ImportWriter {
  public:
    // The sink outlives the writer.
    explicit ImportWriter(ImportSink& sink);
    ImportWriter(const ImportWriter&) = delete;
    ImportWriter& operator=(const ImportWriter&) = delete;

    // The line functions are defined here so that each call, with its constant indent
    // and text, compiles to one room check and a few fixed-size copies.

    // indent spaces + text + CR LF.
    void Line(int indent, std::string_view text) {
        char* p = Room(LineSize(indent, text));
        Advance(PutLine(p, indent, text));
    }
    // indent spaces + "<tag>" + value + "</tag>" + CR LF, value written as it is.
    void WriteElement(int indent, std::string_view tag, std::string_view value) {
        char* p = Room(StartTagSize(indent, tag) + value.size() + EndTagSize(tag));
        p = PutStartTag(p, indent, tag);
        p = Put(p, value);
        Advance(PutEndTag(p, tag));
    }
    // The same with escape(value), escaped straight into the buffer unless it is long.
    void WriteEscapedElement(int indent, std::string_view tag, std::string_view value) {
        if (value.size() > kEscapedInPlace) {
            value_.clear();
            appendEscaped(value_, value);
            WriteElement(indent, tag, value_);
            return;
        }
        char* p = Room(StartTagSize(indent, tag) + escapedRoom(value.size()) + EndTagSize(tag));
        p = PutStartTag(p, indent, tag);
        p = putEscaped(p, value);
        Advance(PutEndTag(p, tag));
    }
    // The same with the value appended by fill(std::string&).
    template <typename Fill>
    void WriteElementWith(int indent, std::string_view tag, Fill&& fill) {
        value_.clear();
        fill(value_);
        WriteElement(indent, tag, value_);
    }

    // For a run of lines that is the same for every row: a section composes its bytes
    // once from these, in the format of the functions above, and writes them with
    // WriteEscapedBetween, one copy each instead of one call per line and tag.
    // The bytes of Line(indent, text):
    static std::string LineText(int indent, std::string_view text) {
        std::string bytes(LineSize(indent, text), '\0');
        PutLine(bytes.data(), indent, text);
        return bytes;
    }
    // The bytes of an element line before and after its value:
    static std::string StartTagText(int indent, std::string_view tag) {
        std::string bytes(StartTagSize(indent, tag), '\0');
        PutStartTag(bytes.data(), indent, tag);
        return bytes;
    }
    static std::string EndTagText(std::string_view tag) {
        std::string bytes(EndTagSize(tag), '\0');
        PutEndTag(bytes.data(), tag);
        return bytes;
    }
    // before + escape(value) + after; before ends in a start tag and after begins
    // with its end tag and ends a line.
    void WriteEscapedBetween(std::string_view before, std::string_view value,
                             std::string_view after) {
        if (value.size() <= kEscapedInPlace) {
            char* p = Room(before.size() + escapedRoom(value.size()) + after.size());
            p = Put(p, before);
            p = putEscaped(p, value);
            Advance(Put(p, after));
            return;
        }
        value_.clear();
        appendEscaped(value_, value);
        char* p = Room(before.size() + value_.size() + after.size());
        p = Put(p, before);
        p = Put(p, value_);
        Advance(Put(p, after));
    }

    void Commit();

  private:
    static constexpr std::string_view kSpaces = "            ";
    static constexpr std::string_view kLineEnd = "\r\n";

    // The import file's line format, in one place: each Put* writes its bytes at p,
    // where the matching *Size bytes are free, and returns their end.
    static std::string_view Indentation(int indent) {
        return kSpaces.substr(0, static_cast<std::size_t>(indent));
    }
    static char* Put(char* p, std::string_view bytes) {
        // An empty value may have no data pointer, which memcpy must not see.
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        return p + bytes.size();
    }
    static std::size_t LineSize(int indent, std::string_view text) {
        return Indentation(indent).size() + text.size() + kLineEnd.size();
    }
    static char* PutLine(char* p, int indent, std::string_view text) {
        p = Put(p, Indentation(indent));
        p = Put(p, text);
        return Put(p, kLineEnd);
    }
    static std::size_t StartTagSize(int indent, std::string_view tag) {
        return Indentation(indent).size() + 1 + tag.size() + 1;
    }
    static char* PutStartTag(char* p, int indent, std::string_view tag) {
        p = Put(p, Indentation(indent));
        *p++ = '<';
        p = Put(p, tag);
        *p++ = '>';
        return p;
    }
    static std::size_t EndTagSize(std::string_view tag) {
        return 2 + tag.size() + 1 + kLineEnd.size();
    }
    static char* PutEndTag(char* p, std::string_view tag) {
        *p++ = '<';
        *p++ = '/';
        p = Put(p, tag);
        *p++ = '>';
        return Put(p, kLineEnd);
    }

    // Start of n free bytes at the end of the buffer.
    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - next_) < n) MakeRoom(n);
        return next_;
    }
    // The bytes up to p are written; a full buffer goes to the sink.
    void Advance(char* p) {
        next_ = p;
        if (static_cast<std::size_t>(next_ - block_.bytes.get()) >= kFlushSize) Flush();
    }
    void MakeRoom(std::size_t n);
    void Flush();
    // The block to fill: the one given, or a new one where it holds less than n.
    void Fill(ImportBlock block, std::size_t n);

    static constexpr std::size_t kFlushSize = std::size_t{1} << 20;
    // Room beyond kFlushSize, so that ordinary lines never wait for a flush first.
    static constexpr std::size_t kSlack = std::size_t{64} << 10;
    // The longest value escaped in place: its room at the worst (escapedRoom) fits the slack.
    static constexpr std::size_t kEscapedInPlace = 4096;

    ImportSink& sink_;
    // The sink's next bytes: a plain array and a write position, cheaper per piece
    // than a std::string, which checks its capacity and stores its size and a
    // terminator for each one.
    ImportBlock block_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    // A value that passes through a conversion: the conversions append to a string,
    // and the copy of the short result is cheaper than a string as the buffer.
    std::string value_;
};

}  // namespace fixora
