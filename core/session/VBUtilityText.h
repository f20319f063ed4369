#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Time, date and age texts shared by the models and every list cell, and the
// one way a typed text is cut to a limit. Dates are
// written in the device's time zone. VBUtility is a namespace so that each
// library adds its own members.
namespace VBUtility {

// Seconds since 1970 -> "yyyy-MM-dd HH:mm".
QString timeStringFromCreatedTimeInterval(double seconds);
// Milliseconds since 1970 (divided by 1000, truncated toward zero) -> text.
QString ymdStringFromMillisecondTime(qint64 milliseconds);    // "yyyy-MM-dd"
QString ymdHanStringFromMillisecondTime(qint64 milliseconds); // "yyyy年MM月dd日"
QString mdHanStringFromMillisecondTime(qint64 milliseconds);  // "MM月dd日"
QString hmStringFromMillisecondTime(qint64 milliseconds);     // "HH:mm"
// Milliseconds since 1970 -> "yyyy-MM-dd HH:mm", as the seconds above.
QString timeStringFromMillisecondTime(double milliseconds);
// "%@" of any value.
QString stringFromNumber(const QVariant& value);

// The pet's age from its birth date, by calendar year and month only:
// "%d个月" within the first twelve months, else "%d岁". Today is the device's
// date unless given. An invalid birth date gives an empty text.
QString petBirthBelieveInfoWithDate(const QDate& birth, const QDate& today = QDate());
// The pet's age from a count of months: "%d个月" below 12 (1 for 0), else "%d岁".
QString petBirthdarWithAgemonth(qint64 months);

// Year and month of a "yyyy-MM-dd" text (the integer value of the text before
// and after the first "-"); 0 for a null text.
int parserYearWithDate(const QString& date);
int parserMonthWithDate(const QString& date);

// `text` cut to at most `limit` UTF-16 units (the unit a length limit counts
// in), one less where the cut would keep the first half of a two-unit
// character alone.
QString cutText(const QString& text, qsizetype limit);

// The id a text of ASCII digits only names; none for an empty text, any other
// character (a sign or a space too) or a number past 64 bits.
std::optional<qint64> idFromDigits(const QString& text);

// The file name inside the sandbox's Documents folder.
QString pathInDocumentWithFileName(const QString& fileName);

} // namespace VBUtility
