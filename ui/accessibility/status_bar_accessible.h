#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace vimtally {

class StatusBar;

// The status bar: its panels come first, each a static text showing the panel's text (the date,
// the time), then the widgets it carries, which speak for themselves.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(StatusBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    ~StatusBarAccessible() override;
    StatusBar* bar() const;

    // Made when first asked for; deleted with the bar's interface.
    mutable QHash<int, QAccessible::Id> panelIds_;
};

// One panel of a status bar; it has no widget of its own.
class StatusPanelAccessible : public QAccessibleInterface {
public:
    StatusPanelAccessible(StatusBar* bar, int index);

    int index() const { return index_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    QPointer<StatusBar> bar_;
    int index_;
};

} // namespace vimtally
