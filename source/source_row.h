#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace fixora {

// The current row of a query. Values are views into the database library's
// buffers: valid until the query moves to the next row.
// A server that answers one of the program's queries with another number of columns than
// its select list has is not the DRUV database it should be (or no MySQL server at all):
// fails with the query named.
void CheckResultWidth(std::string_view sql, int asked, int got);

class SourceRow {
  public:
    // Column i of the select list, counted from 0, as text: integers in decimal,
    // SQL NULL as the empty text, strings as stored.
    std::string_view text(int i) const { return values_[static_cast<std::size_t>(i)]; }

    // Column i as a signed 32-bit integer. NULL in an integer column gives 0; a text
    // that is not an integer throws ConversionError.
    std::int32_t integer(int i) const;

    int columnCount() const { return static_cast<int>(values_.size()); }

    // Filled by the cursors.
    void resize(int columns, std::vector<bool> integer_columns);
    void set(int i, std::string_view value) { values_[static_cast<std::size_t>(i)] = value; }

  private:
    std::vector<std::string_view> values_;
    std::vector<bool> integer_columns_;
};

}  // namespace fixora
