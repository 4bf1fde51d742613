#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace fixora {

// Every failure the operator may see is one of these; the window's error
// report shows what() as it is.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text that should have been a number or a date: "12a" nie jest poprawną liczbą całkowitą.
class ConversionError : public Error {
  public:
    using Error::Error;
};

// The same refusal, told where the value lies in DRUV's data, so that one bad value among
// thousands of records can be found: "… (naprawa 57, kolumna iEndDate)". Built only once
// a conversion has failed.
inline ConversionError InRecord(const ConversionError& refused, std::string_view record,
                                std::string_view column) {
    std::string message = refused.what();
    message.append(" (").append(record).append(", kolumna ").append(column).append(")");
    return ConversionError(message);
}

// config.ini is missing where it must be, cannot be read, or holds a value that cannot be used.
class ConfigError : public Error {
  public:
    using Error::Error;
};

// The database library or server refused something; the text carries its message.
class DatabaseError : public Error {
  public:
    using Error::Error;
};

// Creating, writing, closing or renaming the import file failed.
class FileError : public Error {
  public:
    using Error::Error;
};

// The operator asked to stop the running action (closing the window during it). Not a
// failure: no error report shows it; the window ends the action and closes.
class ActionStopped : public std::exception {
  public:
    const char* what() const noexcept override { return "Przerwano na prośbę operatora."; }
};

// An entry fetched at a position the list does not hold: nothing chosen in step 2. The
// list's own words, then what to do.
class ListIndexError : public Error {
  public:
    ListIndexError()
        : Error(
              "Out of bounds.\nNie wybrano bazy danych w kroku 2: wybierz wpis z listy "
              "(wpisany tekst musi być dokładnie jednym z wpisów) i spróbuj ponownie.") {}
};

}  // namespace fixora
