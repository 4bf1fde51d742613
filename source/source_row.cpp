#include "source_row.h"

#include <string>

#include "errors.h"
#include "str_to_int32.h"

namespace fixora {

void CheckResultWidth(std::string_view sql, int asked, int got) {
    if (got == asked) return;
    // Either engine: the words fit a file as well as a server.
    throw DatabaseError("Zapytanie \"" + std::string(sql) + "\" zwróciło inną liczbę kolumn (" +
                        std::to_string(got) + ") niż w bazie DRUV.Serwis (" +
                        std::to_string(asked) +
                        "), więc wybrana baza nie jest bazą DRUV.Serwis albo zmieniono jej "
                        "tabele. Sprawdź, czy wpis wybrany w kroku 2 wskazuje bazę DRUV.Serwis");
}

std::int32_t SourceRow::integer(int i) const {
    const std::string_view value = text(i);
    if (value.empty() && integer_columns_[static_cast<std::size_t>(i)]) return 0;
    return StrToInt32(value);
}

void SourceRow::resize(int columns, std::vector<bool> integer_columns) {
    values_.assign(static_cast<std::size_t>(columns), std::string_view());
    integer_columns_ = std::move(integer_columns);
    integer_columns_.resize(static_cast<std::size_t>(columns), false);
}

}  // namespace fixora
