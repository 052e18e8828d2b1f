#pragma once

#include <QWidget>

namespace vimtally {

// A page whose controls are made when it is first shown, or first asked for: a page nobody opens
// costs nothing at start-up. Until then the page keeps what the window tells it as plain values
// and hands them to its controls when it builds them; the week itself lives in the record.
class LazyPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    void ensureBuilt();
    bool isBuilt() const { return built_; }
    void setVisible(bool visible) override;

protected:
    // Makes the controls, in the order they stack, and gives them what the page kept.
    virtual void build() = 0;

private:
    bool built_ = false;
};

} // namespace vimtally
