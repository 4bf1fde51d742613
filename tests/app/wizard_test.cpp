// The wizard's windows on an SQLite DRUV database, driven as an operator would.
#include "wizard.h"

#include <sqlite3.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "display_text.h"
#include "error_report.h"
#include "expected_run.h"
#include "export_run.h"
#include "file_access.h"
#include "file_paths.h"
#include "files.h"
#include "fixtures.h"
#include "product.h"
#include "qt_translations.h"
#include "sqlite.h"
#include "temporary_folder.h"

using fixora::test::Lines;
using fixora::test::TempDir;
using fixora::test::Wizard;

namespace {

// Converted once from the fixtures' narrow string, so every case compares against the same ready
// line that the fixture helpers build into their expected logs.
const QString kReady = QString::fromStdString(fixora::test::kReadyLine);
// The line a "Dalej" logs when the connected entry's section no longer names a supported engine.
// Unlike Unsupported(), it quotes no engine name; the export rows of FailureHandling expect it
// after "change two" or "rename two".
const QString kNotYetSupported = QStringLiteral(
    "Blad: nie wspieramy jeszcze bazy tego typu, proszę kontaktowac sie z pomoc@fixora.online");

// The last log line of every failed "Polącz". ErrorReportIsAModalMessageBox shows it is written
// only once the error report has been answered.
const QString kConnectFailed = QString::fromStdString(fixora::test::kConnectFailedLine);

// Builds the last line of a failed "Dalej" around the text saying what was kept: NoEarlierFile()
// when no import file existed, otherwise the sentence about the unchanged earlier file.
QString ExportFailed(const QString& kept) {
    return QString::fromStdString(fixora::test::ExportFailedLine(kept.toStdString()));
}

// Stands in a table of expected lines for the log's last line of a failed "Dalej" whose
// case has no earlier file in its working folder.
const QString kFailedExportInWork = QStringLiteral("<the failed export's line>");

// The engine is quoted as it stands, so the rows expect "mysql" in lower case to be rejected just
// as "Firebird" is. Unsupported("") is the line of a connect whose chosen entry resolved to no
// section.
QString Unsupported(const QString& engine) {
    return QStringLiteral(
               "Blad: nie wspieramy bazy tego typu \"%1\" , proszę kontaktowac sie z "
               "pomoc@fixora.online")
        .arg(engine);
}

// The line after Unsupported("") for an entry listed from another folder than the one chosen.
QString FromAnotherFolder(const QString& entry, const std::string& origin,
                          const std::string& folder) {
    // QString::arg with several arguments replaces every occurrence of a marker, so the origin
    // folder fills both %2 places and the chosen folder both %3 places.
    return QStringLiteral(
               "Wpis \"%1\" pochodzi z pliku config.ini folderu \"%2\", a w kroku 1 wybrany jest "
               "teraz folder \"%3\", którego config.ini go nie ma. Wybierz przyciskiem "
               "\"Przeglądaj\" folder \"%2\" ponownie albo wybierz z listy wpis folderu \"%3\" i "
               "naciśnij \"Polącz\".")
        .arg(entry, QString::fromStdString(origin), QString::fromStdString(folder));
}

// The line after Unsupported("") for an entry that the folder's config.ini lost since.
QString GoneFromFolder(const QString& entry, const std::string& folder) {
    // Both %1 and %2 are filled in one multi-argument arg() call, so a folder path containing "%1"
    // cannot be substituted a second time.
    return QStringLiteral(
               "Wpisu \"%1\" nie ma już w pliku config.ini folderu \"%2\": plik zmieniono po "
               "wczytaniu listy. Wybierz ten folder ponownie przyciskiem \"Przeglądaj\", aby "
               "dopisać do listy jego obecne wpisy, wybierz wpis i naciśnij \"Polącz\".")
        .arg(entry, QString::fromStdString(folder));
}

// The shared expected lines, as the log panel shows them.
QStringList ConnectLog(const std::string& section, const std::string& description,
                       const std::string& engine) {
    // Splits the fixtures' text into the panel's lines. Empty section, description and engine give
    // the header of a connect whose entry matched no section of the chosen folder.
    return Lines(fixora::test::ConnectLog(section, description, engine, false));
}

// The line that names where the export file went; ClosingLineNamesTheWorkingDirectoryOfTheClick
// checks that it follows the working directory at the time of each click.
QString ClosingLine(const std::string& working_directory) {
    return QString::fromStdString(fixora::test::ClosingLine(working_directory));
}

// The error report of "Przeglądaj" on a folder without config.ini.
QString MissingConfig(const std::string& folder) {
    // The embedded newline makes the report two lines: the missing file first, then the advice to
    // browse again.
    return QStringLiteral(
               "W wybranym folderze \"%1\" nie ma pliku config.ini, więc nie jest to folder "
               "DRUV.Serwis.\nWybierz przyciskiem \"Przeglądaj\" folder, w którym jest "
               "zainstalowany DRUV.Serwis.")
        .arg(QString::fromStdString(folder));
}

// What the report of a failed "Dalej" adds when no earlier import file is in folder.
QString NoEarlierFile(const std::string& folder) {
    // Appended to a failed "Dalej" report after a blank line, and also passed to ExportFailed()
    // for the log line, when the working folder held no earlier import file.
    return QStringLiteral(
               "Nowy plik importu nie powstał. W folderze \"%1\" nie ma wcześniejszego pliku "
               "fixora-online-import.xml.")
        .arg(QString::fromStdString(folder));
}

// The error report of "Przeglądaj" on a config.ini that describes no database section.
QString NoDatabaseInConfig(const std::string& config) {
    // The raw config.ini path goes into %1; the sentence mentions only sections from db_0 to db_10
    // with a non-empty description key.
    return QStringLiteral(
               "W pliku config.ini nie ma żadnej bazy danych DRUV (sekcji od db_0 do db_10 z "
               "niepustym kluczem description): %1\nWybierz folder, w którym jest zainstalowany "
               "DRUV.Serwis.")
        .arg(QString::fromStdString(config));
}

// Far wider than its column of 150 pixels.
const std::string kLongStatus = "Czeka na części od dostawcy z zagranicy, zamówione u producenta";

// What a complete export adds to the log, after the connect step's lines.
QStringList CompleteExportLog(const std::string& working_directory) {
    // Concatenates the fixed export lines with the closing lines for the given working directory,
    // then splits them into panel lines.
    return Lines(fixora::test::Concat(fixora::test::kExportLog,
                                      fixora::test::ClosingLines(working_directory)));
}

// The import file in work, with the export moment of the hand-written expected file.
QByteArray WrittenImport(const TempDir& work) {
    // The written file carries the moment of this run; WithExportMoment swaps in the fixed moment
    // of the hand-written expected file so the two can be compared byte for byte.
    return QByteArray::fromStdString(
        fixora::test::WithExportMoment(fixora::test::ReadFile(work / fixora::kImportFileName)));
}

// Loaded through the fixtures with the same treatment as WrittenImport's file, so both sides of
// the comparison share line endings and moment.
QByteArray ExpectedImport() {
    return QByteArray::fromStdString(fixora::test::ExpectedImport("druv_fixture.expected.xml"));
}

// Raw bytes, with no text decoding, so contains() checks see the file exactly as written.
QByteArray FileBytes(const std::string& path) {
    return QByteArray::fromStdString(fixora::test::ReadFile(path));
}

// Order 57 has DRUV status 1, the second row of the grid.
QByteArray Order57WithStatus(const char* status_id) {
    // The six-space indentation and CRLF endings must match the written file exactly, because
    // callers test with contains(): a different status and a different layout both make the check
    // fail.
    return QByteArray("      <id>57</id>\r\n      <rma>DRUV/57/12/19</rma>\r\n      <status_id>") +
           status_id + "</status_id>\r\n";
}

// A second program holding DRUV's SQLite database with BEGIN EXCLUSIVE: no one reads it
// until the lock is given up (destroyed).
class ExclusiveLock {
  public:
    // The handle goes into db_ before the result is checked, so a connection that failed to open
    // is still closed by the deleter. qFatal ends the whole run: without the lock the
    // locked-database rows would prove nothing. The transaction stays open until db_ closes the
    // connection, and closing it rolls the transaction back.
    explicit ExclusiveLock(const std::string& path) {
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open(path.c_str(), &handle);
        db_.reset(handle);
        if (rc != SQLITE_OK || sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr))
            qFatal("cannot lock %s", path.c_str());
    }

  private:
    // Owns the connection; sqlite3_close as deleter releases the lock when the ExclusiveLock is
    // destroyed, by "unlock" or in cleanup.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close};
};

}  // namespace

