#pragma once

#include <QColor>
#include <QWidget>

namespace vimtally {

// A frame of a sunken bevel, a band in its colour and a second sunken bevel, drawn from the
// outside in. The inside is left unpainted and the frame takes no mouse input, so what lies
// within and beneath it shows and works.
class BevelFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth NOTIFY bevelWidthChanged)
    Q_PROPERTY(int bandWidth READ bandWidth WRITE setBandWidth NOTIFY bandWidthChanged)

public:
    explicit BevelFrame(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor highlightShade() const { return m_highlightShade; }
    QColor shadowShade() const { return m_shadowShade; }

    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    int bandWidth() const { return m_bandWidth; }
    void setBandWidth(int width);

    QSize sizeHint() const override;

signals:
    void colorChanged(const QColor& color);
    void bevelWidthChanged(int width);
    void bandWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QColor m_highlightShade;
    QColor m_shadowShade;
    int m_bevelWidth = 6;
    int m_bandWidth = 6;
};

} // namespace vimtally
