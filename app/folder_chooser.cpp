#include "folder_chooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <optional>
#include <variant>

#ifndef Q_OS_WIN
#include <filesystem>
#include <system_error>
#endif

#include "display_text.h"

namespace fixora {
namespace {

// The next answer of Execute: a folder as the dialog gives it, a folder's bytes, or cancel.
using Answer = std::variant<std::monostate, QString, std::string>;

std::optional<Answer>& NextAnswer() {
    static std::optional<Answer> answer;
    return answer;
}

#ifndef Q_OS_WIN
bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

// The entry of folder that Qt shows as name, when exactly one does.
std::optional<std::string> EntryShownAs(const std::string& folder, const QString& name) {
    std::error_code error;
    std::optional<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(folder.empty() ? "/" : folder), error)) {
        const std::string bytes = entry.path().filename().native();
        if (QFile::decodeName(QByteArray::fromStdString(bytes)) != name) continue;
        if (found) return std::nullopt;
        found = bytes;
    }
    return found;
}
#endif

// The bytes of the folder the dialog names. Qt shows a name that is not UTF-8 with
// replacement characters, so such a name is looked up among the real entries.
std::string FolderBytes(const QString& chosen) {
#ifdef Q_OS_WIN
    return chosen.toStdString();
#else
    const std::string plain = QFile::encodeName(chosen).toStdString();
    if (Exists(plain) || !chosen.startsWith(QLatin1Char('/'))) return plain;
    std::string path;
    for (const QString& name : chosen.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::string next = path + "/" + QFile::encodeName(name).toStdString();
        if (!Exists(next)) {
            const std::optional<std::string> entry = EntryShownAs(path, name);
            if (!entry) return plain;
            next = path + "/" + *entry;
        }
        path = std::move(next);
    }
    return path;
#endif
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
    Folder = FolderBytes(FileName);
}

bool FolderChooser::Execute(QWidget* parent) {
    std::optional<Answer> answer;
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
    FileName = DisplayText(Folder);
    return true;
}

void FolderChooser::SetNextFolder(const QString& folder) { NextAnswer().emplace(folder); }

void FolderChooser::SetNextFolderBytes(const std::string& folder) { NextAnswer().emplace(folder); }

void FolderChooser::SetNextCancel() { NextAnswer().emplace(std::monostate()); }

}  // namespace fixora
