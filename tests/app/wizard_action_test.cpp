// The wizard while an action ("Polącz", "Dalej") runs: one action at a time, whatever
// the route of a press; the controls unavailable meanwhile; a close of the main window
// that asks whether to stop the action; the chooser's close, whose choice waits for the
// action's end.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "error_report.h"
#include "expected_run.h"
#include "export_run.h"
#include "files.h"
#include "fixtures.h"
#include "folder_chooser.h"
#include "loopback_socket.h"
#include "sqlite.h"
#include "temporary_folder.h"
#include "wizard.h"

using fixora::test::Lines;
using fixora::test::TempDir;
using fixora::test::Wizard;

namespace {

const char* const kConfig =
    "[db_0]\ndescription=Sklep\ndatabase=druv.db\nengine=SQLite\ndbfile=druv.db\n"
    // Not a number: the connect fails before it reaches a server.
    "[db_1]\ndescription=Zły port\ndatabase=druv\nengine=MySQL\nhostname=127.0.0.1\n"
    "port=abc\nusername=u\npassword=p\n";

QStringList ConnectLog(bool ready = true) {
    return Lines(fixora::test::ConnectLog("db_0", "Sklep", "SQLite", ready));
}

QStringList ExportLog(const std::string& work) {
    return Lines(fixora::test::Concat(fixora::test::kExportLog, fixora::test::ClosingLines(work)));
}

// Press and release in the middle of target, queued as the system queues the operator's
// clicks: delivered at the next handling of messages.
void PostClick(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QApplication::postEvent(
            target,
            new QMouseEvent(type, centre, target->mapToGlobal(centre), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
}

// The question a close of the main window asks during an action, while it shows.
QMessageBox* ShownStopQuestion() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("StopQuestion") && window->isVisible())
            return qobject_cast<QMessageBox*>(window);
    }
    return nullptr;
}

int ShownStopQuestions() {
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        shown += window->objectName() == QLatin1String("StopQuestion") && window->isVisible();
    return shown;
}

// A press on button by one of the routes an operator or a program may take.
void Press(const QString& route, QAbstractButton* button) {
    if (route == QLatin1String("accessible press")) {
        // What a screen reader, voice control and UI Automation's Invoke call.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (route == QLatin1String("click()")) {
        button->click();
    } else if (route == QLatin1String("animateClick()")) {
        button->animateClick();
    } else if (route == QLatin1String("clicked signal")) {
        emit button->clicked();
    } else if (route == QLatin1String("shortcut")) {
        // A shortcut belongs to its window: the operator's keys reach the active one.
        QWindow* window = button->window()->windowHandle();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(button->window(), button->shortcut());
    }
}

}  // namespace

class WizardActionTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void NoHandlerRunsDuringAnAction_data();
    void NoHandlerRunsDuringAnAction();
    void ControlsAreUnavailableDuringAnAction_data();
    void ControlsAreUnavailableDuringAnAction();
    void CloseDuringAnActionAsks_data();
    void CloseDuringAnActionAsks();
    void YesEndsTheProgram();
    void YesStopsAConnectThatWaits();
    void NoHandlerRunsWhileTheReportShows();
    void ChooserClosedDuringTheExportWritesAfterIt();

  private:
    // Browses the shop's folder, connects to its first entry and exports once.
    void ConnectAndExport();
    // Runs at the first log line equal to line, from now on.
    void At(const QString& line, std::function<void()> then);

    std::unique_ptr<TempDir> druv_;
    std::unique_ptr<TempDir> other_;
    std::unique_ptr<TempDir> work_;
    std::unique_ptr<fixora::test::WorkingDirectoryScope> in_work_;
    std::unique_ptr<Wizard> wizard_;
    QWidgetList windows_before_;
};

