#pragma once

#include <QColor>
#include <QWidget>

namespace vimtally {

// A filled rectangle with a one-pixel outline along the edges of its box. It may be told to
// keep filling its parent, as the page backgrounds do. It takes mouse input, so a tooltip
// set on it shows.
class RectShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor)
    Q_PROPERTY(bool fillsParent READ fillsParent WRITE setFillsParent)

public:
    explicit RectShape(QWidget* parent = nullptr);

    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    QColor outlineColor() const { return outlineColor_; }
    void setOutlineColor(const QColor& color);

    bool fillsParent() const { return fillsParent_; }
    void setFillsParent(bool fills);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watchParent();
    void followParent();

    QColor fillColor_ = Qt::white;
    QColor outlineColor_ = Qt::black;
    bool fillsParent_ = false;
    QWidget* watchedParent_ = nullptr;
};

} // namespace vimtally
