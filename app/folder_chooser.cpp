#include "app/folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <optional>

namespace fixora {
namespace {

// Set: the next Execute returns it (nullopt inside: the operator cancels).
std::optional<std::optional<QString>>& NextAnswer() {
    static std::optional<std::optional<QString>> answer;
    return answer;
}

}  // namespace

FolderChooser::FolderChooser() {
#ifdef Q_OS_WIN
    // Where DRUV.Serwis installs itself.
    InitialDir = QStringLiteral("C:\\Program Files (x86)\\");
    FileName = QStringLiteral("C:\\Program Files (x86)\\druv_serwis");
#else
    InitialDir = QDir::homePath();
    FileName = QDir::homePath();
#endif
}

bool FolderChooser::Execute(QWidget* parent) {
    if (NextAnswer()) {
        const std::optional<QString> answer = *NextAnswer();
        NextAnswer().reset();
        if (!answer) return false;
        FileName = *answer;
        return true;
    }
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(InitialDir);
    dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

void FolderChooser::SetNextFolder(const QString& folder) { NextAnswer().emplace(folder); }

void FolderChooser::SetNextCancel() { NextAnswer().emplace(std::nullopt); }

}  // namespace fixora
