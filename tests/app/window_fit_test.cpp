// The main window and the status chooser on screens of several sizes and scalings: each
// window lies inside the work area, and where the work area is too small for it, it fills
// the work area and scrolls, so that every control can still be reached.
// A process has its screens from its start, so each screen runs in a child process of this
// program that the parent's table starts (the child has FIXORA_WINDOW_FIT_SCREEN set).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include "error_report.h"
#include "fixed_layout.h"
#include "unit1.h"
#include "unit2.h"

namespace {

constexpr const char* kScreenVariable = "FIXORA_WINDOW_FIT_SCREEN";

// Whether a window has to scroll on a screen: it scrolls down (across) when the work area
// is less high (wide) than the window with its frame.
struct Scrolls {
    bool down;
    bool across;
};

struct Screen {
    const char* name;
    // Whether the row needs the title bar that Windows gives the window (the offscreen
    // platform's frame is 2 pixels on every side): it then scrolls down only on Windows.
    bool title_bar;
    // The work area (the screen without the taskbar) in the screen's own pixels.
    int width;
    int height;
    // Windows' scaling as dots per inch: 96 is 100 %, 144 is 150 %.
    int dpi;
    Scrolls main_window;
    Scrolls chooser;
};

// The offscreen platform's window frame is 2 pixels on every side; on Windows the
// placement counts at least the system's frame for the screen's DPI (FrameOf).
const Screen kScreens[] = {
    {"100 %, 1920 x 1080, taskbar 40", false, 1920, 1040, 96, {false, false}, {false, false}},
    // 1280 x 672 in the windows' units: the 655 high window is 750 x 1017 pixels with its
    // title bar on Windows, more than the 1008 of the work area.
    {"150 %, 1920 x 1080, taskbar 72", true, 1920, 1008, 144, {true, false}, {false, false}},
    // 853 x 643.
    {"150 %, 1280 x 1024, taskbar 60", false, 1280, 964, 144, {true, false}, {false, false}},
    {"125 %, 1366 x 768, taskbar 50", false, 1366, 718, 120, {true, false}, {false, false}},
    // 457 x 303: neither window is as wide as its content nor as high.
    {"175 %, 800 x 600, taskbar 70", false, 800, 530, 168, {true, true}, {true, false}},
};

#ifdef Q_OS_WIN
constexpr bool kTitleBarCounted = true;
#else
constexpr bool kTitleBarCounted = false;
#endif

Scrolls OnThisSystem(const Screen& screen, Scrolls scrolls) {
    if (screen.title_bar && !kTitleBarCounted) scrolls.down = false;
    return scrolls;
}

QString Describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Scrolls the window to control as its scroll bars would, then checks that all of it that
// its window's design shows (its group box may cut off an edge) lies on the screen's work
// area, uncut by the window's edges.
bool Reachable(QWidget* control, const QRect& area, QString& why) {
    QScrollArea* scroller = nullptr;
    for (QWidget* up = control->parentWidget(); up && !scroller; up = up->parentWidget())
        scroller = qobject_cast<QScrollArea*>(up);
    QWidget* content = scroller ? scroller->widget() : control->window();
    QRect part(control->mapTo(content, QPoint(0, 0)), control->size());
    for (QWidget* up = control->parentWidget(); up != content; up = up->parentWidget())
        part &= QRect(up->mapTo(content, QPoint(0, 0)), up->size());
    if (scroller) {
        // Its far corner (the point just beyond it), then its near one.
        scroller->ensureVisible(part.x() + part.width(), part.y() + part.height(), 0, 0);
        scroller->ensureVisible(part.x(), part.y(), 0, 0);
        const QRect in_view(content->mapTo(scroller->viewport(), part.topLeft()), part.size());
        if (!scroller->viewport()->rect().contains(in_view)) {
            why = control->objectName() + QStringLiteral(" cut off at ") + Describe(in_view) +
                  QStringLiteral(" by the scrolled window ") +
                  Describe(scroller->viewport()->rect());
            return false;
        }
    }
    const QRect on_screen(content->mapToGlobal(part.topLeft()), part.size());
    if (!area.contains(on_screen)) {
        why = control->objectName() + QStringLiteral(" at ") + Describe(on_screen) +
              QStringLiteral(", off the work area ") + Describe(area);
        return false;
    }
    return true;
}

// The window's frame, as the placement counts it, lies inside the work area: centred on
// centre where it has room, else filling the work area in that direction from its top and
// left edges.
void CheckPlacement(const QWidget& window, const QRect& area, const QPoint& centre,
                    const QSize& content, Scrolls scrolls) {
    const QRect frame = window.geometry().marginsAdded(fixora::FrameOf(&window));
    const QString where = window.objectName() + QStringLiteral(" at ") + Describe(frame) +
                          QStringLiteral(" on the work area ") + Describe(area);
    QVERIFY2(area.contains(frame), qPrintable(where));
    if (scrolls.down) {
        QVERIFY2(frame.top() == area.top() && frame.bottom() == area.bottom(), qPrintable(where));
    } else {
        QCOMPARE(window.height(), content.height());
        QVERIFY2(std::abs(frame.center().y() - centre.y()) <= 1, qPrintable(where));
    }
    if (scrolls.across) {
        QVERIFY2(frame.left() == area.left() && frame.right() == area.right(), qPrintable(where));
    } else if (!scrolls.down) {
        QCOMPARE(window.width(), content.width());
        QVERIFY2(std::abs(frame.center().x() - centre.x()) <= 1, qPrintable(where));
    } else {
        // Only as much wider as the scroll bar needs.
        QVERIFY2(window.width() >= content.width() && window.width() <= content.width() + 30,
                 qPrintable(where));
        QVERIFY2(std::abs(frame.center().x() - centre.x()) <= 1, qPrintable(where));
    }
}

// Runs in the child, on one screen.
class OnScreenTest : public QObject {
    Q_OBJECT

