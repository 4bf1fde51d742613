#ifndef _WIN32

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <system_error>

#include "folder_chooser_system.h"

namespace fixora {
namespace {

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

}  // namespace

QString StartDirectory() { return QDir::homePath(); }
QString StartFolder() { return QDir::homePath(); }

// Qt shows a name that is not UTF-8 with replacement characters, so such a name is looked
// up among the real entries.
std::string FolderBytes(const QString& chosen) {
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
}

}  // namespace fixora

#endif
