// Build tool: turns a PNG into the raw pixels the program shows, so that start-up decodes no
// picture: pixels_from_png IN.png OUT.pixels. The file is the width and the height (32 bits
// each, little-endian), then every pixel as 32-bit 0xffRRGGBB, row by row.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixels_from_png IN.png OUT.pixels\n");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "pixels_from_png: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pixels_from_png: cannot write %s\n", argv[2]);
        return 1;
    }
    const auto write32 = [&out](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        out.write(reinterpret_cast<const char*>(&little), sizeof little);
    };
    write32(static_cast<quint32>(image.width()));
    write32(static_cast<quint32>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            write32(row[x]);
    }
    return out.flush() ? 0 : 1;
}
