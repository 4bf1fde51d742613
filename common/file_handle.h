#pragma once

#include <cstdio>
#include <memory>

namespace fixora {

// An open C stream, closed when its owner goes. A writer that must know whether the
// close succeeded closes it itself: std::fclose(handle.release()).
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace fixora
