#pragma once

#include <QLineEdit>

namespace vimtally {

// The line editor that sits on a sheet's cell while it is edited. The keys that move between
// cells, Escape and Tab are handed to the sheet, which closes it; accelerators (Alt) go on to
// the window untouched; every other key edits.
class InPlaceEditor : public QLineEdit {
    Q_OBJECT

public:
    explicit InPlaceEditor(QWidget* parent = nullptr);

signals:
    void keyHandedOver(int key, Qt::KeyboardModifiers modifiers);

protected:
    // Refused, so that Tab and Shift+Tab reach keyPressEvent and the sheet passes the focus on.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vimtally
