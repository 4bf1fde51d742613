#include "fixed_layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "fixed_layout_system.h"

namespace fixora {
namespace {

constexpr const char* kScroller = "FixedContentScroller";

bool Fits(const QFont& font, const QStringList& lines, const QSize& box) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest <= box.width() && metrics.lineSpacing() * lines.size() <= box.height();
}

QScrollArea* Scroller(QWidget* window) {
    return window->findChild<QScrollArea*>(QLatin1String(kScroller), Qt::FindDirectChildrenOnly);
}

// The window's size for content in room: the content's own where it fits, else room, with
// a scroll bar for each direction that overflows (a bar takes room from the other one).
QSize ScrolledSize(const QSize& content, const QSize& room, const QSize& bars) {
    bool across = content.width() > room.width();
    bool down = content.height() > room.height();
    for (int pass = 0; pass < 2; ++pass) {
        down = down || (across && content.height() + bars.height() > room.height());
        across = across || (down && content.width() + bars.width() > room.width());
    }
    const QSize wanted(content.width() + (down ? bars.width() : 0),
                       content.height() + (across ? bars.height() : 0));
    return wanted.boundedTo(room);
}

// Keeps [start, start + length) inside [low, high), and at low where it cannot fit.
int Clamp(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

class FirstShowPlacement : public QObject {
  public:
    explicit FirstShowPlacement(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The frame is known from here on; the window reaches the screen only after this.
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            if (const QScreen* screen = window_->screen())
                PlaceInWorkArea(window_, screen->availableGeometry().center());
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

QWidget* ClientArea(QGroupBox* box) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(box);
    layout->addWidget(client);
    return client;
}

void FitTextInto(QLabel* label) {
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QFont font = label->font();
    constexpr qreal kSmallest = 6;
    while (!Fits(font, lines, label->size())) {
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() <= kSmallest) break;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else {
            if (font.pixelSize() <= kSmallest) break;
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    label->setFont(font);
}

QWidget* FixedContent(QWidget* window, const QSize& size) {
    auto* scroller = new QScrollArea(window);
    scroller->setObjectName(QLatin1String(kScroller));
    scroller->setFrameShape(QFrame::NoFrame);
    // The controls take the focus, as they do without it; it only follows them.
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("FixedContent"));
    content->setFixedSize(size);
    scroller->setWidget(content);
    auto* fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroller);
    window->setFixedSize(size);
    return content;
}

QMargins FrameOf(const QWidget* window) {
    const QMargins reported =
        window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QMargins least = SystemFrameAtLeast(window);
    return QMargins(std::max({reported.left(), least.left(), 0}),
                    std::max({reported.top(), least.top(), 0}),
                    std::max({reported.right(), least.right(), 0}),
                    std::max({reported.bottom(), least.bottom(), 0}));
}

void PlaceInWorkArea(QWidget* window, const QPoint& centre) {
    QScrollArea* scroller = Scroller(window);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) screen = window->screen();
    if (!scroller || !screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    const QSize bars(scroller->verticalScrollBar()->sizeHint().width(),
                     scroller->horizontalScrollBar()->sizeHint().height());
    window->setFixedSize(
        ScrolledSize(scroller->widget()->size(), area.size().shrunkBy(frame), bars));
    // The window's own area goes where the frame counted here leaves it: move() would place
    // the frame's corner by the platform's report, which may fall short (FrameOf).
    const QSize outer = window->size().grownBy(frame);
    const QPoint corner(
        Clamp(centre.x() - outer.width() / 2, outer.width(), area.left(), area.right() + 1),
        Clamp(centre.y() - outer.height() / 2, outer.height(), area.top(), area.bottom() + 1));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

void CentreInWorkAreaWhenShown(QWidget* window) { new FirstShowPlacement(window); }

}  // namespace fixora
