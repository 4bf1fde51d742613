#pragma once

// What an operator does in the main window, for the tools that drive it without one.
#include <QByteArray>
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <string>

#include "file_access.h"
#include "folder_chooser.h"
#include "unit1.h"

namespace fixora::tools {

// "Przeglądaj", answering the chooser with the folder's own bytes.
inline void Browse(TForm1& form, const std::string& folder) {
    FolderChooser::SetNextFolderBytes(folder);
    form.Button1->click();
}

// Picks the entry with exactly these bytes, on Windows also the entry the list shows as
// this text (an entry in Windows-1250 cannot be given as an argument there); false, with
// nothing chosen, when none is listed.
inline bool ChooseEntry(TForm1& form, const std::string& entry) {
    int index = form.ComboBox1->findData(QByteArray::fromStdString(entry));
    if (index < 0 && !SystemTextIsBytes()) {
        index = form.ComboBox1->findText(QString::fromStdString(entry),
                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    form.ComboBox1->setCurrentIndex(index);
    return index >= 0;
}

}  // namespace fixora::tools
