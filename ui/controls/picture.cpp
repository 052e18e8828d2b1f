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
    m_image.load(resourcePath);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_image.isNull());
}

QSize Picture::sizeHint() const {
    return m_image.isNull() ? QSize(100, 100) : m_image.size();
}

void Picture::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}

} // namespace vimtally
