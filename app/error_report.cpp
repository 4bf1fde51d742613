#include "error_report.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <new>

#include "errors.h"
#include "product.h"
#include "shown_text.h"

namespace fixora {
namespace {

ErrorReport::Handler& Redirection() {
    static ErrorReport::Handler handler;
    return handler;
}

ErrorReport::Answer AskOperator(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(product::kApplicationTitle), text,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("ErrorReport"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* carry_on = box.addButton(QStringLiteral("Kontynuuj"), QMessageBox::AcceptRole);
    carry_on->setObjectName(QStringLiteral("ContinueButton"));
    QPushButton* end =
        box.addButton(QStringLiteral("Zakończ program"), QMessageBox::DestructiveRole);
    end->setObjectName(QStringLiteral("EndProgramButton"));
    box.setDefaultButton(carry_on);
    box.setEscapeButton(carry_on);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == end ? ErrorReport::Answer::EndProgram
                                      : ErrorReport::Answer::Continue;
}

}  // namespace

void ErrorReport::Show(QWidget* parent, const QString& text) {
    // The values a text quotes are shown already; a server's or the system's own words are
    // shown the same way, the report's paragraphs kept.
    const QString shown = QString::fromStdString(ShownLines(text.toStdString()));
    const Answer answer = Redirection() ? Redirection()(shown) : AskOperator(parent, shown);
    // The failed handler has already unwound, so leaving the event loop ends the run at once.
    if (answer == Answer::EndProgram) QCoreApplication::exit(1);
}

QString OutOfMemoryText(const char* step) {
    const QString what = step ? QStringLiteral("Zabrakło pamięci podczas czynności \"%1\".")
                                    .arg(QString::fromUtf8(step))
                              : QStringLiteral("Zabrakło pamięci.");
    return what + QStringLiteral(
                      " Czynność przerwano. Zamknij inne programy, aby zwolnić pamięć, i spróbuj "
                      "ponownie.");
}

Ending EndingOf(const char* step, void (*run)(void* body), void* body) noexcept {
    try {
        run(body);
        return {};
    } catch (const ActionStopped&) {
        return {Outcome::Stopped, {}};
    } catch (const std::bad_alloc&) {
        // Its own text says nothing to a shop owner; the step's memory is freed by now.
        return {Outcome::Failed, OutOfMemoryText(step)};
    } catch (const std::exception& error) {
        return {Outcome::Failed, QString::fromUtf8(error.what())};
    } catch (...) {
        return {Outcome::Failed, QStringLiteral("Nieznany błąd.")};
    }
}

void ErrorReport::Redirect(Handler handler) { Redirection() = std::move(handler); }

}  // namespace fixora
