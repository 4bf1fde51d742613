#include "unit1.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QVBoxLayout>

#include "catalogue.h"
#include "display_text.h"
#include "error_report.h"
#include "errors.h"
#include "export_run.h"
#include "file_paths.h"
#include "fixed_layout.h"
#include "foreign_entry.h"
#include "import_file.h"
#include "product.h"
#include "status_grid_model.h"
#include "status_mapping.h"

namespace fixora {
namespace {

// How a file error of the export shows: the log's line, in the words it has always had,
// names the cause, and then the report says what to do.
constexpr const char* kFileErrorLine = "File handling error occurred. Details: EInOutError/";
// Not "the last line": the failed action's line follows once the report is answered.
constexpr const char* kExportFileFailed =
    "Nie udało się zapisać pliku importu; przyczyna jest w dzienniku, w wierszu \"File handling "
    "error occurred…\". Usuń ją i naciśnij \"Dalej\" ponownie.";
// How an error report names the grid's handlers: the step's title.
constexpr const char* kMappingStep = "mapuj dane";

// Beside each list entry's bytes: the folder it was listed from.
constexpr int kEntryFolderRole = Qt::UserRole + 1;

QGroupBox* MakeGroupBox(const char* title, int height, QWidget* parent, const char* name) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedHeight(height);
    return box;
}

template <typename Control>
Control* Place(Control* control, const char* name, int x, int y, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, width, height > 0 ? height : control->sizeHint().height());
    return control;
}

// What a close of the main window asks during each action.
constexpr const char* kStopConnect =
    "Łączenie z bazą danych jeszcze trwa. Przerwać je i zamknąć program?";
constexpr const char* kStopExport =
    "Eksport jeszcze trwa. Przerwać go i zamknąć program? Wcześniejszy plik importu, jeśli "
    "jest, pozostanie bez zmian.";

// The log's last line after a failed action, before what the action left behind.
std::string FailedActionLine(const char* step) {
    return std::string("Czynność \"") + step + "\" nie powiodła się.";
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(product::kHostName) + QStringLiteral(" - import z DRUV"));
    setWindowIcon(QIcon(QStringLiteral(":/fixora/logo.png")));
    // The design's size; on a small or highly scaled screen the window shows part of it.
    QWidget* form = FixedContent(this, QSize(496, 655));

    // Top-aligned steps stack in order and close up when one is hidden; step 4 sits at the bottom.
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(104);
    Image1 = Place(new QLabel(Panel1), "Image1", 8, 19, 64, 64);
    Image1->setPixmap(QPixmap(QStringLiteral(":/fixora/logo.png")));
    Label1 = Place(new QLabel(Panel1), "Label1", 80, 8, 395, 90);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(QStringList{
        QStringLiteral("Fixora Online - Aplikacja do obsługi Twojego serwisu"),
        QString::fromUtf8(product::kWebAddress),
        QString(),
        QStringLiteral("Uruchomiona aplikacja służy do eksportu danych z programu DRUV.Serwis "),
        QStringLiteral("Plik z danymi można zaimportować w aplikacji Fixora Online. "),
        QStringLiteral("Ułatwia to przeżucenie się na nową aplikację."),
    }
                        .join(QLatin1Char('\n')));
    FitTextInto(Label1);
    column->addWidget(Panel1);

    GroupBox1 = MakeGroupBox("Krok 1: folder aplikacji DRUV.serwis", 64, this, "GroupBox1");
    QWidget* step1 = ClientArea(GroupBox1);
    Edit1 = Place(new QLineEdit(step1), "Edit1", 6, 16, 272, 0);
    Edit1->setReadOnly(true);
    Button1 =
        Place(new QPushButton(QStringLiteral("Przeglądaj"), step1), "Button1", 288, 15, 71, 24);
    column->addWidget(GroupBox1);

    GroupBox2 = MakeGroupBox("Krok 2: wybór bazy danych", 75, this, "GroupBox2");
    QWidget* step2 = ClientArea(GroupBox2);
    ComboBox1 = Place(new QComboBox(step2), "ComboBox1", 8, 16, 270, 0);
    ComboBox1->setEditable(true);
    // Typed text only ever selects; it never becomes an entry, and nothing completes it.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);
    Button3 = Place(new QPushButton(QStringLiteral("Polącz"), step2), "Button3", 292, 17, 67, 24);
    GroupBox2->hide();
    column->addWidget(GroupBox2);

    GroupBox4 = MakeGroupBox("Krok 3: mapuj dane", 181, this, "GroupBox4");
    QWidget* step3 = ClientArea(GroupBox4);
    auto* fill = new QVBoxLayout(step3);
    fill->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new QTableView(step3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    fill->addWidget(StringGrid1);
    BuildGrid();
    GroupBox4->hide();
    column->addWidget(GroupBox4);

    column->addStretch(1);

    GroupBox3 = MakeGroupBox("Krok 4: eksport", 229, this, "GroupBox3");
    QWidget* step4 = ClientArea(GroupBox3);
    auto* left = new QHBoxLayout(step4);
    left->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(step4);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedWidth(416);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in any form; it never types into the log.
    Memo1->setTabChangesFocus(true);
    left->addWidget(Memo1);
    left->addStretch(1);
    Button2 = Place(new QPushButton(QStringLiteral("Dalej"), step4), "Button2", 424, 0, 64, 136);
    UpdateExportButton();
    GroupBox3->hide();
    column->addWidget(GroupBox3);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { UpdateExportButton(); });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { UpdateExportButton(); });

    // The database's waits pulse the action that runs, whichever it is; between actions
    // the pulse does nothing.
    source_.SetPulse([this] { Pulse(); });

    CentreInWorkAreaWhenShown(this);
}