// QtTest runs the private slots in declaration order, with init before and cleanup after each
// case, and each _data slot fills the row table its namesake runs once per row. Folders shop_,
// other_, empty_ and two_ live for the whole run; work_, in_work_ and wizard_ are rebuilt for
// every case.
class WizardTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void StepsAlongAWholeRun();
    void ClosingLineNamesTheWorkingDirectoryOfTheClick();
    void BrowsingAppendsTheEntries();
    void FolderWithoutConfigIsReported();
    void ConnectReadsConfigOnce();
    void FailureHandling_data();
    void FailureHandling();
    void ExportReadsTheChosenEntry_data();
    void ExportReadsTheChosenEntry();
    void ErrorReportIsAModalMessageBox();
    void QtTextsArePolish();
    void DisplayText_data();
    void DisplayText();
    void EntriesAndFolderKeepTheirBytes();
    void ChooserOffersTheTwelveStatuses();
    void ChoiceReachesTheExport_data();
    void ChoiceReachesTheExport();
    void LastChoiceGoesToTheRowSelectedLast();
    void TitleRowIsNeverOverwritten();
    void LogLineIsPaintedAtOnce();
    void TabLeavesTheControl_data();
    void TabLeavesTheControl();
    void StatusNameShowsWholeAsTooltip();
    void WindowCarriesTheLogo();
    void GridModelIsConsistent();
    void GridShowsDruvTextsAsTheLogDoes();
    void EveryFillForgetsTheSelectedRow_data();
    void EveryFillForgetsTheSelectedRow();
    void LogLineStaysOneLine_data();
    void LogLineStaysOneLine();
    void OutOfMemorySaysWhichStep_data();
    void OutOfMemorySaysWhichStep();
    void InputDuringTheExportIsDropped_data();
    void InputDuringTheExportIsDropped();
    void WindowRepaintsDuringTheExport();
    void FailedExportSaysWhatWasKept_data();
    void FailedExportSaysWhatWasKept();

  private:
    // Interprets one textual step of a data row, so table-driven cases can mix operator actions
    // with outside changes to the folders.
    void Run(const QString& step);

    // Folder whose config.ini lists five entries, one per kind of outcome: a working SQLite
    // database, an unsupported engine, a lower-case engine, an empty database file and a
    // non-numeric port.
    std::unique_ptr<TempDir> shop_;
    // Folder with a single entry of its own, used to show that entries listed from an earlier
    // folder do not belong to the chosen one.
    std::unique_ptr<TempDir> other_;
    // Folder with no config.ini at all.
    std::unique_ptr<TempDir> empty_;
    // Two SQLite databases, a MySQL entry that cannot connect, an unsupported engine.
    std::unique_ptr<TempDir> two_;
    // Fresh per case; it is the working directory the export writes its import file into.
    std::unique_ptr<TempDir> work_;
    // Keeps the process working directory inside work_ until reset in cleanup.
    std::unique_ptr<fixora::test::WorkingDirectoryScope> in_work_;
    std::unique_ptr<Wizard> wizard_;
    // Set only by the "lock two" step; released by "unlock" or at the start of cleanup.
    std::unique_ptr<ExclusiveLock> lock_;
    // Top-level widgets that existed before any case, the baseline cleanup compares against.
    QWidgetList windows_before_;
};

void WizardTest::initTestCase() {
    shop_ = std::make_unique<TempDir>();
    other_ = std::make_unique<TempDir>();
    empty_ = std::make_unique<TempDir>();
    two_ = std::make_unique<TempDir>();
    // two_ holds the full fixture database and a second database with the schema only; the rows of
    // ExportReadsTheChosenEntry tell their files apart by version 9.9.
    fixora::test::CreateSqliteDatabase(*two_ / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    fixora::test::CreateSqliteDatabase(*two_ / "druga.db", {"druv_schema.sql"});
    // druga.db gets version 9.9 and a single status whose name is too wide for the grid, so its
    // grid has one data row and StatusNameShowsWholeAsTooltip has a name to overflow.
    fixora::test::ExecuteSqlite(*two_ / "druga.db",
                                "insert into version values ('9.9', 1);"
                                "insert into statusesconf values (3, '" +
                                    kLongStatus + "')");
    fixora::test::CreateSqliteDatabase(*shop_ / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    // Entries list as "description: database", in section order, which is the order
    // BrowsingAppendsTheEntries expects.
    fixora::test::WriteFile(
        *shop_ / "config.ini",
        "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\ndbfile=druv.db\n"
        "[db_1]\ndescription=Stara\ndatabase=fb\nengine=Firebird\n"
        "[db_2]\ndescription=Mała litera\ndatabase=druv\nengine=mysql\n"
        // An empty database file: no status table.
        "[db_3]\ndescription=Bez statusów\ndatabase=puste.db\nengine=SQLite\ndbfile=puste.db\n"
        "[db_4]\ndescription=Zły port\ndatabase=druv\nengine=MySQL\nhostname=127.0.0.1\n"
        "port=abc\nusername=u\npassword=p\n");
    // A zero-byte file opens as an empty SQLite database: the connect succeeds and only the status
    // query fails with "no such table".
    fixora::test::WriteFile(*shop_ / "puste.db", "");
    fixora::test::WriteFile(
        *other_ / "config.ini",
        "[db_0]\ndescription=Inny\ndatabase=inny.db\nengine=SQLite\ndbfile=inny.db\n");
    // Taken after the QApplication exists and before any Wizard, so windows created by the run
    // itself are excluded.
    windows_before_ = QApplication::topLevelWidgets();
}

// Every case starts from a restored config.ini in two_, an empty working folder and a new Wizard.
void WizardTest::init() {
    // Rewritten for every case: a step may change it.
    fixora::test::WriteFile(
        *two_ / "config.ini",
        "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\ndbfile=druv.db\n"
        "[db_1]\ndescription=Druga\ndatabase=druga.db\nengine=SQLite\ndbfile=druga.db\n"
        "[db_2]\ndescription=Zły port\ndatabase=druv\nengine=MySQL\nhostname=127.0.0.1\n"
        "port=abc\nusername=u\npassword=p\n"
        "[db_3]\ndescription=Stara\ndatabase=fb\nengine=Firebird\n"
        // Nothing listens on port 1: the server refuses at once.
        "[db_4]\ndescription=Nikt nie słucha\ndatabase=druv\nengine=MySQL\nhostname=127.0.0.1\n"
        "port=1\nusername=u\npassword=p\n");
    // The folder exists before the scope makes it the working directory.
    work_ = std::make_unique<TempDir>();
    in_work_ = std::make_unique<fixora::test::WorkingDirectoryScope>(work_->path());
    // Created after the working directory changes, inside the case's own folder.
    wizard_ = std::make_unique<Wizard>();
}

// The reverse of init: the lock and the wizard go first, then the working directory is left before
// its folder is removed.
void WizardTest::cleanup() {
    lock_.reset();
    wizard_.reset();
    in_work_.reset();
    work_.reset();
    // No window outlives its case.
    QWidgetList windows = QApplication::topLevelWidgets();
    // topLevelWidgets gives no fixed order, so both lists are sorted by pointer before comparing;
    // any window left behind by the case makes the lists differ.
    std::sort(windows.begin(), windows.end());
    QWidgetList before = windows_before_;
    std::sort(before.begin(), before.end());
    QCOMPARE(windows, before);
}

// Steps show up one digit at a time: only step 1 at start, 1 and 2 after browsing, all four after
// a connect; "Dalej" stays disabled until a connect succeeds.
void WizardTest::StepsAlongAWholeRun() {
    fixora::TForm1& form = wizard_->form();
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("1"));
    QVERIFY(!form.Button2->isEnabled());
    QCOMPARE(wizard_->DataRows(), 1);

    wizard_->Browse(shop_->path());
    QCOMPARE(form.Edit1->text(), QString::fromStdString(shop_->path()));
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("12"));
    QVERIFY(!form.Button2->isEnabled());

    wizard_->Choose(0);
    wizard_->Connect();
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("1234"));
    QVERIFY(form.Button2->isEnabled());
    // The shop fixture fills six data rows once connected, against one before.
    QCOMPARE(wizard_->DataRows(), 6);
    QCOMPARE(wizard_->Cell(2, 1), QStringLiteral("Przyjęte"));
    QCOMPARE(wizard_->Cell(4, 1), QStringLiteral("Nowe, oczekuje na diagnozę"));

    // After an export the steps stay visible and "Dalej" stays enabled, so the operator can export
    // again.
    wizard_->Export();
    QCOMPARE(wizard_->errors(), QStringList());
    QCOMPARE(wizard_->Log(),
             (ConnectLog("db_0", "Sklep", "SQLite") << kReady) + CompleteExportLog(work_->path()));
    QCOMPARE(WrittenImport(*work_), ExpectedImport());
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("1234"));
    QVERIFY(form.Button2->isEnabled());
}

// The import file lands in the working directory current at the click, not the one current when
// the wizard was created, and never in the database's folder.
void WizardTest::ClosingLineNamesTheWorkingDirectoryOfTheClick() {
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    wizard_->Export();
    QCOMPARE(wizard_->Log().constLast(), ClosingLine(work_->path()));

    // Declared in this order so in_later is destroyed first and the working directory is restored
    // before later's folder is removed.
    TempDir later;
    fixora::test::WorkingDirectoryScope in_later(later.path());
    wizard_->Export();
    QCOMPARE(wizard_->Log().constLast(), ClosingLine(later.path()));
    QVERIFY(std::filesystem::exists(later / fixora::kImportFileName));
    QVERIFY(!std::filesystem::exists(*shop_ / fixora::kImportFileName));
}

