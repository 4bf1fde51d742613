#include "display_text.h"

#include <QStringDecoder>
#include <array>
#include <string>

#include "utf8.h"

namespace fixora {
namespace {

// Bytes 0x80 to 0xFF of Windows-1250, eight a row; the five it leaves undefined show as U+FFFD.
// clang-format off
constexpr std::array<char16_t, 128> kWindows1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

QString FromWindows1250(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte < 0x80 ? QChar(byte) : QChar(kWindows1250[byte - 0x80]));
    }
    return text;
}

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
    return FromWindows1250(bytes);
}

}  // namespace fixora
