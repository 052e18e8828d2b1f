#pragma once

#include <QAccessibleWidget>
#include <QMetaObject>

class QStackedWidget;

namespace vimtally {

// The stack of pages behind a tab bar lists only the page shown. A reader keeps the states it has
// read (libatspi does), and Qt announces a page coming forward only as "showing", never as
// "visible": a page first read while hidden then stayed invisible to the reader for good, and
// its tab read as an empty "layered pane". Listed only while shown, a page is first read when
// it is visible; as another page comes forward, the stack announces the one leaving and the one
// arriving as a child removed and a child added.
class PageStackAccessible : public QAccessibleWidget {
public:
    explicit PageStackAccessible(QStackedWidget* stack);
    ~PageStackAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Whether an object is the page stack of a tab widget, which this interface reads.
    static bool isTabPageStack(const QObject* object);

private:
    QStackedWidget* stack() const;

    QMetaObject::Connection pageChanges_;
};

// A page behind a tab bar, named by its tab, so that a reader names the page when the focus
// enters it from another page or from the tabs (Ctrl+Tab, a click on a tab). It reads as a layered
// pane, one layer of the tab widget: a reader names such a container alone, where it would read a
// panel's labels aloud with its name (on the Help page, the whole help text at every visit). The
// stack around the pages reads as a plain container, which a reader passes over in silence.
class TabPageAccessible : public QAccessibleWidget {
public:
    explicit TabPageAccessible(QWidget* page);

    QString text(QAccessible::Text t) const override;

    // Whether an object is a page of a tab widget, which this interface reads.
    static bool isTabPage(const QObject* object);
};

} // namespace vimtally
