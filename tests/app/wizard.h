#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "unit1.h"
#include "unit2.h"

namespace fixora::test {

// The two windows as the program creates them, the main window shown (offscreen),
// every error report collected instead of shown.
class Wizard {
  public:
    Wizard();
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    TForm1& form() { return *form_; }
    TForm2& chooser() { return *chooser_; }
    const QStringList& errors() const { return errors_; }

    // "Przeglądaj", answering the folder chooser with folder.
    void Browse(const std::string& folder);
    void Choose(int index);
    // Keystrokes into the entry field, then Return.
    void Type(const QString& text);
    void Connect();
    void Export();

    // The log panel, one item per line.
    QStringList Log() const;
    // Which steps show, e.g. "12" for steps 1 and 2.
    QString VisibleSteps() const;
    // A cell of the status table as the grid shows it; row 0 is the title row.
    QString Cell(int column, int row) const;
    int DataRows() const;
    // Every cell, the title row first, row by row.
    QStringList Cells() const;

    void ClickRow(int row);
    void DoubleClickRow(int row);
    void DoubleClickTitleRow();

  private:
    QStringList errors_;
    std::unique_ptr<TForm1> form_;
    // Destroyed first: the chooser is a child window of the main window.
    std::unique_ptr<TForm2> chooser_;
};

// Lines of the core's UTF-8 text as the window shows them.
QStringList Lines(const std::vector<std::string>& lines);

// Whether logged is what an export logs when it stops at a pulse after its progress line
// from: its progress lines from the first, at least up to from, never a closing line. Where
// the pulse comes (a database's wait, a block of the file) the timing decides.
bool StoppedExportLog(const QStringList& logged, const QString& from);

}  // namespace fixora::test
