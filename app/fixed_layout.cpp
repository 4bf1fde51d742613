#include "fixed_layout.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace fixora {
namespace {

bool Fits(const QFont& font, const QStringList& lines, const QSize& box) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest <= box.width() && metrics.lineSpacing() * lines.size() <= box.height();
}

}  // namespace

QWidget* ClientArea(QGroupBox* box) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(box);
    layout->addWidget(client);
    return client;
}

void FitTextInto(QLabel* label) {
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QFont font = label->font();
    constexpr qreal kSmallest = 6;
    while (!Fits(font, lines, label->size())) {
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() <= kSmallest) break;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else {
            if (font.pixelSize() <= kSmallest) break;
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    label->setFont(font);
}

}  // namespace fixora
