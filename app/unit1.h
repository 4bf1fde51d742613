#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "busy_action.h"
#include "catalogue.h"
#include "folder_chooser.h"
#include "source.h"
#include "status_table.h"
#include "unit2.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace fixora {

class StatusGridModel;

// The main window: the four steps of the wizard and the log panel. It owns the
// database objects and the status mapping table for the whole run.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The status chooser that the grid opens.
    void SetChooser(TForm2* chooser) { Form2 = chooser; }

    QWidget* Panel1;
    QLabel* Image1;
    QLabel* Label1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QGroupBox* GroupBox2;
    QComboBox* ComboBox1;
    QPushButton* Button3;
    QGroupBox* GroupBox4;
    QTableView* StringGrid1;
    QGroupBox* GroupBox3;
    QPlainTextEdit* Memo1;
    QPushButton* Button2;

    FolderChooser SelectDirectoryDialog1;
    // The grid row that the chooser writes into.
    std::int32_t EditingRow = 0;

    // Appends one line to the log panel, as ShownQString shows it, and shows it at once.
    void PerformLog(const std::string& message);

    // Step 1, "Przeglądaj": chooses the DRUV folder and lists its config.ini entries.
    void Button1Click(QObject* sender);
    // Step 2, "Polącz": connects to the chosen entry's database and fills the grid.
    void Button3Click(QObject* sender);
    // Step 4, "Dalej": writes the import file through the connection opened last.
    void Button2Click(QObject* sender);
    // Step 3, a click or arrow key in the grid: remembers the row the chooser writes into.
    void StringGrid1SelectCell(QObject* sender, int column, int row);
    // Step 3, a double-click on the grid: opens the status chooser.
    void StringGrid1DblClick(QObject* sender);
    // Step 3, the status chooser closing: its last choice goes into the remembered row.
    void AssignStatus(QObject* sender, CloseAction& action);

    // Whether the last "Dalej" wrote a complete import file.
    bool LastExportComplete() const { return last_export_complete_; }

  signals:
    // Every log line, as it is appended.
    void Logged(const QString& line);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string DruvFolder() const;
    // The list index of the entry chosen in step 2, or -1 (nothing chosen, or only typed
    // text).
    int ChosenIndex() const;
    // The bytes of the entry chosen in step 2, or none.
    std::optional<std::string> ChosenEntry() const;
    // The folder whose config.ini listed the chosen entry (the list keeps every folder's).
    std::string ChosenEntryFolder() const;
    // After the unsupported-engine line of an entry that no section of folder's config.ini
    // holds: where the entry came from and what to do, for the support address would not
    // help.
    void LogEntryNotInFolder(const std::string& entry, const std::string& folder);
    std::string SelectedEntry() const;
    // The chosen entry's config.ini section and engine, read afresh on every click; the
    // click's other values come from the same reading.
    struct ChosenSection {
        std::string folder;
        std::string entry;
        Catalogue config;
        std::string ini_section_index;
        EngineSetting engine;
    };
    ChosenSection ResolveSection() const;
    // "Dalej" reads through the connection that "Polącz" opened, into a grid filled from
    // that database: a section changed in config.ini since then would export another
    // database, or this one under another's mapping, so it stops and asks for "Polącz".
    // Throws ConfigError; the connection itself never reads config.ini.
    void CheckSectionUnchanged(const ChosenSection& chosen) const;
    void BuildGrid();
    // The tooltip of the grid at a point of its viewport.
    void ShowCutOffName(const QPoint& at);
    // "Dalej" exports through the connection opened last, so it may run only while the
    // folder and entry chosen now are the ones that connection was opened for.
    bool CanExport() const;
    // The one writer of "Dalej"'s enabled state: CanExport() as it is now, called
    // wherever something it reads has changed.
    void UpdateExportButton();

    // Runs one action ("Polącz", "Dalej"), body, with the windows busy for its length
    // (BusyAction), and nothing while another one runs, whatever its route. A close of the
    // main window meanwhile asks stop_question. A failure's report adds what left_behind()
    // says (UTF-8, may be empty), and once the report is answered the log's last line
    // says that the action failed, and the same. An action the operator stopped ends the
    // program, as closing the main window does, without a report.
    template <typename Body, typename LeftBehind>
    void RunAction(const char* step, const char* stop_question, Body&& body,
                   LeftBehind&& left_behind);
    void BeginAction(const char* stop_question);
    void EndAction() noexcept;
    // The pulse (pulse.h) of the action that runs; nothing between actions.
    void Pulse();
    // The chooser's last choice into the row that EditingRow names.
    void WriteChoice();

    TForm2* Form2 = nullptr;
    Source source_;
    StatusTable statuses_;
    // Declared after the table it observes, so it lets go of it first.
    std::unique_ptr<StatusGridModel> grid_model_;
    bool last_export_complete_ = false;
    // What the last "Polącz" that opened and bound its connection read; none after a
    // "Polącz" that did not get that far.
    struct ConnectedSection {
        std::string folder;
        std::string entry;
        std::string section;
        Engine engine;
        SourceValues values;
    };
    std::optional<ConnectedSection> connected_;
    // Set for the length of "Polącz" and "Dalej".
    std::optional<BusyAction> busy_;
    // The same, and while the report of its failure shows: no handler runs meanwhile.
    bool acting_ = false;
    // The operator answered the last action's question with yes.
    bool stop_asked_ = false;
    // The chooser closed during an action: its choice goes into the grid at the action's end.
    bool choice_waits_ = false;
    // The log's only line so far is empty: the document cannot tell it from no line.
    bool memo_holds_empty_line_ = false;
};

}  // namespace fixora
