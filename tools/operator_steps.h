#pragma once

// What an operator does in the main window, for the tools that drive it without one.
#include <QByteArray>
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <string>

#include "folder_chooser.h"
#include "unit1.h"

namespace fixora::tools {

// "Przeglądaj", answering the chooser with the folder's own bytes.
inline void Browse(TForm1& form, const std::string& folder) {
    FolderChooser::SetNextFolderBytes(folder);
    form.Button1->click();
}

// Picks the entry with exactly these bytes; false, with nothing chosen, when none is listed.
inline bool ChooseEntry(TForm1& form, const std::string& entry) {
    const int index = form.ComboBox1->findData(QByteArray::fromStdString(entry));
    form.ComboBox1->setCurrentIndex(index);
    return index >= 0;
}

}  // namespace fixora::tools
