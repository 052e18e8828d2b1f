/*
 * Reads a raw-pixel resource once, at construction, into an image that the paint handler then
 * stretches over the widget's box. A resource that fails a check leaves the image null; the widget
 * then paints nothing and suggests 100 x 100 as its size.
 */
#include "ui/controls/picture.h"

#include <QPainter>
#include <QResource>
#include <QtEndian>
#include <cstring>
#include <mutex>

// Resources compiled into a static library are only registered when something asks for them.
static void registerPictureResources() {
    // Registered once, however many pictures are made. The function stands outside the namespace
    // because Q_INIT_RESOURCE does not work inside one.
    static std::once_flag registered;
    std::call_once(registered, [] { Q_INIT_RESOURCE(pictures); });
}

namespace vimtally {

namespace {

// The width and height, then the pixels as 32-bit 0xffRRGGBB; anything else gives no image.
QImage readPixels(const QString& resourcePath) {
    const QResource resource(resourcePath);
    // The size is checked before the two header numbers are read, as they take up the first 8
    // bytes.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < 8)
        return {};
    const uchar* data = resource.data();
    const quint32 width = qFromLittleEndian<quint32>(data);
    const quint32 height = qFromLittleEndian<quint32>(data + 4);
    // The size must match exactly, since the row copies below rely on it: 273 x 129 needs 8 + 273
    // * 129 * 4 = 140876 bytes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
        static_cast<quint64>(resource.size()) != 8 + quint64{width} * height * 4)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    const std::size_t rowBytes = std::size_t{width} * 4;
    for (quint32 y = 0; y < height; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), data + 8 + y * rowBytes, rowBytes);
    // The stored pixels are little-endian, so only a big-endian machine has to swap them.
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (quint32 y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(static_cast<int>(y)));
            for (quint32 x = 0; x < width; ++x)
                row[x] = qFromLittleEndian(row[x]);
        }
    }
    return image;
}

} // namespace

Picture::Picture(const QString& resourcePath, QWidget* parent) : QWidget(parent) {
    // Must come before the read, or a built-in picture would not be found.
    registerPictureResources();
    image_ = readPixels(resourcePath);
    // Qt may skip clearing the background only when there is an image to cover it.
    setAttribute(Qt::WA_OpaquePaintEvent, !image_.isNull());
}

QSize Picture::sizeHint() const {
    return image_.isNull() ? QSize(100, 100) : image_.size();
}

void Picture::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
}

} // namespace vimtally
