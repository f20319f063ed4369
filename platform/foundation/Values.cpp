/*
 * Converts between JSON text, QVariant trees and plain numbers, texts and bools. readJson() parses
 * and hands the result to fromJsonValue(), writeJson() goes the other way through toJsonValue(),
 * and both walk containers recursively. The scalar readings choose by the variant's type and pass
 * texts to the scan functions, which take the longest usable prefix instead of failing. The
 * container helpers turn JSON null into an invalid QVariant before a reading sees it. Nothing here
 * keeps state between calls.
 */
#include "platform/foundation/Values.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Bool is left out on purpose of the list: the conversions test for it separately. Long and ULong
// are listed because Qt gives them type ids apart from LongLong and ULongLong.
bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// Casting a double that does not fit is undefined in C++, so the limits are tested first.
qint64 saturate(double d)
{
    if (std::isnan(d))
        return 0;
    // This literal rounds to 2^63, one above the largest qint64, so the test must be >= to keep
    // 2^63 itself from the cast.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d); // truncates toward zero
}

qint64 integerOf(const QVariant& v)
{
    // Unsigned values above the signed limit are capped; a plain conversion would wrap
    // 18446744073709551615 to -1.
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
        const quint64 u = v.toULongLong();
        return u > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    return v.toLongLong();
}

qsizetype skipSpace(const QString& s, qsizetype i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return i;
}

qint64 scanInteger(const QString& s)
{
    qsizetype i = skipSpace(s, 0);
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum fits.
    qint64 acc = 0;
    const qint64 min = std::numeric_limits<qint64>::min();
    bool overflow = false;
    for (; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
        const int digit = s.at(i).unicode() - u'0';
        if (overflow)
            continue;
        // Tests whether acc * 10 - digit would pass the minimum, without computing it. With acc at
        // -922337203685477580, digit 8 gives a bound of -922337203685477580 and still fits, while
        // digit 9 gives -922337203685477579 and overflows.
        if (acc < (min + digit) / 10) {
            overflow = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (overflow)
        return negative ? min : std::numeric_limits<qint64>::max();
    if (negative)
        return acc;
    // The text "9223372036854775808" reaches the minimum without setting overflow, and its
    // negation does not fit, so it is capped here.
    return acc == min ? std::numeric_limits<qint64>::max() : -acc;
}

// Marks out the longest numeric prefix by hand, then gives only that piece to std::from_chars,
// which ignores the locale.
double scanDouble(const QString& s)
{
    qsizetype i = skipSpace(s, 0);
    const qsizetype start = i;
    auto digit = [&](qsizetype k) { return k < s.size() && s.at(k) >= u'0' && s.at(k) <= u'9'; };
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    bool any = false;
    while (digit(i)) { ++i; any = true; }
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        while (digit(i)) { ++i; any = true; }
    }
    // A sign or a point without digits, as in "-" or ".", is no number.
    if (!any)
        return 0.0;
    qsizetype end = i;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype k = i + 1;
        if (k < s.size() && (s.at(k) == u'+' || s.at(k) == u'-'))
            ++k;
        // The exponent is taken only when a digit follows: "2e3x" gives 2000, but "5e+" gives 5
        // because end still points before the "e".
        if (digit(k)) {
            while (digit(k))
                ++k;
            end = k;
        }
    }
    QByteArray text = s.mid(start, end - start).toLatin1();
    // std::from_chars does not accept a leading plus sign.
    if (text.startsWith('+'))
        text.remove(0, 1);
    if (text.endsWith('.'))
        text.chop(1);
    // With the step above this gives plain forms: "5." becomes "5", ".5" becomes "0.5" and "-.5"
    // becomes "-0.5".
    if (text.startsWith('.'))
        text.prepend('0');
    else if (text.startsWith("-."))
        text.insert(1, '0');
    double d = 0.0;
    const auto result = std::from_chars(text.constData(), text.constData() + text.size(), d);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero, as strtod does.
        const qsizetype e = text.indexOf('e') >= 0 ? text.indexOf('e') : text.indexOf('E');
        // The search for the minus starts at the exponent mark, so the number's own sign in
        // "-1e400" is not mistaken for a negative exponent.
        const bool tiny = e >= 0 && text.indexOf('-', e) > e;
        if (tiny)
            return text.startsWith('-') ? -0.0 : 0.0;
        return text.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
    }
    return d;
}

