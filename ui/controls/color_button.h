#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

class QShortcut;

namespace vimtally {

// A push button that draws its own face, bevel and caption from the colours it is given.
// Any mouse button held on it shows it pressed; only the left button clicks. It is a
// keyboard stop, but a mouse press leaves the keyboard focus where it was. Checked, it is drawn
// pressed in. Its "&" accelerator
// clicks it from anywhere in its window while it is enabled, even when its page is hidden.
class ColorButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QColor faceColor READ faceColor WRITE setFaceColor NOTIFY faceColorChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(int bevelSize READ bevelSize WRITE setBevelSize)

public:
    explicit ColorButton(QWidget* parent = nullptr);
    ~ColorButton() override;

    QColor faceColor() const { return faceColor_; }
    void setFaceColor(const QColor& color);
    QColor lightShade() const { return lightShade_; }
    QColor darkShade() const { return darkShade_; }

    QColor textColor() const;
    void setTextColor(const QColor& color);

    int bevelSize() const { return bevelSize_; }
    void setBevelSize(int size);

    // Hides QAbstractButton::setText so the window-wide accelerator follows the caption.
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void faceColorChanged(const QColor& color);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncHiddenShortcut();
    void activateFromHiddenShortcut();
    // Where the wrapped caption goes, centred in height; empty when there is none to draw.
    QRect captionRect() const;
    void drawCaption(QPainter& painter, const QRect& box, const QColor& color) const;

    QColor faceColor_;
    QColor lightShade_;
    QColor darkShade_;
    int bevelSize_ = 4;
    Qt::MouseButtons otherButtonsHeld_;
    bool leftHeld_ = false;
    bool enterHeld_ = false;
    // Qt only matches a widget's own shortcut while the widget is visible; this one, owned by
    // the window, stands in for it while the button's page is hidden.
    QPointer<QShortcut> hiddenShortcut_;
    mutable QSize cachedSizeHint_;
    mutable QString cachedSizeHintText_;
};

} // namespace vimtally
