#pragma once

#include "ui/pages/lazy_page.h"

namespace vimtally {

class Adjustor;
class RectShape;
class ScrollingCredits;

// The Help page: the scrolling usage text and the adjustor that sets its speed (the interval
// between one-pixel steps: higher is slower).
class HelpPage : public LazyPage {
    Q_OBJECT

public:
    explicit HelpPage(QWidget* parent = nullptr);

    // Starts the text afresh from below its box, also when it is already scrolling.
    void restartHelpText();
    void applyStartupColours();

protected:
    void build() override;

private:
    void styleForStartup();

    bool startupColours_ = false;
    RectShape* background_ = nullptr;
    RectShape* speedPanelShadow_ = nullptr;
    RectShape* speedPanel_ = nullptr;
    ScrollingCredits* helpScroller_ = nullptr;
    Adjustor* speedAdjustor_ = nullptr;
};

} // namespace vimtally
