#pragma once

#include <QLabel>

namespace vimtally {

// A label on a transparent background that keeps the size of its text and reports a
// left double-click.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that the label is resized to the new text.
    void setText(const QString& text);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace vimtally
