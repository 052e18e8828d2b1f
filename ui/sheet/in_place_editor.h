#pragma once

#include <QLineEdit>

namespace vimtally {

// The line editor that sits on a sheet's current cell. The keys that move between cells are
// handed to the sheet; accelerators (Alt) go on to the window untouched; every other key edits.
// Tab and Shift+Tab reach keyPressEvent because the sheet refuses to pass the focus on.
class InPlaceEditor : public QLineEdit {
    Q_OBJECT

public:
    explicit InPlaceEditor(QWidget* parent = nullptr);

signals:
    void keyHandedOver(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vimtally
