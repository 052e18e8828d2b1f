#pragma once

class QTabWidget;

namespace vimtally {

// Ctrl+Tab and Ctrl+Shift+Tab turn to the next and the previous page (wrapping round) while the
// keyboard focus is anywhere inside the page control. As shortcuts they are taken before any
// control sees the key, so a sheet never reads them as its own Tab, which moves and marks.
void addPageCycleKeys(QTabWidget* pages);

} // namespace vimtally
