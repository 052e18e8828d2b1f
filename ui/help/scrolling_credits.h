#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <vector>

class QPainter;

namespace vimtally {

// A box whose lines of text, each with its own style codes, scroll upwards without end. The
// reader may take over: the wheel (or Up and Down) scrolls the text by hand, and a click or Space
// pauses the scrolling and resumes it.
class ScrollingCredits : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool showBorder READ showBorder WRITE setShowBorder)
    Q_PROPERTY(bool animate READ animate WRITE setAnimate)
    Q_PROPERTY(int interval READ interval WRITE setInterval)

public:
    explicit ScrollingCredits(QWidget* parent = nullptr);

    // The lines as given, codes and all.
    QStringList credits() const { return credits_; }
    void setCredits(const QStringList& lines);
    void setCreditsFont(const QFont& font);

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);

    bool showBorder() const { return showBorder_; }
    void setShowBorder(bool show);

    bool animate() const { return animate_; }
    // Switching on always starts the text afresh from below the box, even while it scrolls.
    void setAnimate(bool on);

    int interval() const { return interval_; }
    // Milliseconds between two one-pixel steps; values below 1 are ignored.
    void setInterval(int milliseconds);

    // Distance from the top edge down to the first line's top while scrolling.
    int scrollOffset() const { return scrollOffset_; }
    // Height of one line in the text font, the unit of a pass's length.
    int textLineHeight() const { return textLineHeight_; }

    // Stopped by hand while animating, where the text stands.
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);

    // Moves the scrolling text up (positive) or down by pixels, wrapping round as a pass does.
    void scrollBy(int pixels);

    // One tick of the step timer.
    void step();

    QSize sizeHint() const override;

    // The height of "A" in a font at a point size, at 96 pixels per inch.
    static int pixelSizeForPoints(int points);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct LineLayout {
        QString text;
        QFont font;
        QColor color;
        QImage ink;       // the line's text, drawn once on a transparent image when first shown
        QPoint inkOrigin; // where the image goes relative to the line's left edge and top
        int width = 0;
        int height = 0;
    };

    void layOutLines();
    void ensureLinesLaidOut() const;
    static QImage drawInk(const QString& text, const QFont& font, const QColor& color,
                          qreal pixelRatio, QPoint* origin);
    void compose(QPainter& painter);

    QStringList credits_;
    QFont creditsFont_;
    QColor backgroundColor_ = Qt::white;
    QColor borderColor_ = Qt::black;
    bool showBorder_ = true;
    bool animate_ = false;
    bool paused_ = false;
    // Reached by Tab: the border shows the keyboard is here. A click shows nothing new.
    bool keyboardFocus_ = false;
    int wheelRemainder_ = 0; // eighths of a degree not yet scrolled
    int interval_ = 10;
    int scrollOffset_ = 0;
    int textLineHeight_ = 0;
    // Laying out and drawing the lines is the costly part; it waits until the box is first
    // painted or asked for its size, so a window that never shows its help starts fast.
    mutable std::vector<LineLayout> lines_;
    mutable bool linesStale_ = true;
    qreal linesPixelRatio_ = 1.0;
    QTimer stepTimer_;
};

} // namespace vimtally
