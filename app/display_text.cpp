#include "display_text.h"

#include <QStringDecoder>
#include <string>

#include "shown_text.h"
#include "windows_1250.h"

namespace fixora {

QString ShownQString(std::string_view text) {
    const std::string shown = ShownText(text);
    // A byte order mark inside a text is part of it, not a marker to skip.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(shown.data(), static_cast<qsizetype>(shown.size())));
}

QString DisplayText(std::string_view bytes) {
    if (!ReadsAsWindows1250(bytes)) return ShownQString(bytes);
    return ShownQString(Windows1250ToUtf8(bytes));
}

}  // namespace fixora
