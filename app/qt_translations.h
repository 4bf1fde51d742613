#pragma once

class QCoreApplication;

namespace fixora {

// Installs Qt's own Polish texts (folder chooser, context menus, standard buttons),
// from a "translations" folder beside the program (a package that brings its own)
// or else from Qt's translations folder. False when neither holds them.
bool LoadQtTranslations(QCoreApplication& application);

}  // namespace fixora
