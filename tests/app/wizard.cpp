#include "wizard.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "error_report.h"
#include "expected_run.h"
#include "folder_chooser.h"
#include "status_grid_model.h"

namespace fixora::test {

Wizard::Wizard() {
    ErrorReport::Redirect([this](const QString& text) {
        errors_.append(text);
        return ErrorReport::Answer::Continue;
    });
    form_ = std::make_unique<TForm1>();
    chooser_ = std::make_unique<TForm2>(form_.get());
    form_->SetChooser(chooser_.get());
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("the main window was not exposed");
}

Wizard::~Wizard() {
    chooser_.reset();
    form_.reset();
    ErrorReport::Redirect({});
}

void Wizard::Browse(const std::string& folder) {
    FolderChooser::SetNextFolder(QString::fromStdString(folder));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
}

void Wizard::Choose(int index) { form_->ComboBox1->setCurrentIndex(index); }

void Wizard::Type(const QString& text) {
    QTest::keyClicks(form_->ComboBox1->lineEdit(), text);
    QTest::keyClick(form_->ComboBox1->lineEdit(), Qt::Key_Return);
}

void Wizard::Connect() { QTest::mouseClick(form_->Button3, Qt::LeftButton); }

void Wizard::Export() { QTest::mouseClick(form_->Button2, Qt::LeftButton); }

QStringList Wizard::Log() const {
    const QString text = form_->Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString Wizard::VisibleSteps() const {
    QString steps;
    if (form_->GroupBox1->isVisible()) steps += QLatin1Char('1');
    if (form_->GroupBox2->isVisible()) steps += QLatin1Char('2');
    if (form_->GroupBox4->isVisible()) steps += QLatin1Char('3');
    if (form_->GroupBox3->isVisible()) steps += QLatin1Char('4');
    return steps;
}

QString Wizard::Cell(int column, int row) const {
    const QAbstractItemModel* grid = form_->StringGrid1->model();
    if (row == 0) return grid->headerData(column, Qt::Horizontal).toString();
    return grid->index(StatusGridModel::ModelRow(row), column).data().toString();
}

int Wizard::DataRows() const { return form_->StringGrid1->model()->rowCount(); }

QStringList Wizard::Cells() const {
    QStringList cells;
    for (int row = 0; row <= DataRows(); ++row) {
        for (int column = 0; column < StatusTable::kColumns; ++column) cells << Cell(column, row);
    }
    return cells;
}

namespace {

QPoint RowCentre(QTableView* grid, int row) {
    const QModelIndex cell = grid->model()->index(StatusGridModel::ModelRow(row), 2);
    grid->scrollTo(cell);
    return grid->visualRect(cell).center();
}

}  // namespace

void Wizard::ClickRow(int row) {
    QTest::mouseClick(form_->StringGrid1->viewport(), Qt::LeftButton, {},
                      RowCentre(form_->StringGrid1, row));
}

void Wizard::DoubleClickRow(int row) {
    QTest::mouseDClick(form_->StringGrid1->viewport(), Qt::LeftButton, {},
                       RowCentre(form_->StringGrid1, row));
}

void Wizard::DoubleClickTitleRow() {
    QHeaderView* titles = form_->StringGrid1->horizontalHeader();
    const QPoint caption(titles->sectionViewportPosition(2) + 10, titles->height() / 2);
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, caption);
}

bool StoppedExportLog(const QStringList& logged, const QString& from) {
    const QStringList progress = Lines(kExportLog);
    return logged.size() > progress.indexOf(from) && logged.size() <= progress.size() &&
           logged == progress.mid(0, logged.size());
}

QStringList Lines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list.append(QString::fromStdString(line));
    return list;
}

}  // namespace fixora::test
