/*
 * Turns captions and tab labels into the plain words and key names a reader speaks.
 */
#include "ui/accessibility/widget_texts.h"

#include <QKeySequence>
#include <QTabWidget>

namespace vimtally {

QString withoutMnemonic(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The increment steps past the "&", so whatever follows is copied: "A && &B" gives "A &
        // B", and a lone "&" at the end is dropped.
        if (caption[i] == QLatin1Char('&') && ++i >= caption.size())
            break;
        plain.append(caption[i]);
    }
    return plain;
}

QString mnemonicKey(const QString& caption) {
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::NativeText);
}

QString tabLabelOf(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const auto* tabs = qobject_cast<const QTabWidget*>(up);
        if (!tabs)
            continue;
        // A page need not be a direct ancestor's child, so each ancestor below the nearest tab
        // widget is tried.
        for (const QWidget* page = widget; page && page != tabs; page = page->parentWidget())
            if (const int index = tabs->indexOf(page); index >= 0)
                return withoutMnemonic(tabs->tabText(index));
        break;
    }
    return {};
}

} // namespace vimtally
