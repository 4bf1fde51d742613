// Runs the wizard's connect and export steps on the real main window, offscreen:
//   headless-export DRUV_FOLDER            lists the database entries
//   headless-export DRUV_FOLDER "ENTRY"    connects to ENTRY and exports into the
//                                          working directory, printing the log
//   headless-export --version
// Exit code 0 only when both steps ran to the end and the import file is complete;
// where the window would show its error report, the text goes to standard error.
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/error_report.h"
#include "app/product.h"
#include "app/unit1.h"
#include "app/unit2.h"
#include "app/version_option.h"
#include "tools/operator_steps.h"

namespace {

// Standard output carries the log and standard error the error texts, nothing else.
void KeepOutputClean(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    if (fixora::PrintVersionIfAsked(argc, argv, "headless-export")) return 0;
#ifdef SIGXFSZ
    // A file-size limit must end in a file error, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: headless-export DRUV_FOLDER [ENTRY]\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepOutputClean);
    QApplication::setApplicationName(QString::fromUtf8(fixora::product::kApplicationTitle));
    QApplication application(argc, argv);

    bool reported = false;
    fixora::ErrorReport::Redirect([&reported](const QString& text) {
        std::cout << std::flush;
        std::cerr << text.toStdString() << '\n' << std::flush;
        reported = true;
        return fixora::ErrorReport::Answer::Continue;
    });

    fixora::TForm1 Form1;
    fixora::TForm2 Form2(&Form1);
    Form1.SetChooser(&Form2);
    QObject::connect(&Form1, &fixora::TForm1::Logged, [](const QString& line) {
        std::cout << line.toStdString() << '\n' << std::flush;
    });

    // From the wide command line on Windows: the narrow argv loses letters outside
    // the ANSI code page.
    const QStringList arguments = QCoreApplication::arguments();
    fixora::tools::Browse(Form1, arguments.at(1));
    if (argc == 2) {
        for (int i = 0; i < Form1.ComboBox1->count(); ++i) {
            std::cout << Form1.ComboBox1->itemText(i).toStdString() << '\n';
        }
        std::cout << std::flush;
        return reported ? 1 : 0;
    }
    if (reported) return 1;
    fixora::tools::ChooseEntry(Form1, arguments.at(2));
    Form1.Button3->click();
    if (reported || !Form1.Button2->isEnabled()) return 1;
    Form1.Button2->click();
    return !reported && Form1.LastExportComplete() ? 0 : 1;
}
