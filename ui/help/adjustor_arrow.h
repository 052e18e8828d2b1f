#pragma once

#include <QWidget>

namespace vimtally {

// A flat button of the adjustor showing a small triangle. It acts when a mouse button pressed on
// it is released, wherever the pointer then is.
class AdjustorArrow : public QWidget {
    Q_OBJECT

public:
    enum class Direction { Up, Down };

    explicit AdjustorArrow(Direction direction, QWidget* parent = nullptr);

    Direction direction() const { return m_direction; }

    QSize sizeHint() const override;

    // Width of an arrow, and so of the column holding a pair of them, in a font.
    static int columnWidth(const QFontMetrics& metrics);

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
    Direction m_direction;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    bool m_hovered = false;
};

} // namespace vimtally