void WizardActionTest::init() {
    windows_before_ = QApplication::topLevelWidgets();
    druv_ = std::make_unique<TempDir>();
    fixora::test::CreateSqliteDatabase(*druv_ / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    fixora::test::WriteFile(*druv_ / "config.ini", kConfig);
    other_ = std::make_unique<TempDir>();
    fixora::test::WriteFile(
        *other_ / "config.ini",
        "[db_0]\ndescription=Inny\ndatabase=inny.db\nengine=SQLite\ndbfile=inny.db\n");
    work_ = std::make_unique<TempDir>();
    in_work_ = std::make_unique<fixora::test::WorkingDirectoryScope>(work_->path());
    wizard_ = std::make_unique<Wizard>();
}

void WizardActionTest::cleanup() {
    wizard_.reset();
    in_work_.reset();
    work_.reset();
    other_.reset();
    druv_.reset();
    QWidgetList windows = QApplication::topLevelWidgets();
    std::sort(windows.begin(), windows.end());
    std::sort(windows_before_.begin(), windows_before_.end());
    QCOMPARE(windows, windows_before_);
}

void WizardActionTest::ConnectAndExport() {
    wizard_->Browse(druv_->path());
    wizard_->Choose(0);
    wizard_->Connect();
    wizard_->Export();
    QVERIFY(wizard_->form().LastExportComplete());
}

void WizardActionTest::At(const QString& line, std::function<void()> then) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(&wizard_->form(), &fixora::TForm1::Logged, &wizard_->form(),
                     [line, then = std::move(then), done](const QString& logged) {
                         if (*done || logged != line) return;
                         *done = true;
                         then();
                     });
}

void WizardActionTest::NoHandlerRunsDuringAnAction_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("route");
    for (const char* action : {"Polącz", "Dalej"}) {
        for (const char* route : {"accessible press", "click()", "animateClick()", "clicked signal",
                                  "shortcut", "double-click"}) {
            QTest::addRow("%s, %s", action, route)
                << QString::fromUtf8(action) << QString::fromLatin1(route);
        }
    }
}

// During the action every route to every handler is tried: the buttons of both windows
// and the grid. None runs, neither then nor after the action; each route works after it.
void WizardActionTest::NoHandlerRunsDuringAnAction() {
    QFETCH(QString, action);
    QFETCH(QString, route);
    fixora::TForm1& form = wizard_->form();
    fixora::TForm2& chooser = wizard_->chooser();
    form.Button1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    form.Button3->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    form.Button2->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    chooser.Button1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Z));
    chooser.RadioButton1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    ConnectAndExport();
    // The chooser open, with a choice for row 2 not handed over yet.
    wizard_->ClickRow(2);
    wizard_->DoubleClickRow(2);
    QTest::mouseClick(chooser.RadioButton3, Qt::LeftButton, {},
                      QPoint(8, chooser.RadioButton3->height() / 2));
    QCOMPARE(chooser.StatusId, 35);
    QVERIFY(chooser.isVisible());
    const QStringList before = wizard_->Log();
    // "Przeglądaj", were it to run, would list this folder's entry too.
    fixora::FolderChooser::SetNextFolder(QString::fromStdString(other_->path()));

    bool tried = false;
    At(action == QLatin1String("Dalej") ? QStringLiteral("Klienci...")
                                        : QStringLiteral("Typ: SQLite"),
       [&] {
           tried = true;
           if (route == QLatin1String("double-click")) {
               wizard_->DoubleClickRow(3);
               return;
           }
           for (QAbstractButton* button :
                std::initializer_list<QAbstractButton*>{form.Button1, form.Button3, form.Button2,
                                                        chooser.RadioButton1, chooser.Button1})
               Press(route, button);
           if (route == QLatin1String("clicked signal")) form.StringGrid1DblClick(form.StringGrid1);
       });
    if (action == QLatin1String("Dalej")) {
        wizard_->Export();
    } else {
        wizard_->Connect();
    }
    QVERIFY(tried);
    // An animated click lets go 100 ms after the press.
    QTest::qWait(300);

    QCOMPARE(wizard_->errors(), QStringList());
    QCOMPARE(wizard_->Log(),
             before + (action == QLatin1String("Dalej") ? ExportLog(work_->path()) : ConnectLog()));
    QCOMPARE(form.ComboBox1->count(), 2);
    QVERIFY(chooser.isVisible());
    QCOMPARE(chooser.StatusId, 35);
    QVERIFY(chooser.RadioButton3->isChecked());
    QCOMPARE(form.EditingRow, action == QLatin1String("Dalej") ? 2 : 0);
    QVERIFY(form.Button2->isEnabled());

    // The route itself works once the action has ended.
    chooser.Button1->click();
    QVERIFY(!chooser.isVisible());
    if (route == QLatin1String("double-click")) {
        wizard_->DoubleClickRow(3);
        QVERIFY(chooser.isVisible());
        chooser.hide();
    } else {
        const QStringList after = wizard_->Log();
        Press(route, form.Button3);
        QTRY_COMPARE(wizard_->Log(), after + ConnectLog());
    }
}

