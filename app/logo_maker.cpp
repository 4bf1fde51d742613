// Draws the product logo shown in the main window and writes it as a PNG:
//   fixora-logo-maker OUTPUT.png
// Painted from shapes only, so no fonts and no window system are needed.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fixora-logo-maker OUTPUT.png\n");
        return 2;
    }
    QImage logo(64, 64, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);

        QLinearGradient sky(0, 0, 64, 64);
        sky.setColorAt(0, QColor(0x0b, 0x53, 0x94));
        sky.setColorAt(1, QColor(0x1a, 0xa3, 0x9a));
        painter.setBrush(sky);
        painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

        // The "F" of the product's name, in three strokes.
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(15, 13, 9, 38), 2, 2);
        painter.drawRoundedRect(QRectF(15, 13, 30, 8), 2, 2);
        painter.drawRoundedRect(QRectF(15, 29, 23, 7), 2, 2);

        // An arrow leaving the square: the data going out.
        painter.setBrush(QColor(0xf5, 0xa6, 0x23));
        painter.drawRoundedRect(QRectF(30, 43, 15, 6), 1.5, 1.5);
        painter.drawPolygon(QPolygonF({QPointF(43, 37), QPointF(55, 46), QPointF(43, 55)}));
    }
    if (!logo.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
