// The wizard's windows on DRUV's database on the private MariaDB server.
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "expected_run.h"
#include "export_run.h"
#include "files.h"
#include "fixtures.h"
#include "mariadb_server.h"
#include "temporary_folder.h"
#include "wizard.h"

// Drives the wizard against a MariaDB server that LoadMariadbServer supplies. Each case writes
// that server's connection values as a config.ini section into a temporary folder and makes a
// second temporary folder the working directory, where the import file lands. It then calls
// Browse, Choose, Connect and Export in that order. The three cases check a whole run, a stop
// answered with yes during the export, and whether "Dalej" connects again after the server drops
// its sessions, depending on whether config.ini still matches the values used at "Polącz".
class WizardMysqlTest : public QObject {
    Q_OBJECT

  private slots:
    void StepsAlongAWholeRun();
    void StopDuringTheExport();
    void ExportConnectsAgainOnlyWithTheValuesOfTheConnect();
};

namespace {

// The connection values of the private server's database as a config.ini section.
std::string ServerConfig(const fixora::test::MariadbServer& server) {
    // The section is named db_2 with description "Serwer", the pair that CompleteLog and
    // ConnectLog are given in the cases below.
    return "[db_2]\ndescription=Serwer\ndatabase=" + server.database +
           "\nengine=MySQL\nhostname=" + server.host + "\nport=" + server.port +
           "\nusername=" + server.user + "\npassword=" + server.password + "\n";
}

// A click on button, queued as the system queues the operator's input.
void PostClick(QWidget* button) {
    const QPointF centre = QRectF(button->rect()).center();
    // The release carries Qt::NoButton as its button state because no button is held after it.
    // Posting rather than sending delays both events until the event loop next handles messages,
    // which is during the running action.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QApplication::postEvent(
            button,
            new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
}

}  // namespace

void WizardMysqlTest::StepsAlongAWholeRun() {
    const fixora::test::MariadbServer server = fixora::test::LoadMariadbServer();
    fixora::test::TempDir druv;
    fixora::test::TempDir work;
    fixora::test::WriteFile(druv / "config.ini", ServerConfig(server));
    // Declared after both TempDirs, so it is destroyed first and restores the working directory
    // before those folders go.
    fixora::test::WorkingDirectoryScope in_work(work.path());
    fixora::test::Wizard wizard;
    fixora::TForm1& form = wizard.form();

    wizard.Browse(druv.path());
    // Before a connect only steps 1 and 2 show and "Dalej" (Button2) stays disabled; after it,
    // steps 1 to 4 show and the grid holds six data rows.
    QCOMPARE(wizard.VisibleSteps(), QStringLiteral("12"));
    QVERIFY(!form.Button2->isEnabled());

    wizard.Choose(0);
    wizard.Connect();
    QCOMPARE(wizard.errors(), QStringList());
    QCOMPARE(wizard.VisibleSteps(), QStringLiteral("1234"));
    QVERIFY(form.Button2->isEnabled());
    QCOMPARE(wizard.DataRows(), 6);
    QCOMPARE(wizard.Cell(2, 1), QStringLiteral("Przyjęte"));

    wizard.Export();
    QCOMPARE(wizard.errors(), QStringList());
    QCOMPARE(wizard.Log(), fixora::test::Lines(
                               fixora::test::CompleteLog("db_2", "Serwer", "MySQL", work.path())));
    QCOMPARE(QByteArray::fromStdString(fixora::test::WithExportMoment(
                 fixora::test::ReadFile(work / fixora::kImportFileName))),
             QByteArray::fromStdString(fixora::test::ExpectedImport("druv_fixture.expected.xml")));
    QCOMPARE(wizard.VisibleSteps(), QStringLiteral("1234"));
    QVERIFY(form.Button2->isEnabled());
}

// The operator closes the main window during the export and answers yes: the export ends
// at its next pulse, the earlier file stays, the window closes without a report, and the
// server serves the next export whole.
void WizardMysqlTest::StopDuringTheExport() {
    const fixora::test::MariadbServer server = fixora::test::LoadMariadbServer();
    fixora::test::TempDir druv;
    fixora::test::TempDir work;
    fixora::test::WriteFile(druv / "config.ini", ServerConfig(server));
    fixora::test::WorkingDirectoryScope in_work(work.path());
    const std::string earlier = "<import>earlier</import>\r\n";
    // Written before any wizard exists, so the comparison at the end of the block can show that a
    // stopped export left these bytes unchanged.
    fixora::test::WriteFile(work / fixora::kImportFileName, earlier);
    {
        // The inner block destroys this wizard before `again` is built, so the second run starts
        // from a fresh one.
        fixora::test::Wizard wizard;
        fixora::TForm1& form = wizard.form();
        wizard.Browse(druv.path());
        wizard.Choose(0);
        wizard.Connect();
        bool asked = false;
        QObject::connect(&form, &fixora::TForm1::Logged, &form, [&](const QString& line) {
            // `asked` limits the reaction to the first "Klienci..." line. The close raises the
            // stop question, and the posted yes is delivered at the export's next message
            // handling, not inside this handler.
            if (asked || line != QLatin1String("Klienci...")) return;
            form.windowHandle()->close();
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() != QLatin1String("StopQuestion")) continue;
                asked = true;
                PostClick(window->findChild<QPushButton*>(QStringLiteral("YesButton")));
            }
        });
        wizard.Export();
        QVERIFY(asked);
        QCOMPARE(wizard.errors(), QStringList());
        QVERIFY(!form.isVisible());
        QVERIFY(!form.LastExportComplete());
        const QStringList connect =
            fixora::test::Lines(fixora::test::ConnectLog("db_2", "Serwer", "MySQL"));
        // The connect's lines come first and must match whole; only the rest is checked as a
        // stopped export.
        QCOMPARE(wizard.Log().mid(0, connect.size()), connect);
        const QStringList logged = wizard.Log().mid(connect.size());
        QVERIFY2(fixora::test::StoppedExportLog(logged, QStringLiteral("Klienci...")),
                 qPrintable(logged.join('\n')));
        // The folder holds only the import file, so the stopped export left nothing else behind.
        QCOMPARE(work.List(), std::vector<std::string>{fixora::kImportFileName});
        QVERIFY(fixora::test::ReadFile(work / fixora::kImportFileName) == earlier);
    }
    fixora::test::Wizard again;
    again.Browse(druv.path());
    again.Choose(0);
    again.Connect();
    // A second complete export shows that the server still serves a whole run after the first one
    // stopped.
    again.Export();
    QCOMPARE(again.errors(), QStringList());
    QVERIFY(again.form().LastExportComplete());
}

