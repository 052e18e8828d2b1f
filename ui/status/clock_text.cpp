#include "ui/status/clock_text.h"

namespace vimtally {

namespace {

const QString leadingSpaces = QStringLiteral("   ");

bool isJoiner(QChar c) {
    return c.isSpace() || c == u',';
}

// Index of the quote that closes the literal opened at `open` ("''" inside is a quote).
qsizetype closingQuote(const QString& format, qsizetype open) {
    qsizetype i = open + 1;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                i += 2;
                continue;
            }
            return i;
        }
        ++i;
    }
    return format.size() - 1;
}

bool encloses(QChar open, QChar close) {
    return (open == u'(' && close == u')') || (open == u'[' && close == u']');
}

// Drops the run of time-zone letters starting at `start` with what joins it to the rest (a
// bracket pair around it, and the spaces and commas either side, one space kept between the
// parts it separated); returns where the format goes on.
qsizetype dropTimeZoneToken(const QString& format, qsizetype start, QString& out) {
    const qsizetype n = format.size();
    qsizetype end = start;
    while (end < n && format[end] == u't')
        ++end;
    // A quoted literal always ends in a quote, so a bracket at the end of `out` is unquoted.
    if (!out.isEmpty() && end < n && encloses(out.back(), format[end])) {
        out.chop(1);
        ++end;
    }
    QChar space;
    while (!out.isEmpty() && isJoiner(out.back())) {
        if (out.back().isSpace())
            space = out.back();
        out.chop(1);
    }
    while (end < n && isJoiner(format[end])) {
        if (space.isNull() && format[end].isSpace())
            space = format[end];
        ++end;
    }
    if (!out.isEmpty() && end < n && !space.isNull())
        out += space;
    return end;
}

} // namespace

QString withoutTimeZoneToken(const QString& format) {
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype close = closingQuote(format, i);
            out += format.mid(i, close - i + 1);
            i = close + 1;
        } else if (c == u't') {
            i = dropTimeZoneToken(format, i, out);
        } else {
            out += c;
            ++i;
        }
    }
    return out.trimmed();
}

QString shortDateText(const QDate& date, const QLocale& locale) {
    return leadingSpaces + locale.toString(date, QLocale::ShortFormat);
}

QString longTimeText(const QTime& time, const QLocale& locale) {
    return leadingSpaces +
           locale.toString(time, withoutTimeZoneToken(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace vimtally