  public:
    explicit OnScreenTest(const Screen& screen) : screen_(screen) {}

  private slots:
    void init() {
        errors_.clear();
        fixora::ErrorReport::Redirect([this](const QString& text) {
            errors_.append(text);
            return fixora::ErrorReport::Answer::Continue;
        });
        form_ = std::make_unique<fixora::TForm1>();
        chooser_ = std::make_unique<fixora::TForm2>(form_.get());
        form_->SetChooser(chooser_.get());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // "Polącz" with nothing chosen shows steps 3 and 4 and reports that nothing is chosen.
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        QVERIFY(form_->GroupBox3->isVisible());
    }

    void cleanup() {
        chooser_.reset();
        form_.reset();
        fixora::ErrorReport::Redirect({});
    }

    void MainWindowLiesInTheWorkArea() {
        const QRect area = form_->screen()->availableGeometry();
        CheckPlacement(*form_, area, area.center(), QSize(496, 655),
                       OnThisSystem(screen_, screen_.main_window));
    }

    void MainWindowKeepsItsLayout() {
        fixora::TForm1& form = *form_;
        // The content is the window's design, wherever the window shows only part of it.
        QCOMPARE(form.Panel1->parentWidget()->size(), QSize(496, 655));
        const std::vector<std::pair<QWidget*, QRect>> design = {
            {form.Panel1, QRect(0, 0, 496, 104)},
            {form.Image1, QRect(8, 19, 64, 64)},
            {form.Label1, QRect(80, 8, 395, 90)},
            {form.GroupBox1, QRect(0, 104, 496, 64)},
            {form.Button1, QRect(288, 15, 71, 24)},
            {form.Button3, QRect(292, 17, 67, 24)},
            // Step 2 is hidden: step 3 closes up under step 1.
            {form.GroupBox4, QRect(0, 168, 496, 181)},
            {form.GroupBox3, QRect(0, 426, 496, 229)},
            {form.Button2, QRect(424, 0, 64, 136)},
        };
        for (const auto& [control, rect] : design) {
            QVERIFY2(control->geometry() == rect,
                     qPrintable(control->objectName() + QStringLiteral(" at ") +
                                Describe(control->geometry())));
        }
        QCOMPARE(form.Edit1->pos(), QPoint(6, 16));
        QCOMPARE(form.Edit1->width(), 272);
        QCOMPARE(form.ComboBox1->pos(), QPoint(8, 16));
        QCOMPARE(form.Memo1->pos().x(), 0);
        QCOMPARE(form.Memo1->width(), 416);
        const Scrolls scrolls = OnThisSystem(screen_, screen_.main_window);
        if (!scrolls.down && !scrolls.across) {
            // The window is its content: nothing is offset by a scroll area.
            QCOMPARE(form.Panel1->mapTo(&form, QPoint(0, 0)), QPoint(0, 0));
            QCOMPARE(form.GroupBox3->mapTo(&form, QPoint(0, 0)), QPoint(0, 426));
        }
    }

