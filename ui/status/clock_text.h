#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace vimtally {

// Three spaces, then the date in the locale's short form.
QString shortDateText(const QDate& date, const QLocale& locale);

// Three spaces, then the time in the locale's long form without its time-zone name.
QString longTimeText(const QTime& time, const QLocale& locale);

// A QLocale time format with its time-zone token removed, together with the brackets
// around it and the space or comma that joined it to the rest. Quoted text is kept.
QString withoutTimeZoneToken(const QString& format);

} // namespace vimtally
