#include "ui/accessibility/announcement.h"

#include "ui/accessibility/widget_part_accessible.h"

#include <QVariant>

namespace vimtally {

namespace {

// The message last announced in a window. It lies over the window and stays valid while the
// window lives, so that a reader that reads it a moment later still finds it.
class AnnouncementAccessible : public WidgetPartAccessible {
public:
    explicit AnnouncementAccessible(QWidget* window) : WidgetPartAccessible(window) {}

    void setMessage(const QString& message) { message_ = message; }

    bool isValid() const override { return widget() != nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? message_ : QString();
    }
    QRect rect() const override {
        return widget() ? onScreen(widget(), widget()->rect()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QString message_;
};

constexpr char announcementProperty[] = "vimtallyAnnouncement";

// One a window: made when first needed, deleted with the window.
AnnouncementAccessible* announcementOf(QWidget* window) {
    if (const QVariant id = window->property(announcementProperty); id.isValid())
        return static_cast<AnnouncementAccessible*>(
            QAccessible::accessibleInterface(id.value<QAccessible::Id>()));
    auto* made = new AnnouncementAccessible(window);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
    window->setProperty(announcementProperty, QVariant::fromValue(id));
    QObject::connect(window, &QObject::destroyed, window,
                     [id] { QAccessible::deleteAccessibleInterface(id); });
    return made;
}

} // namespace

void announceAsNotification(QWidget* widget, const QString& message) {
    if (!widget || !QAccessible::isActive())
        return;
    AnnouncementAccessible* shown = announcementOf(widget->window());
    shown->setMessage(message);
    // The new name first: a reader that keeps names then reads this one as it shows.
    QAccessibleEvent renamed(shown, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent showing(shown, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&showing);
}

} // namespace vimtally
