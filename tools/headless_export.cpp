// Runs the wizard's connect and export steps on the real main window, offscreen:
//   headless-export DRUV_FOLDER            lists the database entries
//   headless-export DRUV_FOLDER "ENTRY"    connects to ENTRY and exports into the
//                                          working directory, printing the log
//   headless-export --version
// Folder and entry are taken as bytes, as config.ini and the file system hold them.
// Exit code 0 only when both steps ran to the end and the import file is complete;
// 1 for any failure (where the window would show its error report, the text goes
// to standard error); 2 for wrong arguments.
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QPushButton>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "console_output.h"
#include "error_report.h"
#include "file_access.h"
#include "operator_steps.h"
#include "product.h"
#include "shown_text.h"
#include "unit1.h"
#include "unit2.h"
#include "version_option.h"

namespace {

constexpr const char* kUsage =
    "Użycie: headless-export FOLDER_DRUV [WPIS]\n"
    "  bez WPISU: wypisuje bazy danych z config.ini folderu DRUV, po jednej w wierszu\n"
    "  z WPISEM:  łączy się z tą bazą i zapisuje plik importu w bieżącym folderze,\n"
    "             wypisując dziennik okna\n"
    "       headless-export --version   wypisuje wersję programu\n"
    "Kody wyjścia: 0 plik importu kompletny (lub lista wypisana), 1 błąd, 2 złe argumenty.\n";

// Text for standard output or standard error, in UTF-8: as its bytes where redirected, as
// UTF-16 into a Windows console, so that a Polish letter shows as itself there too. Standard
// output carries the log, shown already, and the entries as they are given back; standard
// error is read by a person, and shows what it quotes as the window does.
bool Out(const std::string& text) { return fixora::WriteText(stdout, text); }
bool Err(const std::string& text) { return fixora::WriteText(stderr, fixora::ShownLines(text)); }

// Standard output carries the log and standard error the error texts, nothing else.
void KeepOutputClean(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) Err(message.toStdString() + '\n');
}

// The program's arguments as bytes: as given elsewhere, as UTF-8 on Windows.
std::string Argument(char** argv, int i) {
    if (fixora::SystemTextIsBytes()) return argv[i];
    return QCoreApplication::arguments().at(i).toStdString();
}

// The folder chooser offers only folders that exist; a script may name any. A folder
// without config.ini is reported by the window's own "Przeglądaj".
bool CheckFolder(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(fixora::NativePath(folder), error)) {
        Err("Folder DRUV nie istnieje: " + folder + '\n');
        return false;
    }
    return true;
}

// One line on standard output; false when it could not be written (closed, device full).
bool WriteLine(const std::string& line) { return Out(line + '\n'); }

// The entries as the runner lists them and takes them. On Windows as the window shows
// them: a Windows program's arguments are Unicode, so an entry in Windows-1250 bytes could
// be neither shown nor typed back. Elsewhere as config.ini's bytes.
std::string ListedEntry(const QComboBox& list, int index) {
    if (fixora::SystemTextIsBytes()) return list.itemData(index).toByteArray().toStdString();
    return list.itemText(index).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    if (fixora::PrintVersionIfAsked(argc, argv, "headless-export")) return 0;
#ifdef SIGXFSZ
    // A file-size limit must end in a file error, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // SIGPIPE keeps its default: a log reader that went away ends the run at once, and
    // the import file's replacement removes its unfinished file on the way out, so the
    // earlier import file stays as it was.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        return Out(kUsage) ? 0 : 1;
    }
    if (argc != 2 && argc != 3) {
        Err(kUsage);
        return 2;
    }
    // Whatever the caller's environment names: the runner never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepOutputClean);
    QApplication::setApplicationName(QString::fromUtf8(fixora::product::kApplicationTitle));
    QApplication application(argc, argv);
    const std::string folder = Argument(argv, 1);
    if (!CheckFolder(folder)) return 1;

    bool reported = false;
    fixora::ErrorReport::Redirect([&reported](const QString& text) {
        std::fflush(stdout);
        Err(text.toStdString() + '\n');
        reported = true;
        return fixora::ErrorReport::Answer::Continue;
    });

    fixora::TForm1 Form1;
    fixora::TForm2 Form2(&Form1);
    Form1.SetChooser(&Form2);
    bool output_failed = false;
    QObject::connect(&Form1, &fixora::TForm1::Logged, [&output_failed](const QString& line) {
        if (!output_failed && !WriteLine(line.toStdString())) output_failed = true;
    });
    const auto entries = [&Form1] {
        std::vector<std::string> listed;
        for (int i = 0; i < Form1.ComboBox1->count(); ++i)
            listed.push_back(ListedEntry(*Form1.ComboBox1, i));
        return listed;
    };

    fixora::tools::Browse(Form1, folder);
    if (argc == 2) {
        for (const std::string& entry : entries()) {
            if (!WriteLine(entry)) return 1;
        }
        return reported ? 1 : 0;
    }
    if (reported) return 1;
    const bool listed = fixora::tools::ChooseEntry(Form1, Argument(argv, 2));
    Form1.Button3->click();
    if (!listed) {
        std::string listing = "Bazy danych w config.ini:\n";
        for (const std::string& entry : entries()) listing += entry + '\n';
        Err(listing);
    }
    if (reported || output_failed || !Form1.Button2->isEnabled()) return 1;
    Form1.Button2->click();
    return !reported && !output_failed && Form1.LastExportComplete() ? 0 : 1;
}
