#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <utility>

class QWidget;

namespace fixora {

// The one report of an error that leaves an event handler: a modal message box
// titled with the application title, with the error text and the choice to
// continue (the action is abandoned) or to end the program.
class ErrorReport {
  public:
    enum class Answer { Continue, EndProgram };
    using Handler = std::function<Answer(const QString& text)>;

    // Shows the report and ends the program when the operator asks for it.
    static void Show(QWidget* parent, const QString& text);
    // Sends every later report to handler instead of a message box (tests, the
    // headless runner); an empty handler brings the message box back.
    static void Redirect(Handler handler);
};

// The report of memory that ran out in step (the operator's name for it, e.g. "Polącz");
// a null step names none.
QString OutOfMemoryText(const char* step);

// The report's text of what body throws; none when it returns.
template <typename Body>
std::optional<QString> FailureOf(const char* step, Body&& body) noexcept {
    try {
        body();
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        // Its own text says nothing to a shop owner; the step's memory is freed by now.
        return OutOfMemoryText(step);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Nieznany błąd.");
    }
}

// Runs the body of one event handler; step names the action for the operator.
// Nothing it throws may reach Qt's event loop, so every failure ends here, in the
// error report.
template <typename Body>
void RunHandler(QWidget* window, const char* step, Body&& body) noexcept {
    if (const std::optional<QString> text = FailureOf(step, std::forward<Body>(body)))
        ErrorReport::Show(window, *text);
}

// The same, with what after() says (UTF-8) added to every report, in a paragraph of its
// own: what the failed action left behind. A failure of after() leaves the addition out.
template <typename Body, typename After>
void RunHandler(QWidget* window, const char* step, Body&& body, After&& after) noexcept {
    const std::optional<QString> text = FailureOf(step, std::forward<Body>(body));
    if (!text) return;
    QString added;
    if (FailureOf(step, [&] { added = QString::fromStdString(after()); })) added.clear();
    ErrorReport::Show(window, added.isEmpty() ? *text : *text + QStringLiteral("\n\n") + added);
}

template <typename Body>
void RunHandler(QWidget* window, Body&& body) noexcept {
    RunHandler(window, nullptr, std::forward<Body>(body));
}

}  // namespace fixora