    void LogAndDalejCanBeReached() {
        const QRect area = form_->screen()->availableGeometry();
        for (QWidget* control :
             {static_cast<QWidget*>(form_->Memo1), static_cast<QWidget*>(form_->Button2),
              static_cast<QWidget*>(form_->Button1)}) {
            QString why;
            QVERIFY2(Reachable(control, area, why), qPrintable(why));
        }
    }

    void ChooserLiesInTheWorkArea() {
        form_->StringGrid1DblClick(form_->StringGrid1);
        QVERIFY(QTest::qWaitForWindowExposed(chooser_.get()));
        const QRect area = chooser_->screen()->availableGeometry();
        // Centred over the main window.
        CheckPlacement(*chooser_, area, form_->frameGeometry().center(), QSize(349, 484),
                       screen_.chooser);
        for (QWidget* control : {static_cast<QWidget*>(chooser_->RadioButton1),
                                 static_cast<QWidget*>(chooser_->RadioButton4),
                                 static_cast<QWidget*>(chooser_->Button1)}) {
            QString why;
            QVERIFY2(Reachable(control, area, why), qPrintable(why));
        }
        QCOMPARE(chooser_->Button1->geometry(), QRect(226, 8, 115, 29));
        QCOMPARE(chooser_->Panel1->parentWidget()->size(), QSize(349, 484));
    }

  private:
    const Screen& screen_;
    QStringList errors_;
    std::unique_ptr<fixora::TForm1> form_;
    std::unique_ptr<fixora::TForm2> chooser_;
};

// Runs in the parent: one child per screen.
class WindowFitTest : public QObject {
    Q_OBJECT

  private slots:
    void WindowsFitTheWorkArea_data() {
        QTest::addColumn<int>("screen");
        for (int i = 0; i < int(std::size(kScreens)); ++i) QTest::newRow(kScreens[i].name) << i;
    }

    void WindowsFitTheWorkArea() {
        QFETCH(int, screen);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kScreenVariable), QString::number(screen));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
    }
};

// The offscreen platform with one screen, the work area of the given one.
int RunOnScreen(int argc, char** argv, const Screen& screen) {
    // The platform's arguments are split at ':', so the file goes by a relative name.
    const QString before = QDir::currentPath();
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) return 2;
    QFile config(QStringLiteral("screen.json"));
    if (!config.open(QIODevice::WriteOnly)) return 2;
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"work area\", \"width\": %1, "
                                "\"height\": %2, \"logicalDpi\": %3, \"logicalBaseDpi\": 96}]}")
                     .arg(screen.width)
                     .arg(screen.height)
                     .arg(screen.dpi)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
    QApplication application(argc, argv);
    QDir::setCurrent(before);
    OnScreenTest test(screen);
    return QTest::qExec(&test, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    const QByteArray chosen = qgetenv(kScreenVariable);
    if (!chosen.isEmpty()) {
        const int screen = chosen.toInt();
        if (screen < 0 || screen >= int(std::size(kScreens))) return 2;
        return RunOnScreen(argc, argv, kScreens[screen]);
    }
    QApplication application(argc, argv);
    WindowFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_fit_test.moc"
