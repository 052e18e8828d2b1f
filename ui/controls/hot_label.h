#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace vimtally {

// A label showing an address, which it opens with the system's handler when clicked.
class HotLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QFont highlightFont READ highlightFont WRITE setHighlightFont)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)

public:
    explicit HotLabel(QWidget* parent = nullptr);

    QString url() const { return url_; }
    // While validating, an address with an unknown protocol is refused: failed() is emitted and
    // the old address stays.
    void setUrl(const QString& url);

    QFont highlightFont() const { return highlightFont_; }
    void setHighlightFont(const QFont& font);

    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& color);

    // Switched off while the window is built; switching it on tests the address held.
    void setValidating(bool validating);

    // True for a web, secure web, mail, file or FTP address, in any letter case.
    static bool hasKnownProtocol(const QString& url);

    // What a click does: opens the address, then reports clicked(), or failed() when the system
    // cannot open it. Nothing while disabled.
    void open();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void failed(const QString& message);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont shownFont() const;
    void fitToText();
    void reportUnknownProtocol(const QString& url);

    QString url_;
    QFont highlightFont_;
    QColor highlightColor_{128, 0, 0};
    bool validating_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace vimtally
