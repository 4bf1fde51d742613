#include "busy_action.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include "errors.h"

namespace fixora {
namespace {

// Well within the 5 s after which Windows calls a window that handles no messages "not
// responding", and often enough for the log and the windows to repaint smoothly.
constexpr qint64 kPulseMs = 100;

BusyAction* running = nullptr;

bool IsOperatorInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

}  // namespace

BusyAction::BusyAction(QWidget* main_window, QString stop_question, std::vector<QWidget*> controls)
    : main_window_(main_window),
      question_(main_window, std::move(stop_question)),
      focus_(QApplication::focusWidget()) {
    disabled_.reserve(controls.size());
    running = this;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    for (QWidget* control : controls) {
        // One that something else disabled stays so, and is left to it.
        if (!control || control->testAttribute(Qt::WA_ForceDisabled)) continue;
        control->setEnabled(false);
        disabled_.emplace_back(control);
    }
    // On the application: every window's input, the chooser's too, passes here.
    QCoreApplication::instance()->installEventFilter(this);
    since_handled_.start();
}

BusyAction::~BusyAction() {
    // Input that arrived since the last pulse is dropped too, while the filter is still in
    // place, instead of reaching the windows after the action.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QWidget>& control : disabled_) {
        if (control) control->setEnabled(true);
    }
    QApplication::restoreOverrideCursor();
    running = nullptr;
}

bool BusyAction::Running() { return running != nullptr; }

void BusyAction::Pulse() {
    if (since_handled_.hasExpired(kPulseMs)) HandleMessages();
    if (question_.Stop()) throw ActionStopped();
}

void BusyAction::HandleMessages() {
    // All of them, the operator's input too, which the filter drops: only so does the
    // question's answer arrive. Held back instead, the input would wait for after the
    // action, the window manager's close among it (Qt on X11 counts it as input).
    QCoreApplication::processEvents();
    since_handled_.restart();
}

bool BusyAction::IsMainWindow(const QObject* watched) const {
    if (watched == main_window_) return true;
    return watched && watched->isWindowType() &&
           watched == static_cast<const QObject*>(main_window_->windowHandle());
}

bool BusyAction::eventFilter(QObject* watched, QEvent* event) {
    if (IsOperatorInput(event->type())) return !question_.Owns(watched);
    // The title bar's close button, Alt+F4, the system's close: the operator means the
    // action too. Refused, and the question asks what to do with the action.
    if (event->type() == QEvent::Close && IsMainWindow(watched)) {
        event->ignore();
        question_.Ask();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fixora
