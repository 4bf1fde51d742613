#include "source_row.h"

#include "str_to_int32.h"

namespace fixora {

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
