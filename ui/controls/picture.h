#pragma once

#include <QImage>
#include <QWidget>

namespace vimtally {

// An image scaled to fill the widget's box exactly; its proportions are not kept.
// The pictures built into the program are ":/pictures/backbend.pixels" and
// ":/pictures/leap.pixels": raw pixels (pictures/pixels_from_png.cpp), read without decoding.
class Picture : public QWidget {
    Q_OBJECT

public:
    explicit Picture(const QString& resourcePath, QWidget* parent = nullptr);

    bool isNull() const { return image_.isNull(); }
    QSize imageSize() const { return image_.size(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace vimtally
