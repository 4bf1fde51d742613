#include "display_text.h"

#include <QStringDecoder>
#include <string>

#include "utf8.h"
#include "windows_1250.h"

namespace fixora {
namespace {

// C1 controls (terminal escapes such as CSI) and the separators a text view breaks lines at.
bool IsControl(const unsigned char* sequence, std::size_t length) {
    if (length == 2) return sequence[0] == 0xC2 && sequence[1] < 0xA0;
    return length == 3 && sequence[0] == 0xE2 && sequence[1] == 0x80 &&
           (sequence[2] == 0xA8 || sequence[2] == 0xA9);
}

void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

}  // namespace

QString LogText(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::string shown;
    shown.reserve(n);
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != 0x7F) {
                shown += static_cast<char>(c);
            } else {
                AppendHex(shown, c);
            }
            ++i;
            continue;
        }
        const Utf8Sequence sequence = readUtf8(s + i, n - i);
        if (!sequence.valid) {
            AppendHex(shown, c);
            ++i;
        } else if (IsControl(s + i, sequence.length)) {
            for (std::size_t k = 0; k < sequence.length; ++k) AppendHex(shown, s[i + k]);
            i += sequence.length;
        } else {
            shown.append(bytes.data() + i, sequence.length);
            i += sequence.length;
        }
    }
    return QString::fromStdString(shown);
}

QString DisplayText(std::string_view bytes) {
    // A byte order mark inside an entry is part of it, not a marker to skip.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return QString::fromStdString(Windows1250ToUtf8(bytes));
}

}  // namespace fixora
