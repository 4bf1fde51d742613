// The wizard: the main window and the status chooser, for the whole run.
#include <QApplication>
#include <QIcon>
#include <csignal>

#include "product.h"
#include "qt_translations.h"
#include "unit1.h"
#include "unit2.h"
#include "version_option.h"

int main(int argc, char** argv) {
    if (fixora::PrintVersionIfAsked(argc, argv, "fixora-druv-export")) return 0;
#ifdef SIGXFSZ
    // A file-size limit must end in the export's file error, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication::setApplicationName(QString::fromUtf8(fixora::product::kApplicationTitle));
    QApplication application(argc, argv);
    // The operator reads Polish: Qt's own texts too. Without the files they stay English.
    fixora::LoadQtTranslations(application);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fixora/logo.png")));

    fixora::TForm1 Form1;
    fixora::TForm2 Form2(&Form1);
    Form1.SetChooser(&Form2);
    Form1.show();
    return application.exec();
}
