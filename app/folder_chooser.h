#pragma once

#include <QString>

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
    // The chosen folder, exactly as the chooser returned it; preset before the first choice.
    QString FileName;

    // Test seams: the next Execute returns at once, without showing anything, as if
    // the operator had chosen folder, or had cancelled.
    static void SetNextFolder(const QString& folder);
    static void SetNextCancel();
};

}  // namespace fixora