// Browsing appends instead of replacing: the empty folder adds nothing and leaves only step 1
// visible, and browsing shop twice lists its five entries twice, 5 + 5 = 10, with none selected.
void WizardTest::BrowsingAppendsTheEntries() {
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(empty_->path());
    QCOMPARE(form.ComboBox1->count(), 0);
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("1"));

    const QStringList entries = {"Sklep: druv.db", "Stara: fb", "Mała litera: druv",
                                 "Bez statusów: puste.db", "Zły port: druv"};
    wizard_->Browse(shop_->path());
    wizard_->Browse(shop_->path());
    QStringList listed;
    for (int i = 0; i < form.ComboBox1->count(); ++i) listed << form.ComboBox1->itemText(i);
    QCOMPARE(listed, entries + entries);
    QCOMPARE(form.ComboBox1->currentIndex(), -1);
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("12"));

    // Cancelling keeps the folder chosen before.
    fixora::FolderChooser::SetNextCancel();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Edit1->text(), QString::fromStdString(shop_->path()));
    QCOMPARE(form.SelectDirectoryDialog1.FileName, QString::fromStdString(shop_->path()));
    QCOMPARE(form.ComboBox1->count(), 10);
    QCOMPARE(wizard_->errors(), QStringList{MissingConfig(empty_->path())});
}

// A failed browse still shows the new folder in the edit and disables "Dalej", yet keeps the
// entries listed before.
void WizardTest::FolderWithoutConfigIsReported() {
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    QVERIFY(form.Button2->isEnabled());

    wizard_->Browse(empty_->path());
    QCOMPARE(wizard_->errors(), QStringList{MissingConfig(empty_->path())});
    QCOMPARE(form.Edit1->text(), QString::fromStdString(empty_->path()));
    // The entries of the folder before stay; the export no longer matches the folder.
    QCOMPARE(form.ComboBox1->count(), 5);
    QVERIFY(!form.Button2->isEnabled());

    // A config.ini without any described section lists nothing, and says so.
    TempDir undescribed;
    // A section without a description key counts as no database; errors() accumulates, so the
    // earlier MissingConfig report comes first.
    fixora::test::WriteFile(undescribed / "config.ini", "[db_0]\ndatabase=druv.db\n");
    wizard_->Browse(undescribed.path());
    QCOMPARE(wizard_->errors(), (QStringList{MissingConfig(empty_->path()),
                                             NoDatabaseInConfig(undescribed / "config.ini")}));
    QCOMPARE(form.ComboBox1->count(), 5);
    QVERIFY(!form.Button2->isEnabled());
}

// "Polącz" looks everything up in one reading of config.ini: a change in the middle of the
// click (here as its first log line appears) is seen by the next click, not half by this one.
void WizardTest::ConnectReadsConfigOnce() {
    // The rewrite happens from the Logged signal, inside the connect itself, right after the
    // section line is logged.
    wizard_->Browse(two_->path());
    wizard_->Choose(0);
    const QMetaObject::Connection rewrite =
        QObject::connect(&wizard_->form(), &fixora::TForm1::Logged, [this](const QString& line) {
            if (line != QLatin1String("Sekcja: db_0")) return;
            fixora::test::WriteFile(
                *two_ / "config.ini",
                "[db_0]\ndescription=Inna\ndatabase=druv.db\nengine=SQLite\ndbfile=druga.db\n");
        });
    // Disconnected right after, so no later log line of the case can rewrite the file again.
    wizard_->Connect();
    QObject::disconnect(rewrite);
    QCOMPARE(wizard_->errors(), QStringList());
    // The log still shows description "Sklep", not "Inna", and six rows mean the grid came from
    // druv.db; druga.db would give one.
    QCOMPARE(wizard_->Log(), ConnectLog("db_0", "Sklep", "SQLite") << kReady);
    // The grid of druv.db, not of druga.db.
    QCOMPARE(wizard_->DataRows(), 6);
}

// Steps: "browse shop|other|two", "pick N", "type TEXT", "clear" (no entry selected),
// "connect", "export", "change two" (its config.ini: entry 0 becomes unsupported), "rename two"
// (entry 0 is gone), "lock two"/"unlock" (another program holds two's druv.db with BEGIN EXCLUSIVE,
// or lets go).
void WizardTest::Run(const QString& step) {
    // section() with only a start index returns everything after the first space, so "type Druga:
    // druga.db" yields "Druga: druga.db" with its inner space intact.
    const QString argument = step.section(QLatin1Char(' '), 1);
    // Browse returns void, and a void function may return a void expression, which keeps each step
    // to one line.
    if (step == QLatin1String("browse shop")) return wizard_->Browse(shop_->path());
    if (step == QLatin1String("browse other")) return wizard_->Browse(other_->path());
    if (step == QLatin1String("browse two")) return wizard_->Browse(two_->path());
    // The description and database keep the entry text "Sklep: druv.db" unchanged while the engine
    // becomes Firebird.
    if (step == QLatin1String("change two")) {
        return fixora::test::WriteFile(
            *two_ / "config.ini", "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=Firebird\n");
    }
    // Changing only the description removes the text "Sklep: druv.db" from the file while the same
    // database stays behind it.
    if (step == QLatin1String("rename two")) {
        return fixora::test::WriteFile(*two_ / "config.ini",
                                       "[db_0]\ndescription=Sklep główny\ndatabase=druv.db\n"
                                       "engine=SQLite\ndbfile=druv.db\n");
    }
    // config.ini changed after "Polącz": the same entry, another file; the entry found in
    // another section with the same values; another engine; the same values written anew.
    if (step == QLatin1String("change two dbfile")) {
        // The entry text and engine stay the same; only the file behind the section now points at
        // druga.db.
        return fixora::test::WriteFile(
            *two_ / "config.ini",
            "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\ndbfile=druga.db\n");
    }
    // db_0 takes another description, and the entry text reappears under db_5 with identical keys.
    if (step == QLatin1String("move two")) {
        return fixora::test::WriteFile(
            *two_ / "config.ini",
            "[db_0]\ndescription=Dawny\ndatabase=druv.db\nengine=SQLite\ndbfile=druv.db\n"
            "[db_5]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\ndbfile=druv.db\n");
    }
    // The engine changes and dbfile disappears, so the report names both keys.
    if (step == QLatin1String("change two engine")) {
        // Nothing listens on port 1: a connect would be refused at once.
        return fixora::test::WriteFile(*two_ / "config.ini",
                                       "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=MySQL\n"
                                       "hostname=127.0.0.1\nport=1\nusername=u\npassword=p\n");
    }
    // Same values as the original db_0, but with CRLF, a comment line, an upper-case section name,
    // spaces around "=" and the keys reordered; the rows expect the export to treat this as
    // unchanged.
    if (step == QLatin1String("rewrite two")) {
        return fixora::test::WriteFile(
            *two_ / "config.ini",
            "; zapisany na nowo\r\n[db_1]\r\ndescription=Druga\r\n[DB_0]\r\ndbfile = druv.db\r\n"
            "engine=SQLite\r\ndatabase=druv.db\r\ndescription=Sklep\r\n");
    }
    if (step == QLatin1String("lock two")) {
        // Held in lock_ so the lock outlasts this call until "unlock" or cleanup.
        lock_ = std::make_unique<ExclusiveLock>(*two_ / "druv.db");
        return;
    }
    if (step == QLatin1String("unlock")) return lock_.reset();
    if (step.startsWith(QLatin1String("pick "))) return wizard_->Choose(argument.toInt());
    if (step.startsWith(QLatin1String("type "))) return wizard_->Type(argument);
    // Index -1 leaves no entry selected in the list.
    if (step == QLatin1String("clear")) return wizard_->Choose(-1);
    if (step == QLatin1String("connect")) return wizard_->Connect();
    if (step == QLatin1String("export")) return wizard_->Export();
    // QFAIL returns from Run only; the case is already marked failed, and the calling loop simply
    // goes on.
    QFAIL(qPrintable("unknown step " + step));
}

