#pragma once

#include <QString>
#include <string>

class QWidget;

namespace fixora {

// The folder chooser of the main window. It keeps its last result, which every
// later step reads again, and remembers it across showings.
class FolderChooser {
  public:
    FolderChooser();

    // Shows the chooser; false when the operator cancels (the result stays as it was).
    bool Execute(QWidget* parent);

    QString InitialDir;
    // The chosen folder as the window shows it; preset before the first choice.
    QString FileName;
    // The chosen folder's own bytes, which every later step uses: a name that is not
    // UTF-8 (possible outside Windows) still names the same folder.
    std::string Folder;

    // Test seams: the next Execute returns at once, without showing anything, as if
    // the operator had chosen folder (as the dialog returns it, or as the folder's
    // own bytes, e.g. from a command line), or had cancelled.
    static void SetNextFolder(const QString& folder);
    static void SetNextFolderBytes(const std::string& folder);
    static void SetNextCancel();
};

}  // namespace fixora
