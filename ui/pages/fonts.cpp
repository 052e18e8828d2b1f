#include "ui/pages/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <initializer_list>

namespace vimtally {

namespace {

const QString arialBlack = QStringLiteral("Arial Black");

QString firstInstalled(const QStringList& installed, std::initializer_list<const char*> wanted) {
    for (const char* family : wanted) {
        QString name = QString::fromLatin1(family);
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

void substitute(const QStringList& installed, const QString& face,
                std::initializer_list<const char*> standIns, QFontDatabase::SystemFont last) {
    if (installed.contains(face, Qt::CaseInsensitive))
        return;
    QString standIn = firstInstalled(installed, standIns);
    if (standIn.isEmpty())
        standIn = QFontDatabase::systemFont(last).family();
    if (!QFont::substitutes(face).contains(standIn))
        QFont::insertSubstitution(face, standIn);
}

} // namespace

void installFontSubstitutes() {
    const QStringList installed = QFontDatabase::families();
    // Families named for their black weight come first; a plain family relies on
    // designFont() asking for QFont::Black.
    substitute(installed, arialBlack,
               {"Inter Black", "Roboto Black", "Inter", "Roboto", "Liberation Sans", "DejaVu Sans"},
               QFontDatabase::GeneralFont);
    // Closest in width to Tahoma, with a real bold.
    substitute(installed, QStringLiteral("Tahoma"),
               {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"},
               QFontDatabase::GeneralFont);
    // Metric-compatible with Courier New.
    substitute(installed, QStringLiteral("Courier New"),
               {"Liberation Mono", "DejaVu Sans Mono", "Noto Mono"}, QFontDatabase::FixedFont);
}

QFont designFont(const QString& face, int pixelHeight, bool bold, bool italic, bool underline) {
    // Asking for the stand-in itself spares the font matcher a failed search (and a fontconfig
    // fallback query) for every new font of a face that is not installed.
    const QStringList standIns = QFont::substitutes(face);
    QFont font(standIns.isEmpty() ? face : standIns.first());
    font.setPixelSize(pixelHeight);
    if (face.compare(arialBlack, Qt::CaseInsensitive) == 0)
        font.setWeight(QFont::Black);
    else
        font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace vimtally