void WizardActionTest::ControlsAreUnavailableDuringAnAction_data() {
    QTest::addColumn<QString>("action");
    // The log line during the action at which the controls are looked at.
    QTest::addColumn<QString>("during");
    // "Dalej" after the action: enabled only while a connect's entry is chosen.
    QTest::addColumn<bool>("exportEnabled");
    QTest::newRow("Polącz") << QStringLiteral("Polącz") << QStringLiteral("Typ: SQLite") << true;
    QTest::newRow("Polącz that fails")
        << QStringLiteral("Polącz that fails") << QStringLiteral("Typ: MySQL") << false;
    QTest::newRow("Dalej") << QStringLiteral("Dalej") << QStringLiteral("Klienci...") << true;
    QTest::newRow("Dalej that fails")
        << QStringLiteral("Dalej that fails") << QStringLiteral("Klienci...") << true;
}

// Unavailable to the eye and to assistive tools, and after the action each control as it
// was, "Dalej" as the connection has it; the keyboard back where it was.
void WizardActionTest::ControlsAreUnavailableDuringAnAction() {
    QFETCH(QString, action);
    QFETCH(QString, during);
    QFETCH(bool, exportEnabled);
    fixora::TForm1& form = wizard_->form();
    fixora::TForm2& chooser = wizard_->chooser();
    wizard_->Browse(druv_->path());
    const bool exports = action.startsWith(QLatin1String("Dalej"));
    if (exports) {
        wizard_->Choose(0);
        wizard_->Connect();
        if (action.endsWith(QLatin1String("fails")))
            fixora::test::ExecuteSqlite(*druv_ / "druv.db", "drop table repairs");
    } else {
        wizard_->Choose(action.endsWith(QLatin1String("fails")) ? 1 : 0);
    }
    // The chooser shows its controls too.
    chooser.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPushButton* pressed = exports ? form.Button2 : form.Button3;
    pressed->setFocus(Qt::TabFocusReason);

    const QList<QWidget*> controls = {form.Button1,         form.ComboBox1, form.Button3,
                                      form.StringGrid1,     form.Button2,   chooser.RadioButton1,
                                      chooser.RadioButton4, chooser.Button1};
    QStringList available_during;
    bool memo_available = false;
    At(during, [&] {
        for (QWidget* control : controls) {
            const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            if (control->isEnabled() || !accessible || !accessible->state().disabled)
                available_during << control->objectName();
        }
        memo_available = form.Memo1->isEnabled();
    });
    QTest::keyClick(pressed, Qt::Key_Space);

    QCOMPARE(wizard_->errors().size(), action.endsWith(QLatin1String("fails")) ? 1 : 0);
    QCOMPARE(available_during, QStringList());
    // The log is read, not used, during the action.
    QVERIFY(memo_available);
    for (QWidget* control : controls) {
        if (control != form.Button2)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }
    QCOMPARE(form.Button2->isEnabled(), exportEnabled);
    QCOMPARE(QApplication::focusWidget(), pressed);
    chooser.hide();
}

void WizardActionTest::CloseDuringAnActionAsks_data() {
    QTest::addColumn<QString>("action");
    // The log line at which the main window is closed.
    QTest::addColumn<QString>("closeAt");
    // "yes", "no", or "none": the action ends with the question unanswered.
    QTest::addColumn<QString>("answer");
    for (const char* answer : {"yes", "no", "none"}) {
        QTest::addRow("Polącz, %s", answer)
            << QStringLiteral("Polącz") << QStringLiteral("Sekcja: db_0")
            << QString::fromLatin1(answer);
        QTest::addRow("Dalej, %s", answer)
            << QStringLiteral("Dalej") << QStringLiteral("Klienci...")
            << QString::fromLatin1(answer);
    }
}

