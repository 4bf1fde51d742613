#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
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

// How the body of a handler ended.
enum class Outcome {
    Done,
    // With the error report.
    Failed,
    // The operator stopped the action (ActionStopped): no report.
    Stopped,
};

// How body ended, and the report's text when it failed.
struct Ending {
    Outcome outcome = Outcome::Done;
    QString text;
};

// Runs run(body) and tells how it ended: the one place that tells the kinds of failure
// apart (ActionStopped is none).
Ending EndingOf(const char* step, void (*run)(void* body), void* body) noexcept;

template <typename Body>
Ending EndingOf(const char* step, Body&& body) noexcept {
    using Callable = std::remove_reference_t<Body>;
    return EndingOf(
        step, [](void* callable) { (*static_cast<Callable*>(callable))(); },
        const_cast<void*>(static_cast<const void*>(std::addressof(body))));
}

// The report's text of what body throws; none when it returns or is stopped.
template <typename Body>
std::optional<QString> FailureOf(const char* step, Body&& body) noexcept {
    Ending ending = EndingOf(step, std::forward<Body>(body));
    if (ending.outcome != Outcome::Failed) return std::nullopt;
    return std::move(ending.text);
}

// Runs the body of one event handler; step names the action for the operator.
// Nothing it throws may reach Qt's event loop, so every failure ends here, in the
// error report; an action the operator stopped ends without one.
template <typename Body>
Outcome RunHandler(QWidget* window, const char* step, Body&& body) noexcept {
    const Ending ending = EndingOf(step, std::forward<Body>(body));
    if (ending.outcome == Outcome::Failed) ErrorReport::Show(window, ending.text);
    return ending.outcome;
}

// The same, with what after() says (UTF-8) added to every report, in a paragraph of its
// own: what the failed action left behind. A failure of after() leaves the addition out.
template <typename Body, typename After>
Outcome RunHandler(QWidget* window, const char* step, Body&& body, After&& after) noexcept {
    const Ending ending = EndingOf(step, std::forward<Body>(body));
    if (ending.outcome != Outcome::Failed) return ending.outcome;
    QString added;
    if (FailureOf(step, [&] { added = QString::fromStdString(after()); })) added.clear();
    ErrorReport::Show(window,
                      added.isEmpty() ? ending.text : ending.text + QStringLiteral("\n\n") + added);
    return ending.outcome;
}

template <typename Body>
Outcome RunHandler(QWidget* window, Body&& body) noexcept {
    return RunHandler(window, nullptr, std::forward<Body>(body));
}

}  // namespace fixora
