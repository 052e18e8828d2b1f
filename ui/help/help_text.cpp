#include "ui/help/help_text.h"

#include <iterator>

namespace vimtally {
namespace {

// Each of these is followed by an empty line, except that the third is followed by two and the
// last by none; that places them on lines 19, 21, 23, 26, 28, ... 92.
const char* const usageLines[] = {
    "A car gives its owner confidence when competent people have",
    "worked on it and it runs on top-quality fuel and oils, and its",
    "owner is pleased with it.",
    "In the same way people try to keep the other things they own,",
    "from their homes downward, in the best condition they can.",
    "Vimtally tries to persuade you to be just as pleased with your",
    "own body, by keeping a score of the good things and the",
    "not-so-good things that you do to yourself.",
    "Honesty is the best policy when you use it; if you are not",
    "honest with it, there is no point in keeping a score at all.",
    "The program runs from Monday to Sunday each week, and you should",
    "begin on a Monday. There are three scoring grids, Healthy Food,",
    "Indulgences and Exercises, and you make your choices the same",
    "way in each. To make a choice, click the maroon button at the",
    "bottom of the grid, then click the cell where the day meets",
    "the item you chose; this puts a \"Y\", for yes, into that cell.",
    "The maroon button must be clicked before every choice.",
    "At the end of the week, after the Sunday choices, click the",
    "Calculate button on the Main page to total the score.",
    "A week above zero is added to the list on the Configure page,",
    "once, however often you calculate it; aim to raise it every week.",
    "Check that the score has been added to the list, then click the",
    "Delete button on the Main page to clear the grids for Monday.",
    "The Calculate and Delete buttons are normally enabled on Sunday",
    "only; double-clicking the day name at the left of the status",
    "bar enables them on any other day.",
    "On the Configure page you can add items to each list or delete",
    "them. New items go at the bottom of a list and are taken in,",
    "sorted at the next start, each item keeping its marks.",
    "A score added to the weekly totals list in error is removed",
    "by selecting it and pressing the Delete key.",
    "Right-click the list to empty it; Ctrl+Z there takes either back.",
    "The running total adds up the weekly totals as they come in;",
    "you might reward yourself when it reaches a target score.",
    "Each day, the first close keeps your files as they were in",
    "the vimtally-backups folder beside them, for 30 days.",
    "We hope that Vimtally works well for you.",
};

const char* const noticeLines[] = {
    "Written by the Vimtally developers", "Copyright (c) 2026 the Vimtally developers",
    "Free to use, copy and share",        "Keep a weekly score of healthy food,",
    "indulgences and exercises",          "Made with care for your good health",
};

} // namespace

QStringList helpLines() {
    // The codes at the head of the title style that whole line; the lines after it carry none.
    QStringList lines{QStringLiteral("&i&c107,0,0;&s28;Vimtally"),
                      QString(),
                      QStringLiteral("Version"),
                      QString(),
                      QStringLiteral("1.0"),
                      QString()};
    for (const char* notice : noticeLines)
        lines << QString::fromUtf8(notice) << QString();
    // The notice's last empty line is line 18.
    const int usageCount = int(std::size(usageLines));
    for (int i = 0; i < usageCount; ++i) {
        lines << QString::fromUtf8(usageLines[i]);
        if (i == 2)
            lines << QString() << QString();
        else if (i + 1 < usageCount)
            lines << QString();
    }
    // The sum is 6 title lines, 12 notice lines, 37 usage lines and 37 empty ones between them,
    // which makes 92.
    return lines;
}

} // namespace vimtally
