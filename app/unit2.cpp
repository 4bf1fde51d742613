#include "unit2.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <iterator>

#include "busy_action.h"
#include "error_report.h"
#include "fixed_layout.h"
#include "fixora_statuses.h"

namespace fixora {

TForm2::TForm2(QWidget* main_window) : QWidget(main_window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Form2"));
    // The design's size; on a small or highly scaled screen the window shows part of it.
    QWidget* form = FixedContent(this, QSize(349, 484));

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    GroupBox1 = new QGroupBox(QStringLiteral("Wybór"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedHeight(66);
    Label1 = new QLabel(ClientArea(GroupBox1));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(
        QStringLiteral("Zaznacz najbardziej odpowiadający wybranemu statusowi\n"
                       "DRUV status Fixora Online."));
    Label1->setGeometry(8, 8, 304, 30);
    FitTextInto(Label1);
    column->addWidget(GroupBox1);

    RadioGroup2 = new QGroupBox(this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    auto* lines = new QVBoxLayout(RadioGroup2);
    lines->setContentsMargins(6, 0, 6, 0);
    lines->setSpacing(0);
    // The controls of the Fixora Online statuses, in the statuses' order (kFixoraStatuses).
    struct Control {
        QRadioButton** button;
        const char* name;
    };
    const Control controls[] = {
        {&RadioButton1, "RadioButton1"},   {&RadioButton11, "RadioButton11"},
        {&RadioButton12, "RadioButton12"}, {&RadioButton13, "RadioButton13"},
        {&RadioButton14, "RadioButton14"}, {&RadioButton15, "RadioButton15"},
        {&RadioButton16, "RadioButton16"}, {&RadioButton17, "RadioButton17"},
        {&RadioButton18, "RadioButton18"}, {&RadioButton2, "RadioButton2"},
        {&RadioButton3, "RadioButton3"},   {&RadioButton4, "RadioButton4"},
    };
    static_assert(std::size(controls) == kFixoraStatuses.size());
    for (std::size_t i = 0; i < kFixoraStatuses.size(); ++i) {
        const Control& choice = controls[i];
        auto* button = new QRadioButton(QString::fromUtf8(kFixoraStatuses[i].caption), RadioGroup2);
        button->setObjectName(QString::fromLatin1(choice.name));
        button->setProperty("Tag", kFixoraStatuses[i].id);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        lines->addWidget(button, 1);
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioButtonClick(button); });
        *choice.button = button;
    }
    column->addWidget(RadioGroup2, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(43);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(226, 8, 115, 29);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    column->addWidget(Panel1);
}

void TForm2::RadioButtonClick(QObject* sender) {
    // The choice holds still while an action runs; a close then hands it over at its end.
    if (BusyAction::Running()) return;
    RunHandler(this, [&] {
        const auto* button = qobject_cast<const QRadioButton*>(sender);
        if (!button) return;
        StatusId = button->property("Tag").toInt();
        StatusCaption = button->text();
    });
}

void TForm2::Button1Click(QObject*) {
    if (BusyAction::Running()) return;
    RunHandler(this, [&] { close(); });
}

void TForm2::closeEvent(QCloseEvent* event) {
    CloseAction action = CloseAction::Hide;
    RunHandler(this, [&] {
        if (OnClose) OnClose(this, action);
    });
    if (action == CloseAction::None) {
        event->ignore();
    } else {
        event->accept();
    }
}

void TForm2::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && parentWidget()) {
        PlaceInWorkArea(this, parentWidget()->frameGeometry().center());
    }
    QWidget::showEvent(event);
}

}  // namespace fixora