// Each row lists its steps and the state afterwards: the whole log, a fragment of each error
// report in order, whether "Dalej" is enabled, the grid's data rows and the list's entry count.
void WizardTest::FailureHandling_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    // A part of each error report's text, in order.
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("exportEnabled");
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("entries");

    const QStringList shop_connected = ConnectLog("db_0", "Sklep", "SQLite") << kReady;
    // Every connect with no valid entry produces a report starting with this text.
    const QStringList out_of_bounds = {"Out of bounds."};

    // Without a pick the connect fails at once; the grid keeps its initial single row.
    QTest::newRow("nothing chosen")
        << QStringList{"browse shop", "connect"} << QStringList{kConnectFailed} << out_of_bounds
        << false << 1 << 5;
    // Typed text counts only if it equals an entry exactly; "Sklep" alone is not "Sklep: druv.db".
    QTest::newRow("only typed text")
        << QStringList{"browse shop", "type Sklep", "connect"} << QStringList{kConnectFailed}
        << out_of_bounds << false << 1 << 5;
    // Typing after a pick replaces the pick, so the connect sees no entry.
    QTest::newRow("typed text after a pick")
        << QStringList{"browse shop", "pick 0", "type x", "connect"} << QStringList{kConnectFailed}
        << out_of_bounds << false << 1 << 5;
    // Entries of shop stay listed after browsing other, 5 + 1 = 6, but the chosen one is not in
    // other's config.ini; the connect logs an empty header, then explains it.
    QTest::newRow("entry from an earlier folder")
        << QStringList{"browse shop", "pick 0", "browse other", "connect"}
        << (ConnectLog("", "", "")
            << Unsupported("")
            << FromAnotherFolder("Sklep: druv.db", shop_->path(), other_->path()))
        << QStringList() << false << 1 << 6;
    // The entry is still listed but its text no longer matches any section of the rewritten file.
    QTest::newRow("entry gone from a changed config.ini")
        << QStringList{"browse two", "pick 0", "rename two", "connect"}
        << (ConnectLog("", "", "")
            << Unsupported("") << GoneFromFolder("Sklep: druv.db", two_->path()))
        << QStringList() << false << 1 << 5;
    QTest::newRow("unsupported engine")
        << QStringList{"browse shop", "pick 1", "connect"}
        << (ConnectLog("db_1", "Stara", "Firebird") << Unsupported("Firebird")) << QStringList()
        << false << 1 << 5;
    QTest::newRow("lower-case engine")
        << QStringList{"browse shop", "pick 2", "connect"}
        << (ConnectLog("db_2", "Mała litera", "mysql") << Unsupported("mysql")) << QStringList()
        << false << 1 << 5;
    // The connect reaches the ready line and only then fails on the status query, so the grid ends
    // with zero rows.
    QTest::newRow("missing status table")
        << QStringList{"browse shop", "pick 3", "connect"}
        << (ConnectLog("db_3", "Bez statusów", "SQLite") << kReady << kConnectFailed)
        << QStringList{"no such table: statusesconf"} << false << 0 << 5;
    // The failed second connect leaves the six rows of the first one but disables "Dalej", since
    // the chosen entry is not the connected one.
    QTest::newRow("failed connect after a good one")
        << QStringList{"browse shop", "pick 0", "connect", "pick 4", "connect"}
        << (shop_connected + ConnectLog("db_4", "Zły port", "MySQL") << kConnectFailed)
        << QStringList{"\"abc\" nie jest poprawną liczbą całkowitą"} << false << 6 << 5;
    // "Dalej" is disabled once the chosen entry is not the connected one: no click gets through.
    QTest::newRow("export with nothing chosen")
        << QStringList{"browse shop", "pick 0", "connect", "clear", "export"} << shop_connected
        << QStringList() << false << 6 << 5;
    QTest::newRow("export of an entry from an earlier folder")
        << QStringList{"browse shop", "pick 0", "connect", "browse other", "export"}
        << shop_connected << QStringList() << false << 6 << 6;
    // The entry text still matches the connected one in the list, so "Dalej" stays enabled; the
    // export itself logs the not-supported line and why, with no error report.
    QTest::newRow("export of an entry gone from a changed config.ini")
        << QStringList{"browse two", "pick 0", "connect", "rename two", "export"}
        << (shop_connected +
            QStringList{kNotYetSupported, GoneFromFolder("Sklep: druv.db", two_->path())})
        << QStringList() << true << 6 << 5;
    QTest::newRow("export after config.ini changed")
        << QStringList{"browse two", "pick 0", "connect", "change two", "export"}
        << (shop_connected + QStringList{kNotYetSupported}) << QStringList() << true << 6 << 5;
    // The grid was filled from the database "Polącz" opened: "Dalej" exports nothing from
    // a section that changed since, and connects nowhere.
    const QString changed =
        QStringLiteral("Plik config.ini zmienił się od naciśnięcia \"Polącz\": ");
    const QString again = QStringLiteral(
        " Naciśnij \"Polącz\" ponownie: tabela statusów z kroku 3 może nie pasować do bazy, "
        "którą plik wskazuje teraz.\n\nNowy plik importu nie powstał.");
    const QStringList connected = {"browse two", "pick 0", "connect"};
    // The placeholder stands for a line that needs work_'s path, which does not exist yet: the
    // data slot runs before init creates work_.
    const QStringList export_failed = QStringList(shop_connected) << kFailedExportInWork;
    QTest::newRow("export after the section's file changed")
        << connected + QStringList{"change two dbfile", "export"} << export_failed
        << QStringList{changed + "w sekcji db_0 zmieniono klucz dbfile." + again} << true << 6 << 5;
    QTest::newRow("export after the entry moved to another section")
        << connected + QStringList{"move two", "export"} << export_failed
        << QStringList{changed + "wybrany wpis wskazuje teraz sekcję db_5 zamiast db_0." + again}
        << true << 6 << 5;
    // Only engine and dbfile are named, although the rewrite also adds server keys to the section.
    QTest::newRow("export after the section's engine changed")
        << connected + QStringList{"change two engine", "export"} << export_failed
        << QStringList{changed + "w sekcji db_0 zmieniono klucze engine, dbfile." + again} << true
        << 6 << 5;
    // The matched fragment joins the wizard's hint with the start of the driver's own message.
    QTest::newRow("MySQL server refuses")
        << QStringList{"browse two", "pick 4", "connect"}
        << (ConnectLog("db_4", "Nikt nie słucha", "MySQL") << kConnectFailed)
        << QStringList{"czy przyjmuje połączenia z tego komputera (zapora sieciowa) (Can't connect to"}
        << false << 1 << 5;
}

// Runs the steps, fills in the placeholder, then compares the whole log, each report by fragment,
// the visible steps, the button, the grid and the list.
void WizardTest::FailureHandling() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(QStringList, errors);
    QFETCH(bool, exportEnabled);
    QFETCH(int, dataRows);
    QFETCH(int, entries);

    for (const QString& step : steps) Run(step);

    // The placeholder is a whole line, so replacing it as a substring swaps exactly that line.
    log.replaceInStrings(kFailedExportInWork, ExportFailed(NoEarlierFile(work_->path())));
    QCOMPARE(wizard_->Log(), log);
    // Sizes are compared first so that at(i) below stays in range.
    QCOMPARE(wizard_->errors().size(), errors.size());
    for (qsizetype i = 0; i < errors.size(); ++i) {
        QVERIFY2(wizard_->errors().at(i).contains(errors.at(i)),
                 qPrintable(wizard_->errors().at(i)));
    }
    // Every row attempts a connect, and the rows expect all four steps shown afterwards even when
    // it failed.
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("1234"));
    QCOMPARE(wizard_->form().Button2->isEnabled(), exportEnabled);
    QCOMPARE(wizard_->DataRows(), dataRows);
    // Typing never adds an entry.
    QCOMPARE(wizard_->form().ComboBox1->count(), entries);
    // No row leaves any file in the working folder, not even a partial import.
    QCOMPARE(work_->List(), std::vector<std::string>());
}

void WizardTest::ExportReadsTheChosenEntry_data() {
    // Each row's steps end in an export attempt; the columns give the button's state and, when a
    // file was written, the database version it carries.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("exportEnabled");
    // The app_version of the file written by the last "export" step; empty: no file.
    QTest::addColumn<QString>("fileFrom");

    // The shop fixture's version as it appears escaped in the XML; the check searches raw file
    // bytes.
    const QString shop = QStringLiteral("2.5 R&amp;D");
    // druga.db's version, inserted in initTestCase.
    const QString second = QStringLiteral("9.9");
    const QStringList connected = {"browse two", "pick 0", "connect"};
    // Entry 2 of two is the MySQL section with port "abc", so this connect fails after a good one.
    const QStringList failed = connected + QStringList{"pick 2", "connect"};
    const QStringList none;

    QTest::newRow("connect ok") << connected + QStringList{"export"} << true << shop;
    QTest::newRow("connect another")
        << connected + QStringList{"pick 1", "connect", "export"} << true << second;
    // Picking another entry without connecting disables "Dalej"; picking the connected one back
    // enables it again.
    QTest::newRow("choose another")
        << connected + QStringList{"pick 1", "export"} << false << QString();
    QTest::newRow("choose back") << connected + QStringList{"pick 1", "pick 0", "export"} << true
                                 << shop;
    QTest::newRow("type another") << connected +
                                         QStringList{"clear", "type Druga: druga.db", "export"}
                                  << false << QString();
    // Typing the connected entry's exact text counts as choosing it.
    QTest::newRow("type the connected entry")
        << connected + QStringList{"clear", "type Sklep: druv.db", "export"} << true << shop;
    QTest::newRow("connect fails") << failed + QStringList{"export"} << false << QString();
    // After a failed connect no earlier connection is reused: the good entry needs a new connect.
    QTest::newRow("choose back after a failed connect")
        << failed + QStringList{"pick 0", "export"} << false << QString();
    QTest::newRow("connect again after a failed connect")
        << failed + QStringList{"pick 0", "connect", "export"} << true << shop;
    QTest::newRow("unsupported engine")
        << connected + QStringList{"pick 3", "connect", "pick 0", "export"} << false << QString();
    QTest::newRow("connect with nothing chosen")
        << connected + QStringList{"clear", "connect", "pick 0", "export"} << false << QString();
    // Browsing the same folder again appends its entries but keeps the chosen one connected.
    QTest::newRow("the same folder again")
        << connected + QStringList{"browse two", "export"} << true << shop;
    QTest::newRow("another folder")
        << connected + QStringList{"browse other", "export"} << false << QString();
    // The connect itself succeeds, the grid's status query does not: no mapping to export with.
    QTest::newRow("database locked while connecting")
        << QStringList{"browse two", "pick 0", "lock two", "connect", "unlock", "export"} << false
        << QString();
    // Once the lock is gone a new connect fills the grid, and the export works.
    QTest::newRow("connect again after the lock")
        << QStringList{"browse two", "pick 0", "lock two", "connect", "unlock", "connect", "export"}
        << true << shop;
    QTest::newRow("config.ini written anew with the same values")
        << connected + QStringList{"rewrite two", "export"} << true << shop;
    // "Dalej" stays enabled, but the export refuses because the section's file changed, so no file
    // is written.
    QTest::newRow("config.ini changed")
        << connected + QStringList{"change two dbfile", "export"} << true << QString();
    // Reconnecting reads the changed dbfile, so the file carries druga.db's version.
    QTest::newRow("connect again after config.ini changed")
        << connected + QStringList{"change two dbfile", "connect", "export"} << true << second;
    QTest::newRow("never connected")
        << QStringList{"browse two", "pick 0", "export"} << false << QString();
}

