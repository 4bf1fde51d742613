#pragma once

#include <string>
#include <vector>

#include "file_paths.h"

namespace fixora::test {

// A fresh folder under the test temp dir, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + kPathSeparator + name; }
    // Names in the folder, sorted.
    std::vector<std::string> List() const;

  private:
    std::string path_;
};

// Changes the working directory for the scope.
class WorkingDirectoryScope {
  public:
    explicit WorkingDirectoryScope(const std::string& path);
    ~WorkingDirectoryScope();
    WorkingDirectoryScope(const WorkingDirectoryScope&) = delete;
    WorkingDirectoryScope& operator=(const WorkingDirectoryScope&) = delete;

  private:
    std::string previous_;
};

}  // namespace fixora::test
