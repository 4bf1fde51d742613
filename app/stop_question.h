#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QObject;
class QWidget;

namespace fixora {

// What a close of the main window asks while an action runs: whether to stop it. Not
// modal: the action goes on beneath it and reads the answer at its next pulse.
class StopQuestion {
  public:
    // text: the question, e.g. whether to stop the export and what becomes of the file.
    StopQuestion(QWidget* main_window, QString text);
    ~StopQuestion();
    StopQuestion(const StopQuestion&) = delete;
    StopQuestion& operator=(const StopQuestion&) = delete;

    // Shows the question, or brings it forward when it shows already.
    void Ask();
    // Whether the operator answered yes; "Nie", Escape and the question's own close are no.
    bool Stop() const { return stop_; }
    // Whether watched (a widget or a window) belongs to the question: its input is the
    // operator's answer.
    bool Owns(const QObject* watched) const;

  private:
    QWidget* main_window_;
    QString text_;
    std::unique_ptr<QMessageBox> box_;
    bool stop_ = false;
};

}  // namespace fixora
