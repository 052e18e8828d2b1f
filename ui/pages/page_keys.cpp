/*
 * Turns the pages of a tab widget from the keyboard. Both directions share one helper and differ
 * only in their keys and in a step of 1 or -1.
 */
#include "ui/pages/page_keys.h"

#include <QShortcut>
#include <QTabWidget>

namespace vimtally {

namespace {

void addPageKey(QTabWidget* pages, const QList<QKeySequence>& keys, int step) {
    auto* shortcut = new QShortcut(pages);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, pages, [pages, step] {
        const int count = pages->count();
        // Adding count keeps the left side of % from going negative: on page 0 of 3, step -1 gives
        // (0 - 1 + 3) % 3 = 2. The test also keeps an empty control from dividing by zero.
        if (count > 1)
            pages->setCurrentIndex((pages->currentIndex() + step + count) % count);
    });
}

} // namespace

void addPageCycleKeys(QTabWidget* pages) {
    addPageKey(pages, {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1);
    // Shift+Tab arrives as Backtab from a keyboard, as Tab with Shift from other sources.
    addPageKey(pages,
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
               -1);
}

} // namespace vimtally
