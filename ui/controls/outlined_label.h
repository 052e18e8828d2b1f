#pragma once

#include <QColor>
#include <QWidget>

namespace vimtally {

// One line of text drawn in three layers (shadow, outline, face) and nothing else, so what
// lies beneath shows around the letters. Its box is set from outside; the text does not
// resize it. It takes no mouse input.
class OutlinedLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(bool shadowVisible READ isShadowVisible WRITE setShadowVisible)
    Q_PROPERTY(int shadowDepth READ shadowDepth WRITE setShadowDepth NOTIFY shadowDepthChanged)

public:
    static constexpr int maxShadowDepth = 9;

    explicit OutlinedLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);
    QColor outlineColor() const { return outlineColor_; }
    void setOutlineColor(const QColor& color);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);

    bool isShadowVisible() const { return shadowVisible_; }
    void setShadowVisible(bool visible);
    int shadowDepth() const { return shadowDepth_; }
    // Refuses a depth outside 0..9 and keeps the old one.
    bool setShadowDepth(int depth);

    QSize sizeHint() const override;

signals:
    void shadowDepthChanged(int depth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor fontColor_ = Qt::black;
    QColor outlineColor_ = Qt::black;
    QColor shadowColor_ = Qt::black;
    bool shadowVisible_ = false;
    int shadowDepth_ = 2;
};

} // namespace vimtally