void WizardTest::ExportReadsTheChosenEntry() {
    QFETCH(QStringList, steps);
    QFETCH(bool, exportEnabled);
    QFETCH(QString, fileFrom);

    for (const QString& step : steps) Run(step);

    // Checked after the steps, whatever the last export did.
    QCOMPARE(wizard_->form().Button2->isEnabled(), exportEnabled);
    const std::string file = *work_ / fixora::kImportFileName;
    if (fileFrom.isEmpty()) {
        QVERIFY(!std::filesystem::exists(file));
    } else {
        // The export writes the version between app_version tags, so an exact tag search tells the
        // two databases apart.
        QVERIFY(FileBytes(file).contains("<app_version>" + fileFrom.toUtf8() + "</app_version>"));
    }
}

// Each row gives the bytes read from a file or database and the text DisplayText must return.
void WizardTest::DisplayText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Plain ASCII passes through unchanged.
    QTest::newRow("ascii") << QByteArray("Sklep: druv.db") << QStringLiteral("Sklep: druv.db");
    // Valid UTF-8 is read as UTF-8.
    QTest::newRow("utf-8") << QByteArray("Serwis g\xc5\x82\xc3\xb3wny")
                           << QStringLiteral("Serwis główny");
    // Bytes that are not valid UTF-8 are read as Windows-1250, so both rows show the same text.
    QTest::newRow("windows-1250") << QByteArray("Serwis g\xb3\xf3wny")
                                  << QStringLiteral("Serwis główny");
    QTest::newRow("windows-1250 letters")
        << QByteArray("\xa5\xc6\xca\xa3\xd1\x8c\x8f\xaf\x9c\x9f\xbf")
        << QStringLiteral("ĄĆĘŁŃŚŹŻśźż");
    // One invalid byte makes the whole text Windows-1250, the UTF-8 pair included.
    QTest::newRow("mixed") << QByteArray("\xc5\x82 \xb3") << QStringLiteral("Ĺ‚ ł");
    // A byte with no character in the code page becomes U+FFFD rather than being dropped.
    QTest::newRow("undefined byte") << QByteArray("a\x81") << QStringLiteral("a\uFFFD");
    // Capitals whose bytes are UTF-8 by chance ("SOKӣ").
    QTest::newRow("windows-1250 capitals") << QByteArray("SOK\xd3\xa3") << QStringLiteral("SOKÓŁ");
    // Control characters, including C1 and bidirectional ones, are shown as backslash escapes of
    // their UTF-8 bytes, so no text can move the cursor or reorder the line.
    QTest::newRow("controls") << QByteArray("a\x1b[2J\xc2\x9b\xe2\x80\xae")
                              << QStringLiteral("a\\x1b[2J\\xc2\\x9b\\xe2\\x80\\xae");
    // A leading byte order mark is decoded to U+FEFF and kept, not stripped.
    QTest::newRow("byte order mark kept")
        << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\uFEFFx");
}

void WizardTest::DisplayText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // DisplayText is called directly here; later cases check that the grid and the log show texts
    // the same way.
    QCOMPARE(fixora::DisplayText(bytes.toStdString()), shown);
}

// config.ini written by a Windows program in Windows-1250, in a folder whose name is
// not UTF-8, chosen through the folder chooser (which shows such a name lossily). On
// Windows every name is Unicode: there the folder has Polish letters.
void WizardTest::EntriesAndFolderKeepTheirBytes() {
    TempDir parent;
    // Where file names are raw bytes, the folder gets the non-UTF-8 name; elsewhere the UTF-8
    // spelling of the same name.
    const std::string folder =
        parent /
        (fixora::SystemTextIsBytes() ? "Serwis g\xb3\xf3wny" : "Serwis g\xc5\x82\xc3\xb3wny");
    // NativePath gives std::filesystem a path it reads as the intended bytes or characters.
    std::filesystem::create_directory(fixora::test::NativePath(folder));
    fixora::test::CreateSqliteDatabase(folder + "/druv.db",
                                       {"druv_schema.sql", "druv_fixture.sql"});
    fixora::test::WriteFile(
        folder + "/config.ini",
        "[db_0]\r\ndescription=Serwis g\xb3\xf3wny\r\ndatabase=druv.db\r\n"
        "engine=SQLite\r\ndbfile=druv.db\r\n"
        // Shown the same, but other bytes: another entry.
        "[db_1]\r\ndescription=Serwis g\xc5\x82\xc3\xb3wny\r\ndatabase=druv.db\r\n"
        "engine=Firebird\r\n");
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(folder);
    // The edit shows the readable name, while the dialog's Folder keeps the exact path used to
    // reach the files.
    QCOMPARE(form.Edit1->text(), QString::fromStdString(parent.path()) +
                                     QLatin1Char(fixora::kPathSeparator) +
                                     QStringLiteral("Serwis główny"));
    QCOMPARE(form.SelectDirectoryDialog1.Folder, folder);
    // The two entries show the same text, yet stay two entries because their bytes differ.
    QCOMPARE(form.ComboBox1->count(), 2);
    QCOMPARE(form.ComboBox1->itemText(0), QStringLiteral("Serwis główny: druv.db"));
    QCOMPARE(form.ComboBox1->itemText(1), QStringLiteral("Serwis główny: druv.db"));

    // Index 1 connects the Firebird section and index 0 the SQLite one: entries are told apart by
    // their place in the list, not by the shown text.
    wizard_->Choose(1);
    wizard_->Connect();
    wizard_->Choose(0);
    wizard_->Connect();
    QCOMPARE(wizard_->errors(), QStringList());
    QVERIFY(form.Button2->isEnabled());
    wizard_->Export();
    QCOMPARE(wizard_->errors(), QStringList());
    // Both descriptions are shown with the same readable text in the log.
    QStringList log = ConnectLog("db_1", "Serwis główny", "Firebird") << Unsupported("Firebird");
    log << ConnectLog("db_0", "Serwis główny", "SQLite") << kReady;
    QCOMPARE(wizard_->Log(), log + CompleteExportLog(work_->path()));
    QCOMPARE(WrittenImport(*work_), ExpectedImport());
}

void WizardTest::ErrorReportIsAModalMessageBox() {
    fixora::ErrorReport::Redirect({});
    QString title;
    QString text;
    bool modal = false;
    QStringList log_while_shown;
    // Ends with the case, so an answer still waiting for a box cannot outlive it.
    QObject waiting;
    // The box runs its own event loop inside Connect; answer polls with zero-timers until that box
    // is the active modal widget, then records what it shows and continues.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return QTimer::singleShot(0, &waiting, answer);
        title = box->windowTitle();
        text = box->text();
        modal = box->isModal();
        // Read while the box is open, to prove the failure line is not logged yet.
        log_while_shown = wizard_->Log();
        box->findChild<QPushButton*>(QStringLiteral("ContinueButton"))->click();
    };
    // Scheduled before the clicks: the first call may run before the box exists, and then
    // reschedules itself.
    QTimer::singleShot(0, &waiting, answer);
    wizard_->Browse(shop_->path());
    // A connect with nothing chosen is the quickest way to raise an error report.
    wizard_->Connect();

    QCOMPARE(title, QString::fromUtf8(fixora::product::kApplicationTitle));
    QCOMPARE(text, QStringLiteral("Out of bounds.\nNie wybrano bazy danych w kroku 2: wybierz "
                                  "wpis z listy (wpisany tekst musi być dokładnie jednym z "
                                  "wpisów) i spróbuj ponownie."));
    QVERIFY(modal);
    // Continuing abandons the action only: the window goes on.
    QVERIFY(wizard_->form().isVisible());
    // The failed action's line follows once the report is answered.
    QCOMPARE(log_while_shown, QStringList());
    QCOMPARE(wizard_->Log(), QStringList{kConnectFailed});
    QCOMPARE(wizard_->VisibleSteps(), QStringLiteral("1234"));
}

