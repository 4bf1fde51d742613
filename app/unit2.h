#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace fixora {

// What happens to a window that is being closed.
enum class CloseAction { None, Hide };

// The status chooser: the operator picks the Fixora Online status that a DRUV
// status becomes. Created once, hidden until the grid asks for it.
class TForm2 : public QWidget {
    Q_OBJECT
  public:
    using CloseHandler = std::function<void(QObject* sender, CloseAction& action)>;

    // main_window: the window the chooser is centred over when shown.
    explicit TForm2(QWidget* main_window = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QGroupBox* RadioGroup2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton11;
    QRadioButton* RadioButton12;
    QRadioButton* RadioButton13;
    QRadioButton* RadioButton14;
    QRadioButton* RadioButton15;
    QRadioButton* RadioButton16;
    QRadioButton* RadioButton17;
    QRadioButton* RadioButton18;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QWidget* Panel1;
    QPushButton* Button1;

    // The last choice, kept for the whole run.
    std::int32_t StatusId = 0;
    QString StatusCaption;

    // Runs on every close, by "Zamknij" or by the title bar's close button.
    CloseHandler OnClose;

    // Step 3, any status button: its id and caption become the choice.
    void RadioButtonClick(QObject* sender);
    // Step 3, "Zamknij": closes the chooser, which hands its choice to the main window.
    void Button1Click(QObject* sender);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace fixora