TForm1::~TForm1() = default;

void TForm1::BuildGrid() {
    grid_model_ = std::make_unique<StatusGridModel>(statuses_);
    StringGrid1->setModel(grid_model_.get());
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows by dragging, one range at a time.
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setShowGrid(true);
    StringGrid1->setCornerButtonEnabled(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->setWordWrap(false);
    // Tab leaves the grid; the arrow keys move between its rows.
    StringGrid1->setTabKeyNavigation(false);

    // Column 0, the row indicator, is the vertical header.
    QHeaderView* indicator = StringGrid1->verticalHeader();
    indicator->setFixedWidth(64);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setHighlightSections(false);
    QHeaderView* titles = StringGrid1->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->setColumnHidden(StatusTable::kIndicator, true);
    StringGrid1->setColumnHidden(StatusTable::kDruvId, true);
    StringGrid1->setColumnHidden(StatusTable::kFixoraId, true);
    StringGrid1->setColumnWidth(StatusTable::kDruvName, 150);
    StringGrid1->setColumnWidth(StatusTable::kFixoraCaption, 250);

    // A press reports its row even when it is current already; keys move the current row.
    connect(StringGrid1, &QTableView::pressed, this, [this](const QModelIndex& index) {
        StringGrid1SelectCell(StringGrid1, index.column(), StatusGridModel::TableRow(index.row()));
    });
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                StringGrid1SelectCell(StringGrid1, current.column(),
                                      StatusGridModel::TableRow(current.row()));
            });
    // Every fill forgets the row selected before it, as the first fill does: that row number
    // means another status now, or no row at all.
    connect(grid_model_.get(), &QAbstractItemModel::modelReset, this, [this] {
        EditingRow = 0;
        StringGrid1->selectionModel()->clear();
    });
    // A double-click anywhere on the grid, headers included, opens the chooser.
    StringGrid1->viewport()->installEventFilter(this);
    titles->viewport()->installEventFilter(this);
    indicator->viewport()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) StringGrid1DblClick(StringGrid1);
    if (event->type() == QEvent::ToolTip && watched == StringGrid1->viewport()) {
        ShowCutOffName(static_cast<QHelpEvent*>(event)->pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::ShowCutOffName(const QPoint& at) {
    // DRUV status names are often longer than their column; a cut-off one shows whole.
    const QModelIndex cell = StringGrid1->indexAt(at);
    const QString name =
        cell.column() == StatusTable::kDruvName ? cell.data().toString() : QString();
    const QRect shown = StringGrid1->visualRect(cell);
    // The cell's text keeps a margin on each side, as the item view draws it.
    const int margin =
        StringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1;
    const int needed = StringGrid1->fontMetrics().horizontalAdvance(name) + 2 * margin;
    if (name.isEmpty() || needed <= shown.width()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(StringGrid1->viewport()->mapToGlobal(at), name, StringGrid1->viewport(),
                       shown);
}

void TForm1::PerformLog(const std::string& message) {
    // Every line passes here, DRUV's texts among them: none may break or forge a line.
    const QString line = ShownQString(message);
    QTextCursor end(Memo1->document());
    end.movePosition(QTextCursor::End);
    if (!Memo1->document()->isEmpty() || memo_holds_empty_line_) end.insertBlock();
    end.insertText(line);
    memo_holds_empty_line_ = Memo1->document()->isEmpty();
    QScrollBar* lines = Memo1->verticalScrollBar();
    lines->setValue(lines->maximum());
    // Show the line now, also in the middle of a long export, without taking input.
    Memo1->viewport()->repaint();
    if (busy_) busy_->HandleMessages();
    emit Logged(line);
}

std::string TForm1::DruvFolder() const { return SelectDirectoryDialog1.Folder; }

int TForm1::ChosenIndex() const {
    // Typing changes the text but not the selection; typed text counts only when it is an entry.
    const QString text = ComboBox1->currentText();
    const int chosen = ComboBox1->currentIndex();
    if (chosen >= 0 && ComboBox1->itemText(chosen) == text) return chosen;
    return ComboBox1->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

std::optional<std::string> TForm1::ChosenEntry() const {
    const int chosen = ChosenIndex();
    if (chosen < 0) return std::nullopt;
    // The entry's own bytes, which the list only shows decoded.
    return ComboBox1->itemData(chosen).toByteArray().toStdString();
}

void TForm1::LogEntryNotInFolder(const std::string& entry, const std::string& folder) {
    PerformLog(ForeignEntryLine(DisplayText(entry).toStdString(),
                                DisplayText(ChosenEntryFolder()).toStdString(),
                                DisplayText(folder).toStdString()));
}

std::string TForm1::ChosenEntryFolder() const {
    const int chosen = ChosenIndex();
    if (chosen < 0) return {};
    return ComboBox1->itemData(chosen, kEntryFolderRole).toByteArray().toStdString();
}

std::string TForm1::SelectedEntry() const {
    std::optional<std::string> entry = ChosenEntry();
    if (!entry) throw ListIndexError();
    return std::move(*entry);
}

TForm1::ChosenSection TForm1::ResolveSection() const {
    ChosenSection chosen;
    chosen.folder = DruvFolder();
    chosen.entry = SelectedEntry();
    chosen.config = Catalogue::Read(chosen.folder);
    chosen.ini_section_index = chosen.config.FindSection(chosen.entry);
    chosen.engine = chosen.config.EngineOf(chosen.ini_section_index);
    return chosen;
}

void TForm1::CheckSectionUnchanged(const ChosenSection& chosen) const {
    if (!connected_) return;
    const ConnectedSection& then = *connected_;
    const std::string changed = "Plik config.ini zmienił się od naciśnięcia \"Polącz\": ";
    const std::string again =
        "Naciśnij \"Polącz\" ponownie: tabela statusów z kroku 3 może nie pasować do bazy, "
        "którą plik wskazuje teraz.";
    if (chosen.ini_section_index != then.section) {
        throw ConfigError(changed + "wybrany wpis wskazuje teraz sekcję " +
                          chosen.ini_section_index + " zamiast " + then.section + ". " + again);
    }
    std::vector<std::string> keys;
    if (chosen.engine.engine != then.engine) keys.emplace_back("engine");
    const std::vector<std::string> values = ChangedKeys(
        then.values, chosen.config.ReadSourceValues(chosen.ini_section_index, then.engine));
    keys.insert(keys.end(), values.begin(), values.end());
    if (keys.empty()) return;
    std::string names;
    for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + key;
    throw ConfigError(changed + "w sekcji " + then.section + " zmieniono " +
                      (keys.size() == 1 ? "klucz " : "klucze ") + names + ". " + again);
}

bool TForm1::CanExport() const {
    return connected_ && connected_->folder == DruvFolder() && ChosenEntry() == connected_->entry;
}

void TForm1::UpdateExportButton() { Button2->setEnabled(!busy_ && CanExport()); }

template <typename Body, typename LeftBehind>
void TForm1::RunAction(const char* step, const char* stop_question, Body&& body,
                       LeftBehind&& left_behind) {
    if (acting_) return;
    // Also while its report shows: the report's answer ends the action for the operator.
    acting_ = true;
    struct Acting {
        bool& acting;
        ~Acting() { acting = false; }
    } acting{acting_};
    // Composed once, for the report and for the log.
    std::optional<std::string> left;
    const auto what_was_left = [&]() -> const std::string& {
        if (!left) left = left_behind();
        return *left;
    };
    const Outcome outcome = RunHandler(
        this, step,
        [&] {
            try {
                // Ends the action before the error report, which the operator must be able
                // to answer.
                struct Ender {
                    TForm1& form;
                    ~Ender() { form.EndAction(); }
                } ender{*this};
                BeginAction(stop_question);
                body();
            } catch (...) {
                // A yes, whatever ended the action: the operator asked to end the program.
                if (stop_asked_) throw ActionStopped();
                throw;
            }
            if (stop_asked_) throw ActionStopped();
        },
        what_was_left);
    if (outcome == Outcome::Stopped) {
        close();
        return;
    }
    if (outcome != Outcome::Failed) return;
    FailureOf(step, [&] {
        std::string line = FailedActionLine(step);
        // Without what was left when that cannot be told (the report went without it too).
        std::string kept;
        if (FailureOf(step, [&] { kept = what_was_left(); })) kept.clear();
        if (!kept.empty()) line += " " + kept;
        PerformLog(line);
    });
}

void TForm1::BeginAction(const char* stop_question) {
    stop_asked_ = false;
    // Every control that starts something; "Dalej" by UpdateExportButton.
    std::vector<QWidget*> controls = {GroupBox1, GroupBox2, GroupBox4};
    if (Form2) controls.insert(controls.end(), {Form2->RadioGroup2, Form2->Panel1});
    busy_.emplace(this, QString::fromUtf8(stop_question), std::move(controls));
    UpdateExportButton();
}

void TForm1::EndAction() noexcept {
    QPointer<QWidget> focus;
    if (busy_) {
        stop_asked_ = busy_->StopAsked();
        focus = busy_->FocusBefore();
    }
    busy_.reset();
    UpdateExportButton();
    if (focus && focus->isEnabled() && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
    if (choice_waits_ && !stop_asked_) {
        choice_waits_ = false;
        WriteChoice();
    }
}

void TForm1::Pulse() {
    if (busy_) busy_->Pulse();
}

void TForm1::Button1Click(QObject*) {
    if (acting_) return;
    RunHandler(this, "Przeglądaj", [&] {
        if (!SelectDirectoryDialog1.Execute(this)) return;
        Edit1->setText(SelectDirectoryDialog1.FileName);
        // Another folder: whatever fails below, "Dalej" must not export the one before.
        UpdateExportButton();
        const Catalogue config = Catalogue::Read(DruvFolder());
        if (!config.Found()) {
            throw ConfigError("W wybranym folderze \"" + DruvFolder() +
                              "\" nie ma pliku config.ini, więc nie jest to folder DRUV.Serwis."
                              "\nWybierz przyciskiem \"Przeglądaj\" folder, w którym jest "
                              "zainstalowany DRUV.Serwis.");
        }
        const std::vector<std::string> entries = config.ListDatabases();
        // Another program's config.ini, or one whose sections lost their descriptions: an
        // empty list would leave the operator at step 1 without a word.
        if (entries.empty()) {
            throw ConfigError(
                "W pliku config.ini nie ma żadnej bazy danych DRUV (sekcji od db_0 "
                "do db_10 z niepustym kluczem description): " +
                config.Path() + "\nWybierz folder, w którym jest zainstalowany DRUV.Serwis.");
        }
        // Qt selects the first entry put into an empty list; the operator has chosen nothing yet.
        const bool was_empty = ComboBox1->count() == 0;
        const QString typed = ComboBox1->currentText();
        for (const std::string& entry : entries) {
            ComboBox1->addItem(DisplayText(entry), QByteArray::fromStdString(entry));
            ComboBox1->setItemData(ComboBox1->count() - 1, QByteArray::fromStdString(DruvFolder()),
                                   kEntryFolderRole);
        }
        if (was_empty) {
            ComboBox1->setCurrentIndex(-1);
            ComboBox1->setEditText(typed);
        }
        if (ComboBox1->count() > 0) GroupBox2->show();
        UpdateExportButton();
    });
}

void TForm1::Button3Click(QObject*) {
    const auto connect = [&] {
        // Shown first, so they stay visible whatever fails below.
        GroupBox3->show();
        GroupBox4->show();
        connected_.reset();
        UpdateExportButton();
        const auto [folder, entry, config, ini_section_index, engine] = ResolveSection();
        PerformLog("Sekcja: " + ini_section_index);
        PerformLog("Polaczenie: " +
                   DisplayText(config.Description(ini_section_index)).toStdString());
        PerformLog("Typ: " + engine.text);
        Pulse();
        if (!engine.Supported()) {
            PerformLog("Blad: nie wspieramy bazy tego typu \"" + engine.text +
                       "\" , proszę kontaktowac sie z " + product::kSupportEmail);
            if (ini_section_index.empty()) LogEntryNotInFolder(entry, folder);
            return;
        }
        const SourceValues values = config.ReadSourceValues(ini_section_index, engine.engine);
        source_.OpenSource(engine.engine, values);
        Pulse();
        PerformLog(
            "Polaczono z baza, program gotowy do eksportu. Nacisnij przycisk Dalej aby zacząć");
        source_.BindSource(engine.engine);
        // Only a filled grid maps the statuses: after a failed fill an export would write every
        // order's status as -1 and call itself complete.
        PopulateStatusGrid(source_, statuses_);
        connected_.emplace(
            ConnectedSection{folder, entry, ini_section_index, engine.engine, values});
    };
    RunAction("Polącz", kStopConnect, connect, [] { return std::string(); });
}

void TForm1::Button2Click(QObject*) {
    // The folder the export writes into, once known.
    std::optional<std::string> folder;
    const auto export_file = [&] {
        last_export_complete_ = false;
        const ChosenSection chosen = ResolveSection();
        if (!chosen.engine.Supported()) {
            PerformLog(
                std::string(
                    "Blad: nie wspieramy jeszcze bazy tego typu, proszę kontaktowac sie z ") +
                product::kSupportEmail);
            if (chosen.ini_section_index.empty()) LogEntryNotInFolder(chosen.entry, chosen.folder);
            return;
        }
        CheckSectionUnchanged(chosen);
        std::string written;
        try {
            // A working directory removed since the start is a file error like the export's own.
            folder = WorkingDirectory();
            written = PerformExport(
                source_, statuses_, *folder, [this](const std::string& line) { PerformLog(line); },
                [this] { Pulse(); });
        } catch (const FileError& error) {
            // No closing lines: they would point at a file that is not there.
            PerformLog(kFileErrorLine + std::string(error.what()));
            throw FileError(kExportFileFailed);
        }
        PerformLog("Zakonczono");
        PerformLog(kLogRule);
        PerformLog("Dane eksportu znajduja sie w pliku: " + written);
        last_export_complete_ = true;
    };
    // Every failed export says what became of the earlier import file.
    RunAction("Dalej", kStopExport, export_file,
              [&] { return KeptImportFileText(folder ? *folder : WorkingDirectory()); });
}

void TForm1::StringGrid1SelectCell(QObject*, int, int row) {
    if (acting_) return;
    RunHandler(this, kMappingStep, [&] { EditingRow = row; });
}

void TForm1::StringGrid1DblClick(QObject*) {
    if (acting_) return;
    RunHandler(this, kMappingStep, [&] {
        if (!Form2) return;
        Form2->OnClose = [this](QObject* sender, CloseAction& action) {
            AssignStatus(sender, action);
        };
        Form2->show();
        Form2->raise();
        Form2->activateWindow();
    });
}

void TForm1::AssignStatus(QObject*, CloseAction&) {
    // The export reads the grid, "Polącz" refills it: the choice waits for the action's end.
    if (busy_) {
        choice_waits_ = true;
        return;
    }
    WriteChoice();
}

void TForm1::WriteChoice() {
    RunHandler(this, kMappingStep, [&] {
        // Row 0 is the title row: a choice made before any data row was selected goes nowhere.
        if (EditingRow <= 0 || !Form2) return;
        statuses_.SetCell(StatusTable::kFixoraId, EditingRow, std::to_string(Form2->StatusId));
        statuses_.SetCell(StatusTable::kFixoraCaption, EditingRow,
                          Form2->StatusCaption.toStdString());
    });
}

}  // namespace fixora
