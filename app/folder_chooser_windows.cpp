#ifdef _WIN32

#include "folder_chooser_system.h"

namespace fixora {

// Where DRUV.Serwis installs itself.
QString StartDirectory() { return QStringLiteral("C:\\Program Files (x86)\\"); }
QString StartFolder() { return QStringLiteral("C:\\Program Files (x86)\\druv_serwis"); }

// File names are Unicode here: the dialog's text is the folder itself.
std::string FolderBytes(const QString& chosen) { return chosen.toStdString(); }

}  // namespace fixora

#endif
