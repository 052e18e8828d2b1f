/*
 * Chooses the accessibility interface for an object by trying casts in a fixed order, and installs
 * that choice with Qt. Qt calls the chooser when an object's interface is first asked for, then
 * keeps and owns what it returned, so the objects made here need no delete. The same setup routes
 * announcements to the notification code and starts following the focus of the adjustors' number
 * boxes.
 */
#include "ui/accessibility/accessible_factory.h"

#include "ui/accessibility/adjustor_accessible.h"
#include "ui/accessibility/announcement.h"
#include "ui/accessibility/chart_accessible.h"
#include "ui/accessibility/color_button_accessible.h"
#include "ui/accessibility/help_text_accessible.h"
#include "ui/accessibility/hot_label_accessible.h"
#include "ui/accessibility/line_edit_accessible.h"
#include "ui/accessibility/line_editor_accessible.h"
#include "ui/accessibility/list_view_accessible.h"
#include "ui/accessibility/outlined_label_accessible.h"
#include "ui/accessibility/page_stack_accessible.h"
#include "ui/accessibility/sheet_accessible.h"
#include "ui/accessibility/sheet_editor_accessible.h"
#include "ui/accessibility/status_bar_accessible.h"
#include "ui/announcer.h"
#include "ui/chart/weekly_totals_chart.h"
#include "ui/controls/color_button.h"
#include "ui/controls/hot_label.h"
#include "ui/controls/outlined_label.h"
#include "ui/help/adjustor.h"
#include "ui/help/adjustor_arrow.h"
#include "ui/help/scrolling_credits.h"
#include "ui/line_editor/line_editor.h"
#include "ui/sheet/in_place_editor.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/status_bar.h"

#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>

namespace vimtally {

// Qt offers each class name of the object in turn, the most derived first, to the factory
// installed last first; the casts below answer at the first, subclasses included. Of Qt's own
// widgets only the page stack of a tab widget, the list view and the one-line box are read here.
QAccessibleInterface* accessibleInterfaceFor(const QString&, QObject* object) {
    if (auto* sheet = qobject_cast<SheetWidget*>(object))
        return new SheetAccessible(sheet);
    if (auto* editor = qobject_cast<InPlaceEditor*>(object))
        return new SheetEditorAccessible(editor);
    if (auto* button = qobject_cast<ColorButton*>(object))
        return new ColorButtonAccessible(button);
    if (auto* label = qobject_cast<OutlinedLabel*>(object))
        return new OutlinedLabelAccessible(label);
    if (auto* link = qobject_cast<HotLabel*>(object))
        return new HotLabelAccessible(link);
    if (auto* adjustor = qobject_cast<Adjustor*>(object))
        return new AdjustorAccessible(adjustor);
    if (auto* arrow = qobject_cast<AdjustorArrow*>(object))
        return new AdjustorArrowAccessible(arrow);
    if (auto* bar = qobject_cast<StatusBar*>(object))
        return new StatusBarAccessible(bar);
    if (auto* help = qobject_cast<ScrollingCredits*>(object))
        return new HelpTextAccessible(help);
    if (auto* editor = qobject_cast<LineEditor*>(object))
        return new LineEditorAccessible(editor);
    if (auto* chart = qobject_cast<WeeklyTotalsChart*>(object))
        return new ChartAccessible(chart);
    // The plain Qt classes come after our own: a cast also succeeds for subclasses, so an earlier
    // test for QLineEdit or QListView would catch any class of ours derived from them.
    if (auto* box = qobject_cast<QLineEdit*>(object))
        return new LineEditAccessible(box);
    if (auto* list = qobject_cast<QListView*>(object))
        return new ListViewAccessible(list);
    // static_cast checks nothing, so the two casts from here on rest on their tests saying yes
    // only to a QStackedWidget and a QWidget.
    if (PageStackAccessible::isTabPageStack(object))
        return new PageStackAccessible(static_cast<QStackedWidget*>(object));
    if (TabPageAccessible::isTabPage(object))
        return new TabPageAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Qt keeps an interface once made, so a widget asked about before this call would keep the one it
// got then. The application must already exist, as followAdjustorFocus() connects nothing without
// it.
void installAccessibleInterfaces() {
    QAccessible::installFactory(&accessibleInterfaceFor);
    setAnnouncer(&announceAsNotification);
    followAdjustorFocus();
}

} // namespace vimtally
