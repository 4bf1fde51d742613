#pragma once

#include <string>

// What a Windows error of the import file's replacement means for the operator, as the
// frames of replacement_texts.h carry it ("Nie można utworzyć pliku …: <cause>"). Errors
// for which errno has a word take the shared text of that errno; those it has none for
// (a network share gone, OneDrive refusing, Controlled Folder Access) get their own, with
// what to do. Windows only.
namespace fixora::file_error_texts {

// The cause for GetLastError()'s error (a DWORD).
std::string Cause(unsigned long error);

// The cause when creating a file beside path failed: as Cause, except for access
// denied in a folder that Controlled Folder Access protects.
std::string CreationCause(unsigned long error, const std::string& path);

}  // namespace fixora::file_error_texts
