#pragma once

#include <QString>
#include <string>

namespace fixora {

// What the folder chooser does differently by system, one implementation a system
// (folder_chooser_posix.cpp, folder_chooser_windows.cpp).

// The folder the chooser opens in, and the one it shows chosen before the first choice.
QString StartDirectory();
QString StartFolder();

// The bytes of the folder the dialog names.
std::string FolderBytes(const QString& chosen);

}  // namespace fixora
