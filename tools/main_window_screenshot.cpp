// Renders one step of a demo run, offscreen, into a PNG:
//   main-window-screenshot DRUV_FOLDER "ENTRY" OUTPUT.png [STEP]
// STEP is how far the operator has come: browse ("Przeglądaj"), entry (the entry chosen),
// connect ("Polącz", the status grid filled), status (a grid row double-clicked: the status
// chooser) or export ("Dalej", the default). The export writes into the working directory,
// as in the window.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "error_report.h"
#include "operator_steps.h"
#include "product.h"
#include "unit1.h"
#include "unit2.h"

namespace {

// The steps in the operator's order; a step's picture is taken after it and those before.
constexpr const char* kSteps[] = {"browse", "entry", "connect", "status", "export"};
constexpr int kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);

int StepIndex(const char* name) {
    for (int i = 0; i < kStepCount; ++i) {
        if (std::strcmp(kSteps[i], name) == 0) return i;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int step = argc == 5 ? StepIndex(argv[4]) : kStepCount - 1;
    if ((argc != 4 && argc != 5) || step < 0) {
        std::fprintf(stderr,
                     "usage: main-window-screenshot DRUV_FOLDER ENTRY OUTPUT.png "
                     "[browse|entry|connect|status|export]\n");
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

    QWidget* shown = &Form1;
    fixora::tools::Browse(Form1, argv[1]);
    if (step >= StepIndex("entry") && !fixora::tools::ChooseEntry(Form1, argv[2])) {
        std::fprintf(stderr, "no entry %s\n", argv[2]);
        return 1;
    }
    if (step >= StepIndex("connect")) Form1.Button3->click();
    if (step == StepIndex("status")) {
        // A double-click on the first status row selects it and opens the chooser.
        Form1.StringGrid1->selectRow(0);
        Form1.StringGrid1DblClick(Form1.StringGrid1);
        shown = &Form2;
    }
    if (step == StepIndex("export")) {
        Form1.Button2->click();
        if (!Form1.LastExportComplete()) return 1;
    }
    if (reported) return 1;
    QApplication::processEvents();

    if (!shown->grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
