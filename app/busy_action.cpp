#include "busy_action.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>

namespace fixora {
namespace {

// Well within the 5 s after which Windows calls a window that handles no messages "not
// responding", and often enough for the log and the windows to repaint smoothly.
constexpr qint64 kPulseMs = 100;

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

BusyAction::BusyAction() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // On the application: every window's input, the chooser's too, passes here.
    QCoreApplication::instance()->installEventFilter(this);
    since_handled_.start();
}

BusyAction::~BusyAction() {
    // Input that arrived meanwhile was only put aside by HandleMessages; handled once more
    // in full while the filter is still in place, it is dropped instead of reaching the
    // windows after the action.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

void BusyAction::Pulse() {
    if (since_handled_.hasExpired(kPulseMs)) HandleMessages();
}

void BusyAction::HandleMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    since_handled_.restart();
}

bool BusyAction::eventFilter(QObject* watched, QEvent* event) {
    if (IsOperatorInput(event->type())) return true;
    // The title bar's close button, or the system's: not input, but the operator's all
    // the same. Refused, so the window stays; the operator may close it after the action.
    if (event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fixora
