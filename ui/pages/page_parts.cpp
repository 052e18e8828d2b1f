/*
 * Makes the shapes and captions that pages share, setting name, place and colours in one go. The
 * page is the Qt parent, so it deletes what is made here, and callers hold the returned pointers
 * without owning them.
 */
#include "ui/pages/page_parts.h"

#include "ui/controls/outlined_label.h"
#include "ui/controls/rect_shape.h"
#include "ui/pages/design.h"

namespace vimtally {

RectShape* pageBackground(QWidget* page, const char* name, const QColor& colour) {
    auto* shape = new RectShape(page);
    shape->setObjectName(QLatin1String(name));
    // No box is set here, unlike in filledBox: the size is left to follow the page.
    shape->setFillsParent(true);
    shape->setFillColor(colour);
    return shape;
}

RectShape* filledBox(QWidget* page, const char* name, QRect box, const QColor& colour) {
    auto* shape = new RectShape(page);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(box);
    shape->setFillColor(colour);
    return shape;
}

OutlinedLabel* outlinedLabel(QWidget* page, const char* name, const QString& text, QRect box,
                             const QFont& font, const QColor& colour, int shadowDepth) {
    auto* label = new OutlinedLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(box);
    label->setFont(font);
    label->setText(text);
    label->setFontColor(colour);
    // Outline and shadow share one fixed colour, so callers choose only the text's colour and the
    // shadow's depth.
    label->setOutlineColor(design::black);
    label->setShadowColor(design::black);
    label->setShadowVisible(true);
    label->setShadowDepth(shadowDepth);
    return label;
}

} // namespace vimtally
