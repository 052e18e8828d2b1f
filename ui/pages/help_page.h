#pragma once

#include <QWidget>

namespace vimtally {

class Adjustor;
class RectShape;
class ScrollingCredits;

// The Help page: the scrolling usage text and the adjustor that sets its speed (the interval
// between one-pixel steps: higher is slower).
class HelpPage : public QWidget {
    Q_OBJECT

public:
    explicit HelpPage(QWidget* parent = nullptr);

    // Starts the text afresh from below its box, also when it is already scrolling.
    void restartHelpText();
    void applyStartupColours();

private:
    RectShape* background_;
    RectShape* speedPanelShadow_;
    RectShape* speedPanel_;
    ScrollingCredits* helpScroller_;
    Adjustor* speedAdjustor_;
};

} // namespace vimtally