bool scanBool(const QString& s)
{
    qsizetype i = skipSpace(s, 0);
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    // Zeros are skipped and the next character decides: "007" is true, "00" runs off the end and
    // is false, and "0.5" is false because it stops at the point.
    while (i < s.size() && s.at(i) == u'0')
        ++i;
    if (i >= s.size())
        return false;
    const QChar c = s.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// The shortest digits that read back as the same double, laid out the way
// printf's %g lays out 17 significant digits.
QString doubleText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Zero is answered early, keeping the sign of negative zero.
    if (d == 0.0)
        return std::signbit(d) ? QStringLiteral("-0") : QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const QByteArray sci(buf, r.ptr - buf); // "-5.237e+02"
    const qsizetype ePos = sci.indexOf('e');
    const int exponent = sci.mid(ePos + 1).toInt();
    const bool negative = sci.startsWith('-');
    QByteArray digits = sci.left(ePos);
    if (negative)
        digits.remove(0, 1);
    // Leaves the bare significant digits, so 523.7 is now "5237" with exponent 2, and the branches
    // below only place the point.
    digits.replace(".", "");
    QByteArray out;
    // The exponent form is for very small and very large numbers: 0.00001 gives "1e-05" and 1e17
    // gives "1e+17".
    if (exponent < -4 || exponent >= 17) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += "." + digits.mid(1);
        out += exponent < 0 ? "e-" : "e+";
        QByteArray e = QByteArray::number(std::abs(exponent));
        // printf writes at least two exponent digits.
        if (e.size() < 2)
            e.prepend('0');
        out += e;
    } else if (exponent < 0) {
        // For 0.00125 the digits are "125" and the exponent is -3, so two zeros go after the
        // point.
        out = "0." + QByteArray(-exponent - 1, '0') + digits;
    } else if (digits.size() <= exponent + 1) {
        // For 1500 the digits are "15" and the exponent is 3, so two zeros are appended and no
        // point is written.
        out = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        // For 523.7 the first three digits go before the point, giving "523.7".
        out = digits.left(exponent + 1) + "." + digits.mid(exponent + 1);
    }
    if (negative)
        out.prepend('-');
    return QString::fromLatin1(out);
}

// Declared ahead because mapToJson() and toJsonValue() call each other.
bool toJsonValue(const QVariant& v, QJsonValue* out);

// One entry that cannot be written fails the whole map, and *out is set only on success.
bool mapToJson(const QVariantMap& map, QJsonValue* out)
{
    QJsonObject o;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QJsonValue item;
        if (!toJsonValue(it.value(), &item))
            return false;
        o.insert(it.key(), item);
    }
    *out = o;
    return true;
}

