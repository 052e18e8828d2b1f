#include "ui/controls/picture.h"

#include <QPainter>
#include <mutex>

// Resources compiled into a static library are only registered when something asks for them.
static void registerPictureResources() {
    static std::once_flag registered;
    std::call_once(registered, [] { Q_INIT_RESOURCE(pictures); });
}

namespace vimtally {

Picture::Picture(const QString& resourcePath, QWidget* parent) : QWidget(parent) {
    registerPictureResources();
    image_.load(resourcePath);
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
