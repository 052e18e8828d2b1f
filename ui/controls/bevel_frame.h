#pragma once

#include <QColor>
#include <QWidget>

namespace vimtally {

// A frame of a sunken bevel, a band in its colour and a second sunken bevel, drawn from the
// outside in. The inside is left unpainted and the frame takes no mouse input, so what lies
// within and beneath it shows and works.
class BevelFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int bandWidth READ bandWidth WRITE setBandWidth)

public:
    explicit BevelFrame(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor highlightShade() const { return highlightShade_; }
    QColor shadowShade() const { return shadowShade_; }

    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    int bandWidth() const { return bandWidth_; }
    void setBandWidth(int width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QColor highlightShade_;
    QColor shadowShade_;
    int bevelWidth_ = 6;
    int bandWidth_ = 6;
};

} // namespace vimtally