// The question does not stop the action: its lines go on while it shows, and its answer
// arrives with the operator's other input, which is dropped. Yes stops the action at its
// next pulse and ends the program without a report, the earlier file untouched and
// nothing else left in the folder; no, or no answer, lets it end as usual, and no close
// comes after it.
void WizardActionTest::CloseDuringAnActionAsks() {
    QFETCH(QString, action);
    QFETCH(QString, closeAt);
    QFETCH(QString, answer);
    fixora::TForm1& form = wizard_->form();
    ConnectAndExport();
    const std::string earlier_path = *work_ / fixora::kImportFileName;
    const std::string earlier = fixora::test::ReadFile(earlier_path);
    const QStringList before = wizard_->Log();
    const bool exports = action == QLatin1String("Dalej");

    QString question;
    bool modal = true;
    int asked = 0;
    qsizetype lines_at_close = 0;
    At(closeAt, [&] {
        form.windowHandle()->close();
        // A second close while it shows asks no second question.
        form.windowHandle()->close();
        QMessageBox* box = ShownStopQuestion();
        QVERIFY(box);
        asked = ShownStopQuestions();
        question = box->text();
        modal = box->isModal() || QApplication::activeModalWidget() != nullptr;
        lines_at_close = wizard_->Log().size();
        // The main window's input stays dropped; the answer passes.
        PostClick(form.Button2);
        PostClick(form.Button3);
        if (answer == QLatin1String("yes"))
            PostClick(box->findChild<QPushButton*>(QStringLiteral("YesButton")));
        if (answer == QLatin1String("no"))
            PostClick(box->findChild<QPushButton*>(QStringLiteral("NoButton")));
    });
    if (exports) {
        wizard_->Export();
    } else {
        wizard_->Connect();
    }
    QCOMPARE(asked, 1);
    QVERIFY(!modal);
    QCOMPARE(question, exports
                           ? QStringLiteral("Eksport jeszcze trwa. Przerwać go i zamknąć program? "
                                            "Wcześniejszy plik importu, jeśli jest, pozostanie bez "
                                            "zmian.")
                           : QStringLiteral("Łączenie z bazą danych jeszcze trwa. Przerwać "
                                            "je i zamknąć program?"));
    QCOMPARE(ShownStopQuestions(), 0);
    QCOMPARE(wizard_->errors(), QStringList());
    QTest::qWait(200);

    if (answer == QLatin1String("yes")) {
        QVERIFY(!form.isVisible());
        if (exports) QVERIFY(!form.LastExportComplete());
        // Stopped at the first pulse after the answer: for "Polącz" after its third line,
        // for "Dalej" before its file is put in place.
        const QStringList logged = wizard_->Log().mid(before.size());
        if (exports) {
            QVERIFY2(fixora::test::StoppedExportLog(logged, closeAt),
                     qPrintable(logged.join('\n')));
        } else {
            QCOMPARE(logged, ConnectLog(false));
        }
    } else {
        QVERIFY(form.isVisible());
        QCOMPARE(wizard_->Log(), before + (exports ? ExportLog(work_->path()) : ConnectLog()));
        QVERIFY(form.Button2->isEnabled());
    }
    // The action went on beneath the question (a yes may stop it at the very next pulse).
    if (answer != QLatin1String("yes"))
        QVERIFY2(wizard_->Log().size() > lines_at_close, qPrintable(wizard_->Log().join('\n')));
    QCOMPARE(work_->List(), std::vector<std::string>{fixora::kImportFileName});
    if (answer == QLatin1String("yes") || !exports)
        QVERIFY(fixora::test::ReadFile(earlier_path) == earlier);
}

