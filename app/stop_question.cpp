#include "stop_question.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "product.h"

namespace fixora {

StopQuestion::StopQuestion(QWidget* main_window, QString text)
    : main_window_(main_window), text_(std::move(text)) {}

// The box may still show: it goes with the action it asks about.
StopQuestion::~StopQuestion() = default;

void StopQuestion::Ask() {
    if (!box_) {
        box_ = std::make_unique<QMessageBox>(QMessageBox::Question,
                                             QString::fromUtf8(product::kApplicationTitle), text_,
                                             QMessageBox::NoButton, main_window_);
        box_->setObjectName(QStringLiteral("StopQuestion"));
        box_->setTextFormat(Qt::PlainText);
        QPushButton* yes = box_->addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        yes->setObjectName(QStringLiteral("YesButton"));
        QPushButton* no = box_->addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        no->setObjectName(QStringLiteral("NoButton"));
        // A stray Return must not end the program.
        box_->setDefaultButton(no);
        box_->setEscapeButton(no);
        box_->setWindowModality(Qt::NonModal);
        QObject::connect(box_.get(), &QMessageBox::buttonClicked, box_.get(),
                         [this, yes](QAbstractButton* answer) {
                             if (answer == yes) stop_ = true;
                         });
        // The action's busy cursor again once answered.
        QObject::connect(box_.get(), &QDialog::finished, box_.get(), [] {
            if (QApplication::overrideCursor())
                QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        });
    }
    // Under the action's busy cursor, an arrow with it: the question can be answered.
    if (!box_->isVisible() && QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    box_->show();
    box_->raise();
    box_->activateWindow();
}

bool StopQuestion::Owns(const QObject* watched) const {
    if (!box_ || !watched) return false;
    if (watched->isWindowType())
        return watched == static_cast<const QObject*>(box_->windowHandle());
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && (widget == box_.get() || box_->isAncestorOf(widget));
}

}  // namespace fixora
