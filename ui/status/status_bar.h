#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QSizeGrip;

namespace vimtally {

// A status bar of sunken panels side by side that can also carry child widgets, which the
// owner places itself. The last panel runs on to the right end whatever its width says, and
// a sizing grip sits at the right end.
class StatusBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit StatusBar(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    void setPanelWidths(const QList<int>& widths);
    int panelCount() const { return int(widths_.size()); }

    // Setting the text a panel already shows changes nothing and repaints nothing. Panel i is
    // the bar's accessible child i, by which a new text is announced.
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;

    QRect panelRect(int index) const;

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The space above and below the panels.
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

signals:
    void colorChanged(const QColor& color);
    void borderWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSizeGrip();

    QList<int> widths_;
    QList<QString> texts_;
    QColor color_ = QColor(192, 192, 192);
    int borderWidth_ = 0;
    QSizeGrip* sizeGrip_ = nullptr;
};

} // namespace vimtally
