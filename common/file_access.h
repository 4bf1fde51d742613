#pragma once

#include <string>

#include "file_handle.h"

namespace fixora {

// Questions about files asked with the system's own paths (see NativePath), so that a
// folder named with Polish letters is found on Windows too.

// Whether anything is at path (a file, a folder, ...), following links.
bool PathExists(const std::string& path);

// Whether this program may create files in folder.
bool MayCreateIn(const std::string& folder);

// Whether something other than a regular file is at path (a FIFO, a device, a folder),
// asked without waiting on a FIFO for a writer; false when nothing can be opened there.
bool IsOtherThanRegularFile(const std::string& path);

// The file at path opened for reading, as bytes; null when it cannot be opened.
FileHandle OpenForReading(const std::string& path);

}  // namespace fixora
