#pragma once

#include <QWidget>

class QListView;
class QMenu;

namespace vimtally {

class LineEditor;
class OutlinedLabel;
class RectShape;

// The Configure page: the three item lists, the weekly totals list and the running total.
struct ConfigurePage {
    explicit ConfigurePage(QWidget* page);

    RectShape* sh4;
    RectShape* Shape5;
    RectShape* Shape6;
    OutlinedLabel* runcap;
    OutlinedLabel* title2;
    OutlinedLabel* title3;
    LineEditor* Memhealth;
    LineEditor* Memindulge;
    LineEditor* Memexercise;
    LineEditor* cfigmemo; // hidden: the running total file's lines
    QListView* keeper;
    QMenu* pop;
    QAction* WeeklyListClear1;
};

} // namespace vimtally
