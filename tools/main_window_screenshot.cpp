// Renders the main window after a demo run, offscreen, into a PNG:
//   main-window-screenshot DRUV_FOLDER "ENTRY" OUTPUT.png
// The export writes into the working directory, as in the window.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

#include "error_report.h"
#include "operator_steps.h"
#include "product.h"
#include "unit1.h"
#include "unit2.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: main-window-screenshot DRUV_FOLDER ENTRY OUTPUT.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QString::fromUtf8(fixora::product::kApplicationTitle));
    QApplication application(argc, argv);

    bool reported = false;
    fixora::ErrorReport::Redirect([&reported](const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        reported = true;
        return fixora::ErrorReport::Answer::Continue;
    });
    fixora::TForm1 Form1;
    fixora::TForm2 Form2(&Form1);
    Form1.SetChooser(&Form2);
    Form1.show();
    QApplication::processEvents();

    fixora::tools::Browse(Form1, argv[1]);
    fixora::tools::ChooseEntry(Form1, argv[2]);
    Form1.Button3->click();
    Form1.Button2->click();
    if (reported || !Form1.LastExportComplete()) return 1;
    QApplication::processEvents();

    if (!Form1.grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
