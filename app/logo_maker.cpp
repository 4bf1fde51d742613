// Draws the product logo shown in the main window and writes it as a PNG, and
// optionally as the Windows program icon:
//   fixora-logo-maker OUTPUT.png [OUTPUT.ico]
// Painted from shapes only, so no fonts and no window system are needed.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <vector>

namespace {

void AppendLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// An .ico file whose images are PNG data, as Windows reads them since Vista: a header,
// one directory entry per size, then the images.
QByteArray IconFile(const QImage& logo) {
    std::vector<QByteArray> images;
    const std::vector<int> sizes = {16, 32, 48, 64};
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(&buffer, "PNG");
        images.push_back(png);
    }
    QByteArray ico;
    AppendLittleEndian(ico, 0, 2);  // reserved
    AppendLittleEndian(ico, 1, 2);  // type: icon
    AppendLittleEndian(ico, static_cast<quint32>(sizes.size()), 2);
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        AppendLittleEndian(ico, static_cast<quint32>(sizes[i]), 1);  // width
        AppendLittleEndian(ico, static_cast<quint32>(sizes[i]), 1);  // height
        AppendLittleEndian(ico, 0, 1);                               // no palette
        AppendLittleEndian(ico, 0, 1);                               // reserved
        AppendLittleEndian(ico, 1, 2);                               // colour planes
        AppendLittleEndian(ico, 32, 2);                              // bits per pixel
        AppendLittleEndian(ico, static_cast<quint32>(images[i].size()), 4);
        AppendLittleEndian(ico, offset, 4);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images) ico.append(image);
    return ico;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fixora-logo-maker OUTPUT.png [OUTPUT.ico]\n");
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
    if (argc == 3) {
        QFile icon(QString::fromLocal8Bit(argv[2]));
        const QByteArray bytes = IconFile(logo);
        if (!icon.open(QIODevice::WriteOnly) || icon.write(bytes) != bytes.size() ||
            !icon.flush()) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
