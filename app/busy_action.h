#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace fixora {

// The length of one action that runs in the window's own thread ("Polącz", "Dalej"):
// the busy cursor shows, the system's messages keep being handled, so that the windows
// repaint and the system never takes them for hung, and the operator's input, which
// the action cannot take, is dropped rather than kept for after it. A close asked for
// by the system (the title bar's button) is refused meanwhile: the action ends first.
// One at a time, in the GUI thread, in a scope of the action's length.
class BusyAction final : public QObject {
  public:
    BusyAction();
    ~BusyAction() override;
    BusyAction(const BusyAction&) = delete;
    BusyAction& operator=(const BusyAction&) = delete;

    // Handles the system's messages when some time has passed since they were last
    // handled; costs a clock reading otherwise, so the action may call it often.
    void Pulse();
    // Handles them now (a log line is to be seen at once).
    void HandleMessages();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QElapsedTimer since_handled_;
};

}  // namespace fixora
