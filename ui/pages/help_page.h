#pragma once

#include <QWidget>

namespace vimtally {

class Adjustor;
class RectShape;
class ScrollingCredits;

// The Help page: the scrolling usage text and its speed adjustor.
struct HelpPage {
    explicit HelpPage(QWidget* page);

    RectShape* sh5;
    RectShape* Shape4;
    RectShape* spdshape;
    ScrollingCredits* helper;
    Adjustor* twist;
};

} // namespace vimtally
