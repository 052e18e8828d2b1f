#pragma once

#include <QWidget>

class QPainter;

namespace vimtally {

// A flat button of the adjustor showing a small triangle. It acts when a mouse button pressed on
// it is released, wherever the pointer then is.
class AdjustorArrow : public QWidget {
    Q_OBJECT

public:
    enum class Direction { Up, Down };

    explicit AdjustorArrow(Direction direction, QWidget* parent = nullptr);

    Direction direction() const { return direction_; }
    // What releasing a mouse button pressed on it does: activated(), if it is enabled.
    void click();

    QSize sizeHint() const override;

    // The arrows stand for the glyphs of a 6-point symbol font, whose letters are an em square:
    // 8 px at 96 px per inch. A pair's column is one such letter wide plus 2 px, whatever the
    // window's font, so the number box between the pairs keeps the rest of the width.
    static constexpr int symbolLetterWidth = 8;
    static constexpr int columnWidth = symbolLetterWidth + 2;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawButton(QPainter& painter) const;

    Direction direction_;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    bool hovered_ = false;
};

} // namespace vimtally
