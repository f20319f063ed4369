/*
 * Turns times, birth dates and month counts into display text, and parses or cuts short texts. The
 * time functions end in localText but round differently: the qint64 ones first drop milliseconds
 * toward zero, the double ones floor to a whole millisecond. The birth-date age uses year and
 * month only, which it gets by formatting both dates and parsing them back.
 */
#include "core/session/VBUtilityText.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

#include <QDateTime>
#include <QDir>
#include <cmath>

namespace VBUtility {

namespace {

// In the device's time zone.
QString localText(qint64 milliseconds, const QString& format)
{
    return platform::Dates::format(QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC), format);
}

QString fromMilliseconds(qint64 milliseconds, const QString& format)
{
    // Whole seconds first: -1 ms is the moment 0.
    return localText(platform::Dates::millisecondsToSeconds(milliseconds) * 1000, format);
}

} // namespace

QString timeStringFromCreatedTimeInterval(double seconds)
{
    // NaN and infinity have no date, so they give a null text before the integer conversion.
    if (!std::isfinite(seconds))
        return QString();
    // Saturated as every reading of a number is: a time past the 64-bit
    // millisecond range is no conversion the language defines.
    return localText(platform::toInteger(std::floor(seconds * 1000.0)), QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString timeStringFromMillisecondTime(double milliseconds)
{
    // Dividing as a double keeps the fraction, so -1 ms stays just before 1970 here, while the
    // qint64 functions show it as the moment 0.
    return timeStringFromCreatedTimeInterval(milliseconds / 1000.0);
}

QString ymdStringFromMillisecondTime(qint64 ms) { return fromMilliseconds(ms, QStringLiteral("yyyy-MM-dd")); }
QString ymdHanStringFromMillisecondTime(qint64 ms) { return fromMilliseconds(ms, QStringLiteral("yyyy年MM月dd日")); }
QString mdHanStringFromMillisecondTime(qint64 ms) { return fromMilliseconds(ms, QStringLiteral("MM月dd日")); }
QString hmStringFromMillisecondTime(qint64 ms) { return fromMilliseconds(ms, QStringLiteral("HH:mm")); }

QString stringFromNumber(const QVariant& value) { return platform::toText(value); }

std::optional<qint64> idFromDigits(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // toLongLong alone would also accept a sign or surrounding spaces, such as "-5" or " 12".
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool fits = false;
    const qint64 id = text.toLongLong(&fits);
    return fits ? std::optional<qint64>(id) : std::nullopt;
}

QString petBirthBelieveInfoWithDate(const QDate& birth, const QDate& todayGiven)
{
    if (!birth.isValid())
        return QString();
    const QDate today = todayGiven.isValid() ? todayGiven : platform::Dates::today();
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString todayText = today.toString(format);
    const QString birthText = birth.toString(format);
    const int yt = parserYearWithDate(todayText);
    const int mt = parserMonthWithDate(todayText);
    const int yb = parserYearWithDate(birthText);
    const int mb = parserMonthWithDate(birthText);
    // The birth month itself counts as one month; March to May of one year gives 5 - 3 = 2.
    if (yt == yb)
        return QStringLiteral("%1个月").arg(mt == mb ? 1 : mt - mb);
    // Across one new year, November to February is 12 - 11 + 2 = 3个月; February to February makes
    // 12 and falls through to 1岁.
    if (yt - yb == 1 && 12 - mb + mt < 12)
        return QStringLiteral("%1个月").arg(12 - mb + mt);
    return QStringLiteral("%1岁").arg(yt - yb);
}

QString petBirthdarWithAgemonth(qint64 months)
{
    if (months < 12)
        return QStringLiteral("%1个月").arg(months == 0 ? 1 : months);
    return QStringLiteral("%1岁").arg(months / 12);
}

int parserYearWithDate(const QString& date)
{
    if (date.isNull())
        return 0;
    return platform::toInt(date.section(QLatin1Char('-'), 0, 0));
}

int parserMonthWithDate(const QString& date)
{
    if (date.isNull())
        return 0;
    const qsizetype dash = date.indexOf(QLatin1Char('-'));
    // For "2024-02-15" the rest is "02-15", so this relies on toInt reading the leading number
    // only.
    return dash < 0 ? 0 : platform::toInt(date.mid(dash + 1));
}

QString cutText(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = qMax<qsizetype>(limit, 0);
    // With limit 3, "ab" plus an emoji of two units would end in a lone high surrogate, so the cut
    // moves back to 2.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString pathInDocumentWithFileName(const QString& fileName)
{
    return QDir(platform::Sandbox::documentsPath()).filePath(fileName);
}

} // namespace VBUtility
