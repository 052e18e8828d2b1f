#include "ui/pages/lazy_page.h"

namespace vimtally {

void LazyPage::ensureBuilt() {
    if (built_)
        return;
    built_ = true;
    build();
}

// Built before it becomes visible, so its new controls show with it.
void LazyPage::setVisible(bool visible) {
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}

} // namespace vimtally
