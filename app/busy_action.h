#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "stop_question.h"

class QWidget;

namespace fixora {

// The length of one action that runs in the window's own thread ("Polącz", "Dalej"):
// the busy cursor shows, the system's messages keep being handled, so that the windows
// repaint and the system never takes them for hung, and the operator's input, which
// the action cannot take, is dropped rather than kept for after it. The action's
// controls show as unavailable meanwhile, to the eye and to assistive tools. A close of
// the main window asks whether to stop the action, which goes on beneath the question;
// a yes makes the next pulse throw ActionStopped. Other windows close as usual.
// One at a time, in the GUI thread, in a scope of the action's length.
class BusyAction final : public QObject {
  public:
    // controls: unavailable for the action's length; each one that is enabled by itself
    // is enabled again after it, the others stay as they are. Nothing else may enable or
    // disable them meanwhile.
    BusyAction(QWidget* main_window, QString stop_question, std::vector<QWidget*> controls);
    ~BusyAction() override;
    BusyAction(const BusyAction&) = delete;
    BusyAction& operator=(const BusyAction&) = delete;

    // Whether an action runs now: a handler reached by any route (an assistive tool's
    // press, a shortcut, a programmatic click) then does nothing.
    static bool Running();

    // Handles the system's messages when some time has passed since they were last
    // handled; costs a clock reading otherwise, so the action may call it often. Throws
    // ActionStopped once the operator has asked to stop the action.
    void Pulse();
    // Handles them now (a log line is to be seen at once). Never throws.
    void HandleMessages();
    // Whether the operator has asked to stop the action.
    bool StopAsked() const { return question_.Stop(); }
    // The widget that had the keyboard when the action began, if it is still there:
    // disabling it moved the keyboard on, and it gets it back once enabled again.
    QWidget* FocusBefore() const { return focus_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsMainWindow(const QObject* watched) const;

    QWidget* main_window_;
    StopQuestion question_;
    std::vector<QPointer<QWidget>> disabled_;
    QPointer<QWidget> focus_;
    QElapsedTimer since_handled_;
};

}  // namespace fixora