void WizardTest::QtTextsArePolish() {
    // Installs Qt's own translations into the application, so Qt's built-in buttons and menus
    // appear in Polish.
    QVERIFY(fixora::LoadQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    // The log panel's own context menu.
    const std::unique_ptr<QMenu> menu(wizard_->form().Memo1->createStandardContextMenu());
    QStringList actions;
    for (const QAction* action : menu->actions())
        actions << action->text().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(actions.contains(QStringLiteral("&Cofnij")), qPrintable(actions.join(", ")));
}

// The chooser's rows, top to bottom, and what each writes into the grid: both rows of
// id 70 keep their own caption.
void WizardTest::ChooserOffersTheTwelveStatuses() {
    // One expected radio button: its object name, the status id it writes and the caption it
    // writes.
    struct Row {
        const char* name;
        int id;
        QString caption;
    };
    const Row rows[] = {
        {"RadioButton1", 30, QStringLiteral("Nowe, oczekuje na diagnozę")},
        {"RadioButton11", 40, QStringLiteral("Wymaga potwierdzenia u klienta")},
        {"RadioButton12", 50, QStringLiteral("Potwierdzone, można zaczynać naprawę")},
        {"RadioButton13", 60, QStringLiteral("W trakcie naprawy")},
        {"RadioButton14", 70, QStringLiteral("Czeka na podzespoly serwisowe")},
        {"RadioButton15", 80, QStringLiteral("Wymaga podsumowania naprawy")},
        {"RadioButton16", 91, QStringLiteral("Anulowane")},
        {"RadioButton17", 100, QStringLiteral("Zakończone, czeka na odbiór")},
        {"RadioButton18", 110, QStringLiteral("Odebrane")},
        {"RadioButton2", 15, QStringLiteral("Zlecone przez internet, oczekuje na dostarczenie")},
        {"RadioButton3", 35, QStringLiteral("W trakcie diagnozy")},
        {"RadioButton4", 70, QStringLiteral("Oczekuje na części")},
    };
    fixora::TForm2& chooser = wizard_->chooser();
    // findChildren returns children in creation order, which the rows above follow.
    const QList<QRadioButton*> buttons = chooser.RadioGroup2->findChildren<QRadioButton*>();
    // Exactly twelve buttons, no more and no fewer.
    QCOMPARE(buttons.size(), qsizetype{std::size(rows)});
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    // Selects row 1 once; each pass reopens the chooser from that row.
    wizard_->ClickRow(1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        QRadioButton* button = buttons.at(static_cast<qsizetype>(i));
        QCOMPARE(button->objectName(), QString::fromLatin1(rows[i].name));
        QCOMPARE(button->text(), rows[i].caption);
        wizard_->DoubleClickRow(1);
        // Clicked 8 pixels from the left, on the indicator, halfway down the button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QTest::mouseClick(chooser.Button1, Qt::LeftButton);
        // Both rows with id 70 are in the table, so the caption check proves the text comes from
        // the button clicked, not from a lookup by id.
        QCOMPARE(wizard_->Cell(3, 1), QString::number(rows[i].id));
        QCOMPARE(wizard_->Cell(4, 1), rows[i].caption);
    }
    QCOMPARE(wizard_->errors(), QStringList());
}

void WizardTest::ChoiceReachesTheExport_data() {
    QTest::addColumn<bool>("byTitleBar");
    QTest::newRow("Zamknij") << false;
    QTest::newRow("title bar") << true;
}

void WizardTest::ChoiceReachesTheExport() {
    QFETCH(bool, byTitleBar);
    fixora::TForm2& chooser = wizard_->chooser();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    // Order 57 sits in row 2 with status 1 before any choice.
    QCOMPARE(wizard_->Cell(1, 2), QStringLiteral("1"));

    wizard_->ClickRow(2);
    wizard_->DoubleClickRow(2);
    // Opened by double-clicking the selected row.
    QVERIFY(chooser.isVisible());
    // Not modal: the main window stays usable.
    QVERIFY(!chooser.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    QTest::mouseClick(chooser.RadioButton3, Qt::LeftButton, {},
                      QPoint(8, chooser.RadioButton3->height() / 2));
    QVERIFY(chooser.RadioButton3->isChecked());
    // Closing the window handle acts like the title bar's close button; both ways must write the
    // choice.
    if (byTitleBar) {
        chooser.windowHandle()->close();
    } else {
        QTest::mouseClick(chooser.Button1, Qt::LeftButton);
    }
    QVERIFY(!chooser.isVisible());
    QCOMPARE(wizard_->Cell(3, 2), QStringLiteral("35"));
    QCOMPARE(wizard_->Cell(4, 2), QStringLiteral("W trakcie diagnozy"));

    wizard_->Export();
    QCOMPARE(wizard_->errors(), QStringList());
    // The choice reaches the exported XML for order 57.
    QVERIFY(FileBytes(*work_ / fixora::kImportFileName).contains(Order57WithStatus("35")));
}

void WizardTest::LastChoiceGoesToTheRowSelectedLast() {
    fixora::TForm1& form = wizard_->form();
    fixora::TForm2& chooser = wizard_->chooser();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();

    wizard_->ClickRow(1);
    // The down key moves the selection and the editing row with it, from 1 to 2.
    QTest::keyClick(form.StringGrid1, Qt::Key_Down);
    QCOMPARE(form.EditingRow, 2);
    // Opening from the title row keeps row 2 selected.
    wizard_->DoubleClickTitleRow();
    QVERIFY(chooser.isVisible());
    QTest::mouseClick(chooser.RadioButton18, Qt::LeftButton, {},
                      QPoint(8, chooser.RadioButton18->height() / 2));
    // Another row selected while the chooser is open receives the choice.
    QTest::keyClick(form.StringGrid1, Qt::Key_Down);
    // Written to row 3, selected last; row 2 keeps its status id 60.
    QTest::mouseClick(chooser.Button1, Qt::LeftButton);
    QCOMPARE(wizard_->Cell(3, 3), QStringLiteral("110"));
    QCOMPARE(wizard_->Cell(4, 3), QStringLiteral("Odebrane"));
    QCOMPARE(wizard_->Cell(3, 2), QStringLiteral("60"));

    // Shown again as it was left; closed without a click, it writes the same choice again.
    wizard_->DoubleClickTitleRow();
    QVERIFY(chooser.RadioButton18->isChecked());
    // Selected while the chooser is open, so the close below writes into row 5.
    wizard_->ClickRow(5);
    chooser.windowHandle()->close();
    QCOMPARE(wizard_->Cell(3, 5), QStringLiteral("110"));
    QCOMPARE(wizard_->Cell(4, 5), QStringLiteral("Odebrane"));
    QCOMPARE(wizard_->errors(), QStringList());
}

void WizardTest::TitleRowIsNeverOverwritten() {
    fixora::TForm2& chooser = wizard_->chooser();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    // Right after a connect no row is being edited.
    QCOMPARE(wizard_->form().EditingRow, 0);
    const QStringList before = wizard_->Cells();

    wizard_->DoubleClickTitleRow();
    QVERIFY(chooser.isVisible());
    QTest::mouseClick(chooser.RadioButton1, Qt::LeftButton, {},
                      QPoint(8, chooser.RadioButton1->height() / 2));
    // The chooser records the choice before it closes.
    QCOMPARE(chooser.StatusId, 30);
    QTest::mouseClick(chooser.Button1, Qt::LeftButton);

    const QStringList after = wizard_->Cells();
    // Cells() covers the whole grid, the title row included, so any write would show here.
    QCOMPARE(after, before);
    QCOMPARE(wizard_->errors(), QStringList());
}

namespace {

// Counts paint events reaching the object it filters; returning false lets each event through to
// be painted.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

// No event is processed between PerformLog and the check, so a non-zero count means the line was
// painted inside the call.
void WizardTest::LogLineIsPaintedAtOnce() {
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    PaintCounter counter;
    // QPlainTextEdit paints on its viewport, not on itself, so the filter goes there.
    wizard_->form().Memo1->viewport()->installEventFilter(&counter);
    wizard_->form().PerformLog("Naprawy sprzetu...");
    // No event was processed in between: the line is on screen before the export goes on.
    QVERIFY(counter.paints > 0);
}

void WizardTest::TabLeavesTheControl_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("log panel") << QStringLiteral("Memo1");
    QTest::newRow("grid") << QStringLiteral("StringGrid1");
}

void WizardTest::TabLeavesTheControl() {
    QFETCH(QString, control);
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    wizard_->ClickRow(1);
    // Focus needs an active window; without it hasFocus() would stay false.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const QString log = form.Memo1->toPlainText();

    // Tab must move focus on; the log's text staying the same shows no tab character was typed in,
    // and the editing row stays 1.
    QTest::keyClick(widget, Qt::Key_Tab);
    QVERIFY(!widget->hasFocus());
    QCOMPARE(form.Memo1->toPlainText(), log);
    QCOMPARE(form.EditingRow, 1);
}

void WizardTest::StatusNameShowsWholeAsTooltip() {
    fixora::TForm1& form = wizard_->form();
    QTableView* grid = form.StringGrid1;
    // Hides any earlier tip, then sends a tooltip help event to the centre of column 2 in the
    // first data row; returns the shown text, or empty when no tip appears.
    const auto tooltip_of_first_name = [&] {
        QToolTip::hideText();
        const QPoint at = grid->visualRect(grid->model()->index(0, 2)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    wizard_->Browse(two_->path());
    wizard_->Choose(1);
    wizard_->Connect();
    // druga.db has only the one long status.
    QCOMPARE(wizard_->DataRows(), 1);
    const QString whole = QString::fromStdString(kLongStatus);
    // The name must really overflow column 2, or the tooltip check would prove nothing.
    QVERIFY(grid->fontMetrics().horizontalAdvance(whole) > grid->columnWidth(2));
    QCOMPARE(tooltip_of_first_name(), whole);

    // A name that fits needs none.
    wizard_->Choose(0);
    wizard_->Connect();
    QCOMPARE(wizard_->Cell(2, 1), QStringLiteral("Przyjęte"));
    // Shop's first name fits its column, so no tip appears.
    QCOMPARE(tooltip_of_first_name(), QString());
    QToolTip::hideText();
    // On Windows Qt deletes a hidden tooltip's window a moment later, not at once.
    const auto tooltip_window_left = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
            return window->objectName() == QLatin1String("qtooltip_label");
        });
    };
    // Polls until the tooltip's window is gone, so cleanup's comparison of windows passes.
    QTRY_VERIFY(!tooltip_window_left());
}

void WizardTest::WindowCarriesTheLogo() {
    const QIcon icon = wizard_->form().windowIcon();
    QVERIFY(!icon.isNull());
    // Both images are converted to one pixel format so only size and pixels are compared.
    QCOMPARE(icon.pixmap(64).toImage().convertToFormat(QImage::Format_ARGB32),
             wizard_->form().Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
}

void WizardTest::GridModelIsConsistent() {
    // Built before the grid is filled, so the tester watches every reset and change the connects
    // and the edit cause.
    QAbstractItemModelTester tester(wizard_->form().StringGrid1->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    // A second connect refills the same model in place.
    wizard_->Connect();
    wizard_->ClickRow(3);
    wizard_->DoubleClickRow(3);
    QTest::mouseClick(wizard_->chooser().RadioButton16, Qt::LeftButton, {},
                      QPoint(8, wizard_->chooser().RadioButton16->height() / 2));
    QTest::mouseClick(wizard_->chooser().Button1, Qt::LeftButton);
    // An edit through the chooser is also watched by the tester.
    QCOMPARE(wizard_->Cell(3, 3), QStringLiteral("91"));
}

// A status name in Windows-1250 capitals that are UTF-8 by chance, and one with a terminal's
// escape, CSI and a right-to-left override.
void WizardTest::GridShowsDruvTextsAsTheLogDoes() {
    TempDir shop;
    // Schema only, so the two inserted statuses are the grid's only rows.
    fixora::test::CreateSqliteDatabase(shop / "druv.db", {"druv_schema.sql"});
    // CAST of a blob stores the exact bytes as TEXT, with no conversion by SQLite.
    fixora::test::ExecuteSqlite(shop / "druv.db",
                                "insert into statusesconf values"
                                " (1, CAST(X'534F4BD3A3' AS TEXT)),"
                                " (2, CAST(X'611B5B324AC29BE280AE62' AS TEXT))");
    fixora::test::WriteFile(shop / "config.ini",
                            "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\n"
                            "dbfile=druv.db\n");
    wizard_->Browse(shop.path());
    wizard_->Choose(0);
    wizard_->Connect();
    // The cells follow DisplayText's rules, just as the log does.
    QCOMPARE(wizard_->Cell(2, 1), QStringLiteral("SOKÓŁ"));
    QCOMPARE(wizard_->Cell(2, 2), QStringLiteral("a\\x1b[2J\\xc2\\x9b\\xe2\\x80\\xaeb"));
}

void WizardTest::EveryFillForgetsTheSelectedRow_data() {
    QTest::addColumn<QString>("folder");
    // The entry connected after row 5 of entry 0's grid was clicked.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("errors");
    // Each row picks an entry to connect after row 5 was clicked: the same entry, one with a
    // single row so row 5 no longer exists, or one whose fill fails.
    QTest::newRow("the same entry again") << QStringLiteral("shop") << 0 << 6 << 0;
    QTest::newRow("an entry with fewer rows") << QStringLiteral("two") << 1 << 1 << 0;
    QTest::newRow("a fill that fails") << QStringLiteral("shop") << 3 << 0 << 1;
}

void WizardTest::EveryFillForgetsTheSelectedRow() {
    QFETCH(QString, folder);
    QFETCH(int, entry);
    QFETCH(int, dataRows);
    QFETCH(int, errors);
    fixora::TForm1& form = wizard_->form();
    fixora::TForm2& chooser = wizard_->chooser();
    // "browse " plus the folder name forms a step Run knows.
    Run(QStringLiteral("browse ") + folder);
    wizard_->Choose(0);
    wizard_->Connect();
    wizard_->ClickRow(5);
    QCOMPARE(form.EditingRow, 5);

    wizard_->Choose(entry);
    wizard_->Connect();
    QCOMPARE(wizard_->DataRows(), dataRows);
    QCOMPARE(wizard_->errors().size(), errors);
    // After any refill, including a failed one, neither an editing row nor a selection remains.
    QCOMPARE(form.EditingRow, 0);
    QVERIFY(!form.StringGrid1->selectionModel()->currentIndex().isValid());
    QVERIFY(!form.StringGrid1->selectionModel()->hasSelection());
    const QStringList before = wizard_->Cells();

    // Opened from the title row, the chooser has no row of this grid to write into.
    wizard_->DoubleClickTitleRow();
    QVERIFY(chooser.isVisible());
    QTest::mouseClick(chooser.RadioButton16, Qt::LeftButton, {},
                      QPoint(8, chooser.RadioButton16->height() / 2));
    // Clicking through the chooser must leave every cell as it was.
    QTest::mouseClick(chooser.Button1, Qt::LeftButton);
    const QStringList after = wizard_->Cells();
    QCOMPARE(after, before);
    QCOMPARE(wizard_->errors().size(), errors);
}

// Each row gives what a log call receives and the single line the panel must show.
void WizardTest::LogLineStaysOneLine_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fixed text") << QByteArray(
                                       "Polaczono z baza, program gotowy do eksportu. "
                                       "Nacisnij przycisk Dalej aby zacząć")
                                << QStringLiteral(
                                       "Polaczono z baza, program gotowy do eksportu. "
                                       "Nacisnij przycisk Dalej aby zacząć");
    // CR and LF are escaped, so a message cannot forge a closing line in the log.
    QTest::newRow("forged closing lines")
        << QByteArray("Wersja bazy:9.9\r\nZakonczono\n-----\nDane eksportu znajduja sie w pliku: x")
        << QStringLiteral(
               "Wersja bazy:9.9\\x0d\\x0aZakonczono\\x0a-----\\x0aDane eksportu znajduja sie "
               "w pliku: x");
    QTest::newRow("terminal escapes") << QByteArray("Typ: \x1b[2J\x1b]0;x\x07SQLite\x7f")
                                      << QStringLiteral("Typ: \\x1b[2J\\x1b]0;x\\x07SQLite\\x7f");
    // The explicit length keeps the embedded NUL; without it the literal would end at that byte.
    QTest::newRow("tab, form feed and nul")
        << QByteArray("a\tb\fc\0d", 7) << QStringLiteral("a\\x09b\\x0cc\\x00d");
    // CSI and NEL as C1 characters; the line and paragraph separators break lines in the panel.
    QTest::newRow("C1 and separators")
        << QByteArray(
               "a\xc2\x9b"
               "2Jb\xc2\x85"
               "c\xe2\x80\xa8"
               "d\xe2\x80\xa9"
               "e")
        << QStringLiteral("a\\xc2\\x9b2Jb\\xc2\\x85c\\xe2\\x80\\xa8d\\xe2\\x80\\xa9e");
    QTest::newRow("bidirectional controls") << QByteArray(
                                                   "a\xe2\x80\xae"
                                                   "b\xe2\x81\xa6"
                                                   "c")
                                            << QStringLiteral("a\\xe2\\x80\\xaeb\\xe2\\x81\\xa6c");
    // Invalid UTF-8 bytes are escaped one by one here, while DisplayText reads such text as
    // Windows-1250.
    QTest::newRow("not UTF-8") << QByteArray("Wersja bazy:2\xb3\xff")
                               << QStringLiteral("Wersja bazy:2\\xb3\\xff");
    // Polish letters, the no-break space and the emoji pass through unescaped.
    QTest::newRow("Polish letters and emoji")
        << QByteArray("Polaczenie: Zażółć gęślą jaźń \xc2\xa0\xf0\x9f\x91\x8d")
        << QStringLiteral("Polaczenie: Zażółć gęślą jaźń \u00a0\U0001F44D");
}

void WizardTest::LogLineStaysOneLine() {
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    fixora::TForm1& form = wizard_->form();
    QSignalSpy logged(&form, &fixora::TForm1::Logged);
    form.PerformLog(message.toStdString());
    // The panel holds one block: nothing in the message started a new line.
    QCOMPARE(form.Memo1->document()->blockCount(), 1);
    QCOMPARE(form.Memo1->document()->firstBlock().text(), shown);
    // One log call emits Logged exactly once, carrying the shown text.
    QCOMPARE(logged.size(), 1);
    // What the headless runner prints.
    QCOMPARE(logged.at(0).at(0).toString(), shown);
}

void WizardTest::OutOfMemorySaysWhichStep_data() {
    QTest::addColumn<QStringList>("steps");
    // The log line whose writing runs out of memory.
    QTest::addColumn<QString>("failingLine");
    QTest::addColumn<QString>("error");
    const QString advice = QStringLiteral(
        " Czynność przerwano. Zamknij inne programy, aby zwolnić pamięć, i spróbuj "
        "ponownie.");
    // The failing line is one the step logs, so the throw happens in the middle of the action.
    QTest::newRow("Polącz") << QStringList{"browse two", "pick 0", "connect"}
                            << QStringLiteral("Typ: SQLite")
                            << QStringLiteral("Zabrakło pamięci podczas czynności \"Polącz\".") +
                                   advice;
    QTest::newRow("Dalej") << QStringList{"browse two", "pick 0", "connect", "export"}
                           << QStringLiteral("Klienci...")
                           << QStringLiteral("Zabrakło pamięci podczas czynności \"Dalej\".") +
                                  advice;
}

void WizardTest::OutOfMemorySaysWhichStep() {
    QFETCH(QStringList, steps);
    QFETCH(QString, failingLine);
    QFETCH(QString, error);
    fixora::TForm1& form = wizard_->form();
    // Throws from a slot run directly inside PerformLog, so the bad_alloc unwinds into the
    // wizard's step.
    QObject::connect(&form, &fixora::TForm1::Logged, &form, [&](const QString& line) {
        if (line == failingLine) throw std::bad_alloc();
    });
    for (const QString& step : steps) Run(step);
    // A failed "Dalej" report also says no earlier file was kept.
    if (steps.contains(QStringLiteral("export")))
        error += QStringLiteral("\n\n") + NoEarlierFile(work_->path());
    QCOMPARE(wizard_->errors(), QStringList{error});
    const QString failed = steps.contains(QStringLiteral("export"))
                               ? ExportFailed(NoEarlierFile(work_->path()))
                               : kConnectFailed;
    const QStringList log = wizard_->Log();
    // The failing line is already in the log when the throw happens; the failure line follows it.
    QCOMPARE(log.mid(log.size() - 2), (QStringList{failingLine, failed}));
    QVERIFY(!form.LastExportComplete());
    // The window goes on; no import file, not even a part of one.
    QVERIFY(form.isVisible());
    QCOMPARE(work_->List(), std::vector<std::string>());
}

// The same press and release are sent either as mouse events or as the space key.
void WizardTest::InputDuringTheExportIsDropped_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("click") << QStringLiteral("click");
    QTest::newRow("space key") << QStringLiteral("space");
}

