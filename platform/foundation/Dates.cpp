/*
 * Writes and reads dates by letter patterns. Both directions first cut the pattern with tokenize()
 * into runs of one letter and pieces of literal text, then walk the tokens in order. format()
 * appends the text of each token, while parse() moves a position through the input, collects the
 * fields and checks them together at the end. The name tables serve both directions, and the
 * overloads without a zone take the device's, which a mutex guards.
 */
#include "platform/foundation/Dates.h"

#include "platform/foundation/Clock.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>
#include <optional>

namespace platform {

namespace {

QMutex g_zoneMutex;
std::optional<QTimeZone> g_deviceZone;

struct Token {
    QChar letter; // null for literal text
    int count = 0;
    QString literal;
};

// ASCII letters only: characters such as 年 count as letters in Unicode but must stay literal in
// patterns.
bool isPatternLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Example: "yyyy年MM" becomes y with count 4, the literal 年 and M with count 2.
QList<Token> tokenize(const QString& pattern)
{
    QList<Token> out;
    auto literal = [&](const QString& text) {
        if (!out.isEmpty() && out.last().letter.isNull())
            out.last().literal += text;
        else
            out.append(Token{QChar(), 0, text});
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Two quotes in a row stand for one apostrophe, outside quoted text as here and inside
            // it below: 'o''clock' gives o'clock.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            QString text;
            while (j < pattern.size()) {
                if (pattern.at(j) == u'\'') {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += pattern.at(j++);
            }
            literal(text);
            // Steps over the closing quote. When the quote is never closed, the rest of the
            // pattern is literal and i ends past the size, which stops the loop.
            i = j + 1;
            continue;
        }
        if (isPatternLetter(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            out.append(Token{c, int(j - i), QString()});
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    return out;
}

// Width is a minimum and longer numbers are not cut. The sign comes on top of the width, so -5 at
// width 2 gives "-05".
QString padded(qint64 n, int width)
{
    QString s = QString::number(std::abs(n));
    if (s.size() < width)
        s.prepend(QString(width - s.size(), u'0'));
    return n < 0 ? u'-' + s : s;
}

const QStringList& shortWeekdays()
{
    static const QStringList names{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    return names;
}
const QStringList& longWeekdays()
{
    static const QStringList names{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return names;
}

// Three letters give the number form ("5月"), four or more the written one ("五月"). parse() matches
// against the same texts, so a change here affects reading too.
QString monthName(int month, int count)
{
    static const QStringList longNames{"一月", "二月", "三月", "四月", "五月", "六月",
                                       "七月", "八月", "九月", "十月", "十一月", "十二月"};
    return count == 3 ? QString::number(month) + QStringLiteral("月") : longNames.value(month - 1);
}

} // namespace

QTimeZone Dates::deviceTimeZone()
{
    QMutexLocker lock(&g_zoneMutex);
    return g_deviceZone ? *g_deviceZone : QTimeZone::systemTimeZone();
}

void Dates::setDeviceTimeZone(const QTimeZone& zone)
{
    QMutexLocker lock(&g_zoneMutex);
    if (zone.isValid())
        g_deviceZone = zone;
    else
        g_deviceZone.reset();
}

QTimeZone Dates::shanghai()
{
    const QTimeZone zone(QByteArrayLiteral("Asia/Shanghai"));
    // Without a zone database Shanghai is still UTC+8 (no daylight saving since 1991).
    return zone.isValid() ? zone : QTimeZone(8 * 3600);
}

// The zone must be applied before the date is taken: 20:00 UTC on 20 May is already 21 May in
// Shanghai.
QDate Dates::today() { return Clock::now().toTimeZone(deviceTimeZone()).date(); }

QDateTime Dates::fromSeconds(double seconds)
{
    // Rounds to the nearest millisecond. The floor matters below zero: -0.0006 s gives -0.1 after
    // the half is added and becomes -1, where a bare cast would give 0.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0 + 0.5)), Qt::UTC);
}

QString Dates::format(const QDateTime& moment, const QString& pattern) { return format(moment, pattern, deviceTimeZone()); }

QString Dates::format(const QDateTime& moment, const QString& pattern, const QTimeZone& zone)
{
    if (pattern.isNull() || !moment.isValid())
        return QString();
    const QDateTime local = moment.toTimeZone(zone);
    const QDate d = local.date();
    const QTime t = local.time();
    QString out;
    for (const Token& tok : tokenize(pattern)) {
        if (tok.letter.isNull()) {
            out += tok.literal;
            continue;
        }
        const int n = tok.count;
        switch (tok.letter.unicode()) {
        case u'y':
        case u'Y':
        case u'u':
            // Two letters keep the last two digits (2014 gives "14"); with other counts the whole
            // year is written, padded to the count.
            out += n == 2 ? padded(d.year() % 100, 2) : padded(d.year(), n);
            break;
        case u'M':
        case u'L':
            out += n >= 3 ? monthName(d.month(), n) : padded(d.month(), n);
            break;
        case u'd':
            out += padded(d.day(), n);
            break;
        case u'D':
            out += padded(d.dayOfYear(), n);
            break;
        case u'H':
            out += padded(t.hour(), n);
            break;
        case u'k':
            // This letter counts hours 1 to 24, so midnight is 24; h below counts 1 to 12 and
            // shows both midnight and noon as 12.
            out += padded(t.hour() == 0 ? 24 : t.hour(), n);
            break;
        case u'h':
            out += padded(t.hour() % 12 == 0 ? 12 : t.hour() % 12, n);
            break;
        case u'K':
            out += padded(t.hour() % 12, n);
            break;
        case u'm':
            out += padded(t.minute(), n);
            break;
        case u's':
            out += padded(t.second(), n);
            break;
        case u'S': {
            QString frac = padded(t.msec(), 3);
            // Digits are cut, not rounded: 987 ms gives "9" for S, and "98700" for five letters.
            out += n <= 3 ? frac.left(n) : frac + QString(n - 3, u'0');
            break;
        }
        case u'a':
            out += t.hour() < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
            break;
        case u'E':
        case u'e':
        case u'c':
            // Qt numbers the days from Monday as 1 to Sunday as 7, while the lists start at 0.
            out += (n >= 4 ? longWeekdays() : shortWeekdays()).value(d.dayOfWeek() - 1);
            break;
        case u'Z':
        case u'z':
        case u'x':
        case u'X': {
            // The offset is taken at this moment, so daylight saving counts. -12600 seconds makes
            // a = 210 minutes and the text "-0330".
            const int offset = zone.offsetFromUtc(moment);
            const int a = std::abs(offset) / 60;
            out += (offset < 0 ? u'-' : u'+') + padded(a / 60, 2) + padded(a % 60, 2);
            break;
        }
        default:
            // A letter without a case is copied out as often as it stood in the pattern; parse()
            // rejects such letters instead.
            out += QString(n, tok.letter);
            break;
        }
    }
    return out;
}

QDateTime Dates::parse(const QString& text, const QString& pattern) { return parse(text, pattern, deviceTimeZone()); }

QDateTime Dates::parse(const QString& text, const QString& pattern, const QTimeZone& zone)
{
    if (text.isNull() || pattern.isNull())
        return QDateTime();
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    // -1 means no 上午 or 下午 was read, 0 is morning and 1 is afternoon.
    int pm = -1;
    bool twelveHour = false;
    qsizetype pos = 0;
    const QList<Token> tokens = tokenize(pattern);
    // Reads as many digits as it can up to maxDigits. With fewer than minDigits it fails and
    // leaves both the position and the target as they were.
    auto number = [&](int minDigits, int maxDigits, int* out) {
        qsizetype j = pos;
        while (j < text.size() && j - pos < maxDigits && text.at(j).isDigit())
            ++j;
        if (j - pos < minDigits)
            return false;
        *out = text.mid(pos, j - pos).toInt();
        pos = j;
        return true;
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& tok = tokens.at(i);
        if (tok.letter.isNull()) {
            if (!text.mid(pos).startsWith(tok.literal))
                return QDateTime();
            pos += tok.literal.size();
            continue;
        }
        // A field directly followed by another field takes exactly its width.
        const bool adjacent = i + 1 < tokens.size() && !tokens.at(i + 1).letter.isNull();
        const int n = tok.count;
        // In "yyyyMMdd" no separator marks the ends, so "20140520" must split by width into 2014,
        // 05 and 20. Before a literal or at the end the width is looser, and "2014-5-2" fits
        // "yyyy-MM-dd".
        const int maxWidth = adjacent ? qMax(n, 1) : 9;
        bool ok = true;
        switch (tok.letter.unicode()) {
        case u'y':
        case u'Y':
        case u'u':
            ok = number(1, n == 2 ? 2 : (adjacent ? qMax(n, 4) : 9), &year);
            // Two-digit years all fall in this century: "99" is read as 2099.
            if (ok && n == 2)
                year += 2000;
            break;
        case u'M':
        case u'L':
            if (n >= 3) {
                ok = false;
                for (int m = 12; m >= 1 && !ok; --m) {
                    const QString name = monthName(m, n);
                    if (text.mid(pos).startsWith(name)) {
                        month = m;
                        pos += name.size();
                        ok = true;
                    }
                }
            } else {
                ok = number(1, qMin(maxWidth, 2), &month);
            }
            break;
        case u'd': ok = number(1, qMin(maxWidth, 2), &day); break;
        case u'H': ok = number(1, qMin(maxWidth, 2), &hour); break;
        case u'h': ok = number(1, qMin(maxWidth, 2), &hour); twelveHour = true; break;
        case u'm': ok = number(1, qMin(maxWidth, 2), &minute); break;
        case u's': ok = number(1, qMin(maxWidth, 2), &second); break;
        case u'S': {
            const qsizetype start = pos;
            int frac = 0;
            ok = number(1, n, &frac);
            if (ok) {
                const qsizetype digits = pos - start;
                // Scales by the digits really read, not by the pattern's count: "5" is 500 ms and
                // "25" is 250 ms, and a fourth digit is cut off.
                msec = int(frac * std::pow(10.0, 3 - double(digits)));
            }
            break;
        }
        case u'a':
            if (text.mid(pos).startsWith(QStringLiteral("上午"))) {
                pm = 0;
                pos += 2;
            } else if (text.mid(pos).startsWith(QStringLiteral("下午"))) {
                pm = 1;
                pos += 2;
            } else {
                ok = false;
            }
            break;
        case u'E':
        case u'e':
        case u'c': {
            ok = false;
            // The weekday is only skipped and is not compared with the date. Once a name has
            // matched, the test on ok ends the matching, since pos has moved and a later name
            // could otherwise consume more text.
            for (const QStringList* names : {&longWeekdays(), &shortWeekdays()})
                for (const QString& name : *names)
                    if (!ok && text.mid(pos).startsWith(name)) {
                        pos += name.size();
                        ok = true;
                    }
            break;
        }
        default:
            ok = false;
            break;
        }
        if (!ok)
            return QDateTime();
    }
    // Text left over after the last token makes the parse fail, even a single trailing space.
    if (pos != text.size())
        return QDateTime();
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return QDateTime();
        // 12 becomes 0 before the afternoon's 12 is added, so 上午 12 is hour 0 and 下午 12 is hour
        // 12. Without a marker the hour counts as morning.
        hour %= 12;
        if (pm == 1)
            hour += 12;
    } else if (pm == 1 && hour < 12) {
        // With a 24-hour field, 下午 3 becomes 15, while 15 already says afternoon and stays.
        hour += 12;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // Ranges are checked only here, so a field such as day 31 in April passes the loop and fails
    // now.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, zone);
}

} // namespace platform
