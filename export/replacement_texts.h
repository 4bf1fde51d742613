#pragma once

#include <string>

// The descriptions of file errors of the import file's replacement, shared by the
// system-specific halves. The file-error line of the log carries them after
// "EInOutError/".
namespace fixora::replacement_texts {

// "Dysk pełny (...)", "Brak dostępu (...)" or the system's text for errno error.
std::string Describe(int error);

std::string CannotCreate(const std::string& path, int error);
std::string CannotWrite(const std::string& path, int error);
std::string CannotReplace(const std::string& path, int error);
std::string WriteProtected(const std::string& path, int error);
std::string CannotSetMode(const std::string& path, int error);
std::string CannotSync(const std::string& path, int error);
std::string CannotName(const std::string& path, int error);
// The same frames with the cause already in words: the Windows half's own descriptions of
// the system's errors that errno has no word for (file_error_texts_windows.h), or a path
// too long for Windows (PathTooLong, common/file_access.h).
std::string CannotCreate(const std::string& path, const std::string& cause);
std::string CannotWrite(const std::string& path, const std::string& cause);
std::string CannotReplace(const std::string& path, const std::string& cause);
std::string CannotSync(const std::string& path, const std::string& cause);
// The earlier file is held open by another program that does not share it.
std::string OpenInAnotherProgram(const std::string& path);
// The earlier file is read by another program that shares it (the search indexer, a sync
// client, a backup agent) where the volume cannot replace a file that is open.
std::string ReadByAnotherProgram(const std::string& path);
std::string TemporarySwapped(const std::string& path, const std::string& temporary);

}  // namespace fixora::replacement_texts
