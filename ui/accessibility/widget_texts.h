#pragma once

#include <QString>

class QWidget;

namespace vimtally {

// A caption as read aloud: "&&" reads as "&"; any other "&" only marks the letter after it.
QString withoutMnemonic(const QString& caption);

// The key an "&" in a caption gives, as a reader names it ("Alt+C"), or empty.
QString mnemonicKey(const QString& caption);

// The label of the tab on whose page the widget stands, without its "&"; empty when it stands
// on none.
QString tabLabelOf(const QWidget* widget);

} // namespace vimtally