// The operator's second "Dalej" while the export runs, queued as the system queues input:
// dropped, never run once the export has ended.
void WizardTest::InputDuringTheExportIsDropped() {
    QFETCH(QString, input);
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    QPushButton* dalej = form.Button2;
    const QPointF centre = QRectF(dalej->rect()).center();
    // Builds one press or release for "Dalej"; in the key path, MouseButtonPress marks the key
    // press.
    const auto post = [&](QEvent::Type type) {
        if (input == QLatin1String("click")) {
            // postEvent takes ownership of the heap event and delivers it only when the event loop
            // runs.
            QApplication::postEvent(
                dalej,
                new QMouseEvent(type, centre, dalej->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        } else {
            QApplication::postEvent(
                dalej, new QKeyEvent(
                           type == QEvent::MouseButtonPress ? QEvent::KeyPress : QEvent::KeyRelease,
                           Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        }
    };
    // Queued while the export runs, when "Klienci..." is logged.
    QObject::connect(&form, &fixora::TForm1::Logged, &form, [&](const QString& line) {
        if (line != QLatin1String("Klienci...")) return;
        post(QEvent::MouseButtonPress);
        post(QEvent::MouseButtonRelease);
    });
    wizard_->Export();
    // Delivers the queued events after the export has ended.
    QCoreApplication::processEvents();
    QCOMPARE(wizard_->errors(), QStringList());
    // One complete run only: the queued click did not start a second export.
    QCOMPARE(wizard_->Log(),
             (ConnectLog("db_0", "Sklep", "SQLite") << kReady) + CompleteExportLog(work_->path()));
    // The button still works afterwards.
    QTest::mouseClick(dalej, Qt::LeftButton);
    // A real click afterwards still exports, giving two closing markers in the log.
    QCOMPARE(wizard_->Log().count(QStringLiteral("Zakonczono")), 2);
}

// A message that asks for a repaint, queued during the export, is handled and the window
// repainted before the export ends, under the busy cursor.
void WizardTest::WindowRepaintsDuringTheExport() {
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(shop_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    PaintCounter counter;
    // Counts paints of the group box itself.
    form.GroupBox1->installEventFilter(&counter);
    int painted_during_export = -1;
    std::optional<Qt::CursorShape> cursor_during_export;
    // Between the two log lines the export must run the queued timer and paint the group box.
    QObject::connect(&form, &fixora::TForm1::Logged, &form, [&](const QString& line) {
        if (line == QLatin1String("Pracownicy...")) {
            counter.paints = 0;
            // The zero-timer makes the repaint request a queued message rather than a direct call.
            QTimer::singleShot(0, form.GroupBox1, [&form] { form.GroupBox1->update(); });
        }
        if (line == QLatin1String("Naprawy sprzetu...")) {
            painted_during_export = counter.paints;
            if (const QCursor* cursor = QApplication::overrideCursor())
                cursor_during_export = cursor->shape();
        }
    });
    wizard_->Export();
    QVERIFY(form.LastExportComplete());
    QVERIFY2(painted_during_export > 0, qPrintable(QString::number(painted_during_export)));
    QCOMPARE(cursor_during_export, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    // The busy cursor is removed once the export ends.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The file fault needs an earlier file to write-protect, so no row combines it with a missing
// earlier file.
void WizardTest::FailedExportSaysWhatWasKept_data() {
    QTest::addColumn<bool>("earlierExport");
    // "database": DRUV's orders table gone; "file": the earlier file write-protected.
    QTest::addColumn<QString>("fault");
    // The error report before what was kept; {db} stands for the database's path.
    QTest::addColumn<QString>("error");
    // Followed by a blank line and then the text of what was kept.
    const QString file_error = QStringLiteral(
        "Nie udało się zapisać pliku importu; przyczyna jest w dzienniku, w wierszu \"File "
        "handling error occurred…\". Usuń ją i naciśnij \"Dalej\" ponownie.\n\n");
    // {db} is filled in the case itself, since the database's TempDir does not exist while the
    // data slot runs.
    const QString no_table = QStringLiteral(
        "Zapytanie nie powiodło się: w bazie SQLite \"{db}\" brakuje tabeli albo kolumny bazy "
        "DRUV.Serwis, więc nie jest to baza DRUV.Serwis albo jest pusta. Sprawdź, czy klucz "
        "dbfile w sekcji db_0 pliku config.ini wskazuje bazę DRUV.Serwis (no such table: repairs "
        "(1))\n\n");
    QTest::newRow("database error after an earlier export")
        << true << QStringLiteral("database") << no_table;
    QTest::newRow("file error after an earlier export")
        << true << QStringLiteral("file") << file_error;
    QTest::newRow("database error, no earlier file")
        << false << QStringLiteral("database") << no_table;
}

void WizardTest::FailedExportSaysWhatWasKept() {
    QFETCH(bool, earlierExport);
    QFETCH(QString, fault);
    QFETCH(QString, error);
    // A database of the case's own, so dropping a table leaves the shared folders intact.
    TempDir druv;
    fixora::test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    fixora::test::WriteFile(
        druv / "config.ini",
        "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\ndbfile=druv.db\n");
    wizard_->Browse(druv.path());
    wizard_->Choose(0);
    wizard_->Connect();
    const std::string earlier = *work_ / fixora::kImportFileName;
    const std::filesystem::path native = fixora::test::NativePath(earlier);
    if (earlierExport) {
        wizard_->Export();
        QVERIFY(wizard_->form().LastExportComplete());
        // Written on another day, this machine's time.
        const QDateTime written(QDate(2026, 12, 17), QTime(21, 5, 42));
        // A fixed write time makes the date and time in the kept text predictable.
        std::filesystem::last_write_time(
            native, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(
                        static_cast<std::time_t>(written.toSecsSinceEpoch()))));
    }
    const QByteArray before = earlierExport ? FileBytes(earlier) : QByteArray();
    if (fault == QLatin1String("database"))
        fixora::test::ExecuteSqlite(druv / "druv.db", "drop table repairs");
    // The write bits for owner, group and others, removed together so the earlier file cannot be
    // replaced.
    const auto read_only = std::filesystem::perms::owner_write |
                           std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
    if (fault == QLatin1String("file"))
        std::filesystem::permissions(native, read_only, std::filesystem::perm_options::remove);

    wizard_->Export();
    // Restored right after the export so the working folder can be removed in cleanup.
    if (fault == QLatin1String("file"))
        std::filesystem::permissions(native, read_only, std::filesystem::perm_options::add);
    // With an earlier file, the text names it and its write time; otherwise it says none existed.
    const QString kept = earlierExport
                             ? QStringLiteral(
                                   "Nowy plik importu nie powstał. Wcześniejszy plik \"%1\" "
                                   "pozostał bez zmian i zawiera dane eksportu z 17.12.2026 "
                                   "21:05, a nie tej próby.")
                                   .arg(QString::fromStdString(earlier))
                             : NoEarlierFile(work_->path());
    QCOMPARE(wizard_->errors().size(), 1);
    const QString report = wizard_->errors().constFirst();
    // The report is the fault's text with the database path filled in, followed by what was kept.
    QCOMPARE(report, QString(error).replace(QStringLiteral("{db}"),
                                            QString::fromStdString(druv / "druv.db")) +
                         kept);
    QVERIFY(!wizard_->form().LastExportComplete());
    // Said in the report, and once it is answered in the log's last line.
    const QStringList log = wizard_->Log();
    QCOMPARE(log.constLast(), ExportFailed(kept));
    // A file error's cause is the line before, in its own words, written before the report.
    const QString before_last = log.at(log.size() - 2);
    const QString file_error_line = QStringLiteral(
        "File handling error occurred. Details: EInOutError/Nie można zastąpić pliku \"%1\"");
    QVERIFY2(before_last.startsWith(file_error_line.arg(QString::fromStdString(earlier))) ==
                 (fault == QLatin1String("file")),
             qPrintable(before_last));
    // The earlier file keeps its bytes; without one, no file appears.
    if (earlierExport) {
        QCOMPARE(FileBytes(earlier), before);
    } else {
        QVERIFY(!std::filesystem::exists(native));
    }
}

// Creates the application, runs the slots of WizardTest and exits with the failure count; the moc
// include supplies meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