bool toJsonValue(const QVariant& v, QJsonValue* out)
{
    const int id = v.typeId();
    // An invalid variant fails, unlike JSON null below, which is written as null.
    if (!v.isValid())
        return false;
    if (id == QMetaType::Nullptr) {
        *out = QJsonValue(QJsonValue::Null);
        return true;
    }
    if (id == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    if (isIntegerType(id)) {
        // QJsonValue holds integers as qint64, so larger unsigned values go out as doubles. They
        // may lose low digits but do not turn negative.
        if ((id == QMetaType::ULongLong || id == QMetaType::ULong)
            && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            *out = double(v.toULongLong());
        else
            *out = v.toLongLong();
        return true;
    }
    if (isFloatType(id)) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        *out = d;
        return true;
    }
    if (id == QMetaType::QString) {
        *out = v.toString();
        return true;
    }
    if (id == QMetaType::QVariantMap)
        return mapToJson(v.toMap(), out);
    if (id == QMetaType::QVariantHash) {
        QVariantMap m;
        const QVariantHash h = v.toHash();
        for (auto it = h.cbegin(); it != h.cend(); ++it)
            m.insert(it.key(), it.value());
        return mapToJson(m, out);
    }
    if (id == QMetaType::QVariantList || id == QMetaType::QStringList) {
        QJsonArray a;
        for (const QVariant& item : v.toList()) {
            QJsonValue j;
            if (!toJsonValue(item, &j))
                return false;
            a.append(j);
        }
        *out = a;
        return true;
    }
    if (id == QMetaType::QJsonValue) {
        *out = v.toJsonValue();
        return !out->isUndefined();
    }
    if (id == QMetaType::QJsonObject) {
        *out = v.toJsonObject();
        return true;
    }
    if (id == QMetaType::QJsonArray) {
        *out = v.toJsonArray();
        return true;
    }
    // Bytes and dates end here, which is why the user defaults encode them as tagged maps before
    // writing.
    return false;
}

QVariant fromJsonValue(const QJsonValue& j)
{
    switch (j.type()) {
    case QJsonValue::Null:
        // Null stays a value of its own, so a tree that was read can be written back; an invalid
        // variant would make toJsonValue() fail.
        return QVariant::fromValue(nullptr);
    case QJsonValue::Bool:
        return j.toBool();
    case QJsonValue::Double: {
        const QVariant v = j.toVariant(); // qint64 for integers that fit, double otherwise
        return v;
    }
    case QJsonValue::String:
        return j.toString();
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray a = j.toArray();
        list.reserve(a.size());
        for (const QJsonValue& item : a)
            list.append(fromJsonValue(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject o = j.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            map.insert(it.key(), fromJsonValue(it.value()));
        return map;
    }
    case QJsonValue::Undefined:
        break;
    }
    return QVariant();
}

} // namespace

bool isNil(const QVariant& value) { return !value.isValid() || value.typeId() == QMetaType::Nullptr; }

QString toText(const QVariant& v)
{
    if (isNil(v))
        return QString();
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return v.toString();
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isIntegerType(id)) {
        if (id == QMetaType::ULongLong || id == QMetaType::ULong)
            return QString::number(v.toULongLong());
        return QString::number(v.toLongLong());
    }
    if (isFloatType(id))
        return doubleText(v.toDouble());
    // When something inside cannot be written, such as a date in a list, writeJson() gives a null
    // array and the text is empty.
    if (id == QMetaType::QVariantMap || id == QMetaType::QVariantList || id == QMetaType::QVariantHash
        || id == QMetaType::QStringList)
        return QString::fromUtf8(writeJson(v));
    if (id == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    // The "+0000" is fixed text in the format, so the time must be turned into UTC first.
    if (id == QMetaType::QDateTime)
        return v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    return v.toString();
}

qint64 toInteger(const QVariant& v)
{
    if (isNil(v))
        return 0;
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return scanInteger(v.toString());
    if (id == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isIntegerType(id))
        return integerOf(v);
    if (isFloatType(id))
        return saturate(v.toDouble());
    // Raw bytes are read as UTF-8 text with the same prefix rules; containers and dates fall
    // through to 0.
    if (id == QMetaType::QByteArray)
        return scanInteger(QString::fromUtf8(v.toByteArray()));
    return 0;
}

qint64 addCounts(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

int toInt(const QVariant& v)
{
    const qint64 i = toInteger(v);
    // Capped before the cast: 4294967296 gives 2147483647, where a bare cast would keep the low 32
    // bits and give 0.
    if (i > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(i);
}

double toDouble(const QVariant& v)
{
    if (isNil(v))
        return 0.0;
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return scanDouble(v.toString());
    if (id == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isIntegerType(id)) {
        // Read as unsigned so that values above the signed limit stay positive.
        if (id == QMetaType::ULongLong || id == QMetaType::ULong)
            return double(v.toULongLong());
        return double(v.toLongLong());
    }
    if (isFloatType(id))
        return v.toDouble();
    if (id == QMetaType::QByteArray)
        return scanDouble(QString::fromUtf8(v.toByteArray()));
    return 0.0;
}

bool toBool(const QVariant& v)
{
    if (isNil(v))
        return false;
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return scanBool(v.toString());
    if (id == QMetaType::Bool)
        return v.toBool();
    if (isIntegerType(id))
        return v.toLongLong() != 0 || v.toULongLong() != 0;
    // NaN differs from zero, so it reads as true here although toInteger() gives 0 for it.
    if (isFloatType(id))
        return v.toDouble() != 0.0;
    if (id == QMetaType::QByteArray)
        return scanBool(QString::fromUtf8(v.toByteArray()));
    return false;
}

QVariant valueFor(const QVariantMap& dict, const QString& key)
{
    const auto it = dict.constFind(key);
    // Absent and null both leave as an invalid variant, so callers have one case to test.
    if (it == dict.cend() || isNil(it.value()))
        return QVariant();
    return it.value();
}

QVariant valueAt(const QVariantList& array, qsizetype index)
{
    // The range test must come first, since at() requires a valid index.
    if (index < 0 || index >= array.size() || isNil(array.at(index)))
        return QVariant();
    return array.at(index);
}

QVariantMap mapFor(const QVariantMap& dict, const QString& key)
{
    const QVariant v = valueFor(dict, key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariantList listFor(const QVariantMap& dict, const QString& key)
{
    const QVariant v = valueFor(dict, key);
    // The type must match exactly: a QStringList reads as empty here. Trees from readJson() hold
    // their arrays as QVariantList.
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantMap mapAt(const QVariantList& array, qsizetype index)
{
    const QVariant v = valueAt(array, index);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

void setObject2(QVariantMap& dict, const QString& key, const QVariant& value)
{
    // Only a null key is refused; an empty but non-null key is stored.
    if (key.isNull() || isNil(value))
        return;
    dict.insert(key, value);
}

void addObject2(QVariantList& array, const QVariant& value)
{
    // A skipped value leaves no gap, so later items move up and indexes may not match the source.
    if (!isNil(value))
        array.append(value);
}

QByteArray writeJson(const QVariant& value)
{
    QJsonValue j;
    if (!toJsonValue(value, &j))
        return QByteArray();
    // QJsonDocument only writes objects and arrays; a fragment is written
    // inside an array and unwrapped.
    if (j.isObject())
        return QJsonDocument(j.toObject()).toJson(QJsonDocument::Compact);
    if (j.isArray())
        return QJsonDocument(j.toArray()).toJson(QJsonDocument::Compact);
    QByteArray wrapped = QJsonDocument(QJsonArray{j}).toJson(QJsonDocument::Compact);
    // Drops the two brackets: 12 is written as "[12]" and returned as "12".
    return wrapped.mid(1, wrapped.size() - 2);
}

QVariant readJson(const QByteArray& text, QString* error)
{
    QJsonParseError parseError;
    // The brackets make any single value a legal document. They also let "1,2" parse as two items
    // and an empty text as none, so the size test below refuses both.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        // The reported offset is reduced by one for the added bracket, and kept from going below
        // zero.
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString() + QStringLiteral(" at offset ")
                               + QString::number(qMax(0, parseError.offset - 1))
                         : QStringLiteral("not one JSON value");
        return QVariant();
    }
    // Cleared on success so that a message from an earlier call does not linger in the caller's
    // string.
    if (error)
        error->clear();
    return fromJsonValue(doc.array().at(0));
}

} // namespace platform
