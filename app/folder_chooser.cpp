/*
 * Shows the main window's folder dialog, or takes an answer queued by the test seams instead, and
 * keeps the result both as the folder's own bytes and as shown text. NextAnswer holds at most one
 * pending answer for every chooser, and Execute empties it, so each queued answer serves one call
 * only. A cancel leaves every field as it was.
 */
#include "folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <optional>
#include <variant>

#include "display_text.h"
#include "folder_chooser_system.h"

namespace fixora {
namespace {

// The next answer of Execute: a folder as the dialog gives it, a folder's bytes, or cancel.
using Answer = std::variant<std::monostate, QString, std::string>;

std::optional<Answer>& NextAnswer() {
    static std::optional<Answer> answer;
    return answer;
}

}  // namespace

FolderChooser::FolderChooser() {
    InitialDir = StartDirectory();
    FileName = StartFolder();
    Folder = FolderBytes(FileName);
}

bool FolderChooser::Execute(QWidget* parent) {
    std::optional<Answer> answer;
    // A second SetNext call before Execute replaces the pending answer rather than queueing behind
    // it.
    answer.swap(NextAnswer());
    if (!answer) {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setDirectory(InitialDir);
        dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            answer = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        } else {
            answer = std::monostate();
        }
    }
    if (const auto* chosen = std::get_if<QString>(&*answer)) {
        Folder = FolderBytes(*chosen);
    } else if (const auto* bytes = std::get_if<std::string>(&*answer)) {
        Folder = *bytes;
    } else {
        return false;
    }
    // Derived from the bytes, not from the dialog's text, so both fields name the same folder.
    FileName = DisplayText(Folder);
    return true;
}

void FolderChooser::SetNextFolder(const QString& folder) { NextAnswer().emplace(folder); }

void FolderChooser::SetNextFolderBytes(const std::string& folder) { NextAnswer().emplace(folder); }

void FolderChooser::SetNextCancel() { NextAnswer().emplace(std::monostate()); }

}  // namespace fixora
