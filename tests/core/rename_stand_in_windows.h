#pragma once

// The rename that replaces the import file, as Windows does it on each kind of volume,
// for the core tests under Wine: Wine refuses FileRenameInfoEx (87) everywhere, so the
// success that NTFS gives is kept here by a stand-in for SetFileInformationByHandle.
namespace fixora::test {

enum class PosixRename {
    System,  // as the system answers (Wine: refused with 87)
    // NTFS on Windows 10 1607 and later: FileRenameInfoEx with
    // FILE_RENAME_FLAG_POSIX_SEMANTICS replaces a target that others hold open, provided
    // every open of it shares delete; they keep reading the earlier file, which has no
    // name any more. A holder without delete sharing gets the rename refused.
    Taken,
    Refused,  // FAT32, exFAT, some shares: refused with the error given
};

// From now on, until the next call; the others' classes and the classic rename always go
// to the system.
void UsePosixRename(PosixRename rename, unsigned long refusal = 0);

// The FileRenameInfoEx calls with replace and POSIX semantics since the last
// UsePosixRename.
int PosixRenameRequests();

// Sets the stand-in for the scope, back to the system's at its end.
class PosixRenameScope {
  public:
    explicit PosixRenameScope(PosixRename rename, unsigned long refusal = 0) {
        UsePosixRename(rename, refusal);
    }
    ~PosixRenameScope() { UsePosixRename(PosixRename::System); }
    PosixRenameScope(const PosixRenameScope&) = delete;
    PosixRenameScope& operator=(const PosixRenameScope&) = delete;
};

}  // namespace fixora::test
