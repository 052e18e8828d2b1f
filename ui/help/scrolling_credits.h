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

// A box whose lines of text, each with its own style codes, scroll upwards without end.
class ScrollingCredits : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(bool showBorder READ showBorder WRITE setShowBorder NOTIFY showBorderChanged)
    Q_PROPERTY(bool animate READ animate WRITE setAnimate NOTIFY animateChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    explicit ScrollingCredits(QWidget* parent = nullptr);

    QStringList credits() const { return m_credits; }
    void setCredits(const QStringList& lines);

    QFont creditsFont() const { return m_creditsFont; }
    void setCreditsFont(const QFont& font);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);

    bool animate() const { return m_animate; }
    // Switching on always starts the text afresh from below the box, even while it scrolls.
    void setAnimate(bool on);

    int interval() const { return m_interval; }
    // Milliseconds between two one-pixel steps; values below 1 are ignored.
    void setInterval(int milliseconds);

    // Distance from the top edge down to the first line's top while scrolling.
    int scrollOffset() const { return m_scrollOffset; }
    // Height of one line in the text font, the unit of a pass's length.
    int textLineHeight() const { return m_textLineHeight; }

    // One tick of the step timer.
    void step();

    QSize sizeHint() const override;

    // The height of "A" in a font at a point size, at 96 pixels per inch.
    static int pixelSizeForPoints(int points);

signals:
    void backgroundColorChanged(const QColor& color);
    void borderColorChanged(const QColor& color);
    void showBorderChanged(bool show);
    void animateChanged(bool animate);
    void intervalChanged(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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

    QStringList m_credits;
    QFont m_creditsFont;
    QColor m_backgroundColor = Qt::white;
    QColor m_borderColor = Qt::black;
    bool m_showBorder = true;
    bool m_animate = false;
    int m_interval = 10;
    int m_scrollOffset = 0;
    int m_textLineHeight = 0;
    // Laying out and drawing the lines is the costly part; it waits until the box is first
    // painted or asked for its size, so a window that never shows its help starts fast.
    mutable std::vector<LineLayout> m_lines;
    mutable bool m_linesStale = true;
    qreal m_linesPixelRatio = 1.0;
    QTimer m_stepTimer;
};

} // namespace vimtally