// The server drops the connection while the operator works on the grid: "Dalej" connects
// once more with the section's values while config.ini still holds those of "Polącz", and
// not at all once one of them changed.
void WizardMysqlTest::ExportConnectsAgainOnlyWithTheValuesOfTheConnect() {
    const fixora::test::MariadbServer server = fixora::test::LoadMariadbServer();
    // A user of this case's own, so that dropping its sessions disturbs no other test.
    const std::string user = "wizard_again";
    const std::string password = "jeszcze raz";
    fixora::test::ExecuteMariadbAdmin(
        server, "create user if not exists '" + user + "'@'127.0.0.1' identified by '" + password +
                    "'; grant select on *.* to '" + user + "'@'127.0.0.1'");
    const auto sessions = [&] {
        return fixora::test::QueryMariadbAdmin(
            server, "select group_concat(id) from information_schema.processlist where user = '" +
                        user + "'");
    };
    const auto drop_sessions = [&] {
        const std::string ids = sessions();
        QVERIFY(!ids.empty());
        for (const QString& id : QString::fromStdString(ids).split(QLatin1Char(',')))
            fixora::test::ExecuteMariadbAdmin(server, "kill " + id.toStdString());
    };
    fixora::test::TempDir druv;
    fixora::test::TempDir work;
    const auto config = [&](const std::string& with_password) {
        fixora::test::WriteFile(druv / "config.ini",
                                "[db_2]\ndescription=Serwer\ndatabase=" + server.database +
                                    "\nengine=MySQL\nhostname=127.0.0.1\nport=" + server.port +
                                    "\nusername=" + user + "\npassword=" + with_password + "\n");
    };
    config(password);
    fixora::test::WorkingDirectoryScope in_work(work.path());
    fixora::test::Wizard wizard;
    wizard.Browse(druv.path());
    wizard.Choose(0);
    wizard.Connect();
    QCOMPARE(wizard.errors(), QStringList());

    // These are the ids of the session opened by "Polącz"; the export must open a new one, so
    // `second` must differ from them.
    const std::string first = sessions();
    drop_sessions();
    // Written anew with the same values.
    config(password);
    wizard.Export();
    QCOMPARE(wizard.errors(), QStringList());
    QVERIFY(wizard.form().LastExportComplete());
    const std::string second = sessions();
    QVERIFY(!second.empty() && second != first);
    const QStringList exported = wizard.Log();

    drop_sessions();
    // The earlier file is removed so that the failed export finds none, and its failure line says
    // exactly that.
    std::filesystem::remove(fixora::test::NativePath(work / fixora::kImportFileName));
    // Only the password changes, which the export must notice when it compares config.ini with the
    // values used at "Polącz".
    config("inne");
    wizard.Export();
    QCOMPARE(wizard.errors().size(), 1);
    // Not the server's refusal of the new password: no connect was tried.
    QVERIFY2(wizard.errors().constFirst().startsWith(QStringLiteral(
                 "Plik config.ini zmienił się od naciśnięcia \"Polącz\": w sekcji db_2 "
                 "zmieniono klucz password. Naciśnij \"Polącz\" ponownie")),
             qPrintable(wizard.errors().constFirst()));
    // The log is the earlier run's lines plus exactly one failure line; a refused connect would
    // have logged more.
    QCOMPARE(wizard.Log(), QStringList(exported)
                               << QString::fromStdString(fixora::test::ExportFailedLine(
                                      "Nowy plik importu nie powstał. W folderze \"" + work.path() +
                                      "\" nie ma wcześniejszego pliku fixora-online-import.xml.")));
    QVERIFY(!std::filesystem::exists(fixora::test::NativePath(work / fixora::kImportFileName)));
    QVERIFY(!wizard.form().LastExportComplete());
}

QTEST_MAIN(WizardMysqlTest)
#include "wizard_mysql_test.moc"
