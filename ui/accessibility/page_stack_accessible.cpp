/*
 * Shows assistive technology the pages of a tab widget one at a time. The stack's four child
 * queries all start from currentWidget(), so they agree on a single child at index 0, or on none
 * while the stack is empty. A connection made in the constructor announces a change of page and is
 * cut again in the destructor. The pages have an interface of their own, which falls back on the
 * tab's label when the page has no accessible name.
 */
#include "ui/accessibility/page_stack_accessible.h"

#include "ui/accessibility/widget_texts.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>

namespace vimtally {

namespace {

void announce(QWidget* page, QAccessible::Event change) {
    if (!page || !QAccessible::isActive())
        return;
    QAccessibleEvent event(page, change);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// A plain container: the page shown names itself (TabPageAccessible).
PageStackAccessible::PageStackAccessible(QStackedWidget* stack)
    : QAccessibleWidget(stack, QAccessible::Client) {
    // The page shown last, kept by the connection so that its leaving can be announced.
    QPointer<QWidget> shown = stack->currentWidget();
    pageChanges_ =
        QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack, shown]() mutable {
            // The old page has to be announced before shown is overwritten. If that page was
            // deleted meanwhile, the QPointer is null and announce does nothing.
            announce(shown, QAccessible::ObjectDestroyed);
            shown = stack->currentWidget();
            announce(shown, QAccessible::ObjectCreated);
        });
}

PageStackAccessible::~PageStackAccessible() {
    // The connection's context is the stack, not this interface, so left connected the lambda
    // would go on announcing after the interface is gone.
    QObject::disconnect(pageChanges_);
}

bool PageStackAccessible::isTabPageStack(const QObject* object) {
    const auto* stack = qobject_cast<const QStackedWidget*>(object);
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

QStackedWidget* PageStackAccessible::stack() const {
    return static_cast<QStackedWidget*>(widget());
}

int PageStackAccessible::childCount() const {
    return stack()->currentWidget() ? 1 : 0;
}

QAccessibleInterface* PageStackAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(stack()->currentWidget()) : nullptr;
}

int PageStackAccessible::indexOfChild(const QAccessibleInterface* child) const {
    QWidget* page = stack()->currentWidget();
    return page && child && child->object() == page ? 0 : -1;
}

QAccessibleInterface* PageStackAccessible::childAt(int x, int y) const {
    QWidget* page = stack()->currentWidget();
    if (!page || !page->rect().contains(page->mapFromGlobal(QPoint(x, y))))
        return nullptr;
    return QAccessible::queryAccessibleInterface(page);
}

TabPageAccessible::TabPageAccessible(QWidget* page)
    : QAccessibleWidget(page, QAccessible::LayeredPane) {}

bool TabPageAccessible::isTabPage(const QObject* object) {
    const auto* page = qobject_cast<const QWidget*>(object);
    return page && PageStackAccessible::isTabPageStack(page->parentWidget());
}

QString TabPageAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return tabLabelOf(widget());
    return QAccessibleWidget::text(t);
}

} // namespace vimtally
