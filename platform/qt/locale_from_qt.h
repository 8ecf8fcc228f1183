#pragma once
// The user's formats as the desktop knows them, for plat::set_locale_formats at start-up.
#include "platform/locale/locale_formats.h"

#include <QLocale>

namespace plat {

LocaleFormats locale_formats_from_qt(const QLocale& locale);

// Qt's date and time format strings in the pictures of LocaleFormats. Qt writes the 12-hour clock as "h" with
// "AP" somewhere in the string and the 24-hour clock as "h" without it; time zones and milliseconds have no
// place in a picture and are dropped.
std::string date_picture_from_qt(const QString& qt_format);
std::string time_picture_from_qt(const QString& qt_format);

// The currency layouts of platform/locale/currency_format.h that the locale's own currency texts follow; the
// defaults of LocaleFormats when they follow none.
int currency_positive_layout_from_qt(const QLocale& locale);
int currency_negative_layout_from_qt(const QLocale& locale);

// A decimal or group separator as one Windows-1252 byte; `fallback` when Qt gives none or several characters.
char separator_from_qt(const QString& text, char fallback);

}  // namespace plat
