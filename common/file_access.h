#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "file_handle.h"

namespace fixora {

// What the file system does differently on Windows and elsewhere, one implementation a
// system beside this header (file_access_posix.cpp, file_access_windows.cpp). Paths are
// UTF-8 and reach the system in its own form (see NativePath), so that a folder named
// with Polish letters is found on Windows too.

// The path as the system's file functions take it. Paths are UTF-8 on Windows, where the
// narrow form would read them in the ANSI code page; elsewhere they are the bytes as they are.
std::filesystem::path NativePath(const std::string& path);

// Whether the system hands over file names and a program's arguments as bytes as they
// stand (POSIX), so that one that is not UTF-8 may still be real. Windows hands them over
// as Unicode, which this program holds as UTF-8.
bool SystemTextIsBytes();

// The current folder in this program's form; error set when the system cannot tell it.
std::string CurrentFolder(std::error_code& error);

// Whether anything is at path (a file, a folder, ...), following links.
bool PathExists(const std::string& path);

// Whether this program may create files in folder; false when there is no such folder.
// Windows asks the file system itself, by creating a hidden file there that it deletes
// at once: the folder's access list does not know a read-only medium, a share's own
// permissions or Controlled Folder Access.
bool MayCreateIn(const std::string& folder);

// The operator's text for a path that the system refused for its length, saying what to
// do, or empty when error has another cause. error is the system's own code of the
// refusal: Windows refuses paths of 260 characters or more unless its long paths are on;
// elsewhere there is no such limit to explain, and the text is always empty.
std::string PathTooLong(const std::string& path, unsigned long error);

// Whether something other than a regular file is at path (a FIFO, a device, a folder),
// asked without waiting on a FIFO for a writer; false when nothing can be opened there.
bool IsOtherThanRegularFile(const std::string& path);

// The file at path opened for reading, as bytes; null when it cannot be opened.
FileHandle OpenForReading(const std::string& path);

// How reading a whole file ended. error is the C library's errno value for NotOpened
// and Failed.
struct WholeFileRead {
    enum class Outcome { Read, NotOpened, NotARegularFile, TooLarge, Failed };
    Outcome outcome = Outcome::Read;
    int error = 0;
};

// Appends the file at path to bytes, giving up once it holds more than limit bytes.
// Something that is not a regular file (a FIFO, a device such as /dev/zero that never
// ends) is not read, nor waited on for a writer; a folder is as the system answers it
// (NotOpened, or Failed with EISDIR).
WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace fixora
