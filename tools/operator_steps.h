#pragma once

// What an operator does in the main window, for the tools that drive it without one.
#include <QComboBox>
#include <QPushButton>
#include <QString>

#include "app/folder_chooser.h"
#include "app/unit1.h"

namespace fixora::tools {

// "Przeglądaj", answering the chooser with folder.
inline void Browse(TForm1& form, const QString& folder) {
    FolderChooser::SetNextFolder(folder);
    form.Button1->click();
}

// Picks entry from the list when it is listed; otherwise types it, which selects nothing.
inline void ChooseEntry(TForm1& form, const QString& entry) {
    const int index = form.ComboBox1->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    form.ComboBox1->setCurrentIndex(index);
    if (index < 0) form.ComboBox1->setEditText(entry);
}

}  // namespace fixora::tools
