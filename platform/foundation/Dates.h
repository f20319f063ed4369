#pragma once
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Dates written and read with the date patterns the screens use ("yyyy-MM-dd",
// "yyyy-MM-dd HH:mm", "MM月dd日", "HH:mm", "yyyy年MM月dd日" ...), in the
// device's time zone or in "Asia/Shanghai". Pattern letters: y year, M month
// (MMM/MMMM names), d day, H hour 0-23, h hour 1-12, m minute, s second,
// S fraction, a 上午/下午, E weekday (EEEE 星期一, E..EEE 周一); text in
// single quotes and every other character is literal. A new formatting per
// call, nothing cached.
namespace platform {

class Dates {
public:
    // The device's zone (the system's; tests may set another).
    static QTimeZone deviceTimeZone();
    static void setDeviceTimeZone(const QTimeZone& zone); // invalid zone: back to the system's
    static QTimeZone shanghai();
    // Today in the device's zone, by the platform clock (which tests set).
    static QDate today();

    static QString format(const QDateTime& moment, const QString& pattern);
    static QString format(const QDateTime& moment, const QString& pattern, const QTimeZone& zone);
    // Parses the whole text by the pattern; invalid when it does not fit.
    // Fields left out default to 1970-01-01 00:00:00 of the zone.
    static QDateTime parse(const QString& text, const QString& pattern);
    static QDateTime parse(const QString& text, const QString& pattern, const QTimeZone& zone);

    // Service time stamps.
    static QDateTime fromMilliseconds(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }
    static QDateTime fromSeconds(double seconds);
    // Milliseconds to whole seconds, truncated toward zero (-1500 -> -1).
    static qint64 millisecondsToSeconds(qint64 ms) { return ms / 1000; }
    static qint64 toMilliseconds(const QDateTime& moment) { return moment.toMSecsSinceEpoch(); }
};

} // namespace platform
