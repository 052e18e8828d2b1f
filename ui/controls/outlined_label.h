#pragma once

#include <QColor>
#include <QWidget>

namespace vimtally {

// One line of text drawn in three layers (shadow, outline, face) and nothing else, so what
// lies beneath shows around the letters. Its box is set from outside; the text does not
// resize it. It takes no mouse input.
class OutlinedLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor NOTIFY fontColorChanged)
    Q_PROPERTY(
        QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(
        bool shadowVisible READ isShadowVisible WRITE setShadowVisible NOTIFY shadowVisibleChanged)
    Q_PROPERTY(int shadowDepth READ shadowDepth WRITE setShadowDepth NOTIFY shadowDepthChanged)

public:
    static constexpr int maxShadowDepth = 9;

    explicit OutlinedLabel(QWidget* parent = nullptr);
    OutlinedLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor& color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);

    bool isShadowVisible() const { return m_shadowVisible; }
    void setShadowVisible(bool visible);
    int shadowDepth() const { return m_shadowDepth; }
    // Refuses a depth outside 0..9 and keeps the old one.
    bool setShadowDepth(int depth);

    QSize sizeHint() const override;

signals:
    void textChanged(const QString& text);
    void fontColorChanged(const QColor& color);
    void outlineColorChanged(const QColor& color);
    void shadowColorChanged(const QColor& color);
    void shadowVisibleChanged(bool visible);
    void shadowDepthChanged(int depth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_fontColor = Qt::black;
    QColor m_outlineColor = Qt::black;
    QColor m_shadowColor = Qt::black;
    bool m_shadowVisible = false;
    int m_shadowDepth = 2;
};

} // namespace vimtally