// As closing the main window ends it: the event loop returns.
void WizardActionTest::YesEndsTheProgram() {
    fixora::TForm1& form = wizard_->form();
    ConnectAndExport();
    At(QStringLiteral("Klienci..."), [&] {
        form.windowHandle()->close();
        QMessageBox* box = ShownStopQuestion();
        QVERIFY(box);
        PostClick(box->findChild<QPushButton*>(QStringLiteral("YesButton")));
    });
    QTimer::singleShot(0, &form, [this] { wizard_->Export(); });
    // Only if the program did not end.
    QTimer::singleShot(20000, &form, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(wizard_->errors(), QStringList());
}

// "Polącz" at a server that takes the connection and never answers: the window handles its
// messages while the connect waits, and a yes stops the connect at once, not at its 10 s.
void WizardActionTest::YesStopsAConnectThatWaits() {
    fixora::TForm1& form = wizard_->form();
    std::string port;
    const fixora::faults::Socket silent = fixora::faults::BindLoopback(true, port);
    TempDir druv;
    fixora::test::WriteFile(druv / "config.ini",
                            "[db_0]\ndescription=Cichy\ndatabase=druv\nengine=MySQL\n"
                            "hostname=127.0.0.1\nport=" +
                                port + "\nusername=u\npassword=p\n");
    wizard_->Browse(druv.path());
    wizard_->Choose(0);
    QElapsedTimer waited;
    qint64 asked_after = -1;
    At(QStringLiteral("Typ: MySQL"), [&] {
        waited.start();
        // Fires only if the window's messages are handled while the connect waits.
        QTimer::singleShot(300, &form, [&] {
            asked_after = waited.elapsed();
            form.windowHandle()->close();
            QMessageBox* box = ShownStopQuestion();
            QVERIFY(box);
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("YesButton")),
                              Qt::LeftButton);
        });
    });
    wizard_->Connect();
    const qint64 connect_took = waited.elapsed();
    fixora::faults::CloseSocket(silent);
    QVERIFY2(asked_after >= 0, "no message was handled during the connect");
    QVERIFY2(connect_took < asked_after + 2000, qPrintable(QString::number(connect_took)));
    QCOMPARE(wizard_->errors(), QStringList());
    QVERIFY(!form.isVisible());
    QCOMPARE(wizard_->Log(), Lines(fixora::test::ConnectLog("db_0", "Cichy", "MySQL", false)));
}

// The report of a failed action belongs to it: a press meanwhile (an assistive tool's
// reaches the windows the report blocks) runs nothing, and the failed action's line ends
// the log.
void WizardActionTest::NoHandlerRunsWhileTheReportShows() {
    fixora::TForm1& form = wizard_->form();
    wizard_->Browse(druv_->path());
    wizard_->Choose(1);
    int reports = 0;
    fixora::ErrorReport::Redirect([&](const QString&) {
        ++reports;
        emit form.Button3->clicked();
        form.StringGrid1DblClick(form.StringGrid1);
        return fixora::ErrorReport::Answer::Continue;
    });
    wizard_->Connect();
    QCOMPARE(reports, 1);
    QCOMPARE(wizard_->Log(), Lines(fixora::test::ConnectLog("db_1", "Zły port", "MySQL", false))
                                 << QString::fromStdString(fixora::test::kConnectFailedLine));
    QVERIFY(!wizard_->chooser().isVisible());
}

// The chooser closes at once, but the grid, which the export reads, gets the choice only
// once the export has ended: the file maps as the grid did at the click.
void WizardActionTest::ChooserClosedDuringTheExportWritesAfterIt() {
    fixora::TForm1& form = wizard_->form();
    fixora::TForm2& chooser = wizard_->chooser();
    ConnectAndExport();
    wizard_->ClickRow(2);
    wizard_->DoubleClickRow(2);
    QTest::mouseClick(chooser.RadioButton3, Qt::LeftButton, {},
                      QPoint(8, chooser.RadioButton3->height() / 2));
    bool hidden_at_once = false;
    QString during;
    At(QStringLiteral("Klienci..."), [&] {
        chooser.windowHandle()->close();
        hidden_at_once = !chooser.isVisible();
    });
    At(QStringLiteral("Naprawy sprzetu..."), [&] { during = wizard_->Cell(3, 2); });
    wizard_->Export();
    QVERIFY(hidden_at_once);
    QCOMPARE(during, QStringLiteral("60"));
    QVERIFY(form.LastExportComplete());
    // Order 57 has DRUV status 1, the second row of the grid.
    const std::string order57 = "      <id>57</id>\r\n      <rma>DRUV/57/12/19</rma>\r\n";
    QVERIFY(fixora::test::ReadFile(*work_ / fixora::kImportFileName)
                .find(order57 + "      <status_id>60</status_id>") != std::string::npos);
    QCOMPARE(wizard_->Cell(3, 2), QStringLiteral("35"));
    QCOMPARE(wizard_->Cell(4, 2), QStringLiteral("W trakcie diagnozy"));

    wizard_->Export();
    QVERIFY(fixora::test::ReadFile(*work_ / fixora::kImportFileName)
                .find(order57 + "      <status_id>35</status_id>") != std::string::npos);
    QCOMPARE(wizard_->errors(), QStringList());
}

QTEST_MAIN(WizardActionTest)
#include "wizard_action_test.moc"
