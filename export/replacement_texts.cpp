#include "replacement_texts.h"

#include <cerrno>
#include <cstring>

namespace fixora::replacement_texts {
namespace {

// The system's text and its number, e.g. "Permission denied (13)".
std::string SystemText(int error) {
    return std::string(std::strerror(error)) + " (" + std::to_string(error) + ")";
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

std::string Describe(int error) {
    switch (error) {
        case ENOSPC:
            return "Dysk pełny (" + std::string(std::strerror(error)) + ")";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Brak dostępu (" + std::string(std::strerror(error)) + ")";
        default:
            return std::strerror(error);
    }
}

std::string CannotCreate(const std::string& path, int error) {
    return CannotCreate(path, Describe(error));
}

std::string CannotWrite(const std::string& path, int error) {
    return CannotWrite(path, Describe(error));
}

std::string CannotReplace(const std::string& path, int error) {
    return CannotReplace(path, Describe(error));
}

std::string CannotCreate(const std::string& path, const std::string& cause) {
    return "Nie można utworzyć pliku " + Quoted(path) + ": " + cause;
}

std::string CannotWrite(const std::string& path, const std::string& cause) {
    return "Nie można zapisać pliku " + Quoted(path) + ": " + cause;
}

std::string CannotReplace(const std::string& path, const std::string& cause) {
    return "Nie można zastąpić pliku " + Quoted(path) + ": " + cause;
}

std::string WriteProtected(const std::string& path, int error) {
    return "Nie można zastąpić pliku " + Quoted(path) +
           ", bo jest chroniony przed zapisem: " + SystemText(error);
}

std::string CannotSetMode(const std::string& path, int error) {
    return "Nie można nadać nowemu plikowi " + Quoted(path) +
           " praw dostępu poprzedniego: " + SystemText(error);
}

std::string CannotSync(const std::string& path, int error) {
    return CannotSync(path, SystemText(error));
}

std::string CannotSync(const std::string& path, const std::string& cause) {
    return "Nie można zapisać pliku " + Quoted(path) + " na dysku: " + cause;
}

std::string CannotName(const std::string& path, int error) {
    return "Nie można nadać nazwy nowemu plikowi obok " + Quoted(path) + ": " + SystemText(error);
}

std::string OpenInAnotherProgram(const std::string& path) {
    return "Nie można zastąpić pliku " + Quoted(path) +
           ": jest otwarty w innym programie. Zamknij go w tamtym programie i naciśnij \"Dalej\" "
           "ponownie";
}

std::string ReadByAnotherProgram(const std::string& path) {
    return "Nie można zastąpić pliku " + Quoted(path) +
           ": czyta go teraz inny program (na przykład wyszukiwanie systemu Windows, OneDrive "
           "albo kopia zapasowa). Poczekaj chwilę i naciśnij \"Dalej\" ponownie";
}

std::string TemporarySwapped(const std::string& path, const std::string& temporary) {
    return "Nie można zastąpić pliku " + Quoted(path) + ": plik tymczasowy " + Quoted(temporary) +
           " podmienił inny program (" + std::to_string(EEXIST) + ")";
}

}  // namespace fixora::replacement_texts
