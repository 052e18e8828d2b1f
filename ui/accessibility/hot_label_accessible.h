#pragma once

#include <QAccessibleWidget>

namespace vimtally {

class HotLabel;

// The web link: a link named by the address it shows, which its press action opens.
class HotLabelAccessible : public QAccessibleWidget {
public:
    explicit HotLabelAccessible(HotLabel* link);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    HotLabel* link() const;
};

} // namespace vimtally
