#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace vimtally {

// A part of one of our widgets that is no widget of its own (a sheet's cell, a status panel):
// it has no object and no children, lives in its widget's window and has the widget's interface
// as parent. Each kind says when it is valid, what it reads and where it lies.
class WidgetPartAccessible : public QAccessibleInterface {
public:
    explicit WidgetPartAccessible(QWidget* widget) : widget_(widget) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Null once the widget is gone.
    QWidget* widget() const { return widget_; }
    // A rectangle in the coordinates of a widget, on the screen; empty stays empty.
    static QRect onScreen(const QWidget* in, const QRect& local);

private:
    QPointer<QWidget> widget_;
};

// What a table query outside the table is answered with: the platform bridge uses the cell it
// gets for a row and column as a cell without a check (AT-SPI's IsSelected, GetRowExtentAt), so
// a reader's query out of range is given a cell that is no cell of the table: it lies nowhere,
// spans no row or column, heads nothing and is never selected.
class NoCellAccessible : public WidgetPartAccessible, public QAccessibleTableCellInterface {
public:
    explicit NoCellAccessible(QWidget* table) : WidgetPartAccessible(table) {}

    bool isValid() const override { return widget() != nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override { return parent(); }
};

// The parts of one widget's interface, by key: each is made when first asked for, so a widget
// nobody reads costs nothing, and then kept, so a part stays the same interface. They are deleted
// with the widget's interface, or when the parts change (clear()).
template <typename Key> class AccessibleParts {
public:
    AccessibleParts() = default;
    AccessibleParts(const AccessibleParts&) = delete;
    AccessibleParts& operator=(const AccessibleParts&) = delete;
    ~AccessibleParts() { clear(); }

    template <typename Make> QAccessibleInterface* part(const Key& key, Make make) {
        if (const QAccessible::Id id = ids_.value(key))
            return QAccessible::accessibleInterface(id);
        QAccessibleInterface* made = make();
        ids_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    void clear() {
        for (QAccessible::Id id : std::as_const(ids_))
            QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

private:
    QHash<Key, QAccessible::Id> ids_;
};

} // namespace vimtally
