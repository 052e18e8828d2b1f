/*
 * Splits a line of help markup into its plain text and one style that holds for the whole line,
 * wherever in it the codes stand. When a colour or size is given twice, the last valid one wins.
 */
#include "ui/help/help_markup.h"

namespace vimtally {
namespace {

// A plain decimal number within [low, high]; signs, spaces and other characters make it invalid.
std::optional<int> wholeNumber(QStringView digits, int low, int high) {
    // Nine digits at most, so the value cannot overflow an int in the loop: 999999999 still fits.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<QColor> colourFrom(QStringView numbers) {
    const auto parts = numbers.split(QLatin1Char(','));
    // Empty parts are kept by the split, so "1,,3" passes this count and fails on its middle part.
    if (parts.size() != 3)
        return std::nullopt;
    const auto red = wholeNumber(parts[0], 0, 255);
    const auto green = wholeNumber(parts[1], 0, 255);
    const auto blue = wholeNumber(parts[2], 0, 255);
    if (!red || !green || !blue)
        return std::nullopt;
    return QColor(*red, *green, *blue);
}

// Sizes beyond this are surely typing errors and would only produce a glyph larger than any box.
constexpr int largestPointSize = 999;

} // namespace

HelpLineStyle parseHelpLine(const QString& line) {
    HelpLineStyle style;
    const qsizetype length = line.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = line[i];
        if (c != QLatin1Char('&')) {
            style.text += c;
            ++i;
            continue;
        }
        // A lone & at the end of the line is dropped.
        if (i + 1 >= length)
            break;
        const char16_t code = line[i + 1].toLower().unicode();
        // Steps past the & and its letter, so for c and s the value starts at i.
        i += 2;
        switch (code) {
        case u'&':
            style.text += QLatin1Char('&');
            break;
        case u'b':
            style.bold = true;
            break;
        case u'i':
            style.italic = true;
            break;
        case u'u':
            style.underline = true;
            break;
        case u'c':
        case u's': {
            // In "&c255,0,0;Hi" the value runs from 2 to the semicolon at 9, and reading goes on
            // at 10 with "Hi". Without a semicolon the rest of the line is the value.
            qsizetype end = line.indexOf(QLatin1Char(';'), i);
            if (end < 0)
                end = length;
            const QStringView number = QStringView(line).mid(i, end - i);
            // An invalid value is still skipped, but leaves the style as it was.
            if (code == u'c') {
                if (auto colour = colourFrom(number))
                    style.color = colour;
            } else if (auto size = wholeNumber(number, 1, largestPointSize)) {
                style.pointSize = size;
            }
            i = end + 1;
            break;
        }
        // An unknown code vanishes from the text together with its &.
        default:
            break;
        }
    }
    return style;
}

} // namespace vimtally
