#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Values as the service sends them. A reply is read into QVariant trees:
// objects are QVariantMap, arrays QVariantList, numbers qint64 or double,
// texts QString, true/false bool, JSON null a QVariant holding nullptr.
// An invalid QVariant is "nil" (absent); JSON null reads as nil too.
//
// Numbers and texts arrive interchangeably, so every reading goes through one
// of the conversions below, which behave like the original platform's
// integer/long/double/bool/text readings of both numbers and texts.
namespace platform {

// True for an invalid QVariant and for JSON null.
bool isNil(const QVariant& value);

// Text reading ("%@" printing): texts as they are; integers in decimal;
// doubles in their shortest round-trip form (523.7 -> "523.7", 5.0 -> "5");
// bools "1"/"0". Nil gives a null QString. Maps and lists give their compact
// JSON text.
QString toText(const QVariant& value);

// 64-bit integer reading. Texts: leading white space, an optional sign and the
// decimal digits that follow ("12abc" -> 12, "abc" -> 0), saturating at the
// 64-bit limits. Doubles truncate toward zero (saturating; NaN -> 0).
// Bools 1/0. Nil 0.
qint64 toInteger(const QVariant& value);
// The same reading saturated to 32 bits (the original's "int" reading).
int toInt(const QVariant& value);
// Counts a reply gives may sit at the 64-bit limit: their sums and steps
// stay there instead of wrapping.
qint64 addCounts(qint64 a, qint64 b);
// A stored count read as an integer and moved by step.
inline qint64 countPlus(const QVariant& count, qint64 step) { return addCounts(toInteger(count), step); }
// Double reading. Texts: leading white space, then the longest decimal prefix
// of the form [sign]digits[.digits][e[sign]digits] ("12.5kg" -> 12.5), 0 when
// there is none. Nil 0.
double toDouble(const QVariant& value);
// Bool reading. Texts: after leading white space, an optional sign and leading
// zeros, true when the next character is Y, y, T, t or 1-9. Numbers: not zero.
// Nil false.
bool toBool(const QVariant& value);

// Dictionary and array access: absent keys, out-of-range indexes and JSON null
// all read as nil (an invalid QVariant).
QVariant valueFor(const QVariantMap& dict, const QString& key);
QVariant valueAt(const QVariantList& array, qsizetype index);
// Nested containers; an entry of another kind reads as empty.
QVariantMap mapFor(const QVariantMap& dict, const QString& key);
QVariantList listFor(const QVariantMap& dict, const QString& key);
QVariantMap mapAt(const QVariantList& array, qsizetype index);

inline QString textFor(const QVariantMap& d, const QString& k) { return toText(valueFor(d, k)); }
inline qint64 integerFor(const QVariantMap& d, const QString& k) { return toInteger(valueFor(d, k)); }
inline int intFor(const QVariantMap& d, const QString& k) { return toInt(valueFor(d, k)); }
inline double doubleFor(const QVariantMap& d, const QString& k) { return toDouble(valueFor(d, k)); }
inline bool boolFor(const QVariantMap& d, const QString& k) { return toBool(valueFor(d, k)); }

// The guarded setters: store only when both the value and the key are present
// (a null QString key or a nil value does nothing); they never delete.
void setObject2(QVariantMap& dict, const QString& key, const QVariant& value);
// Appends only a present value.
void addObject2(QVariantList& array, const QVariant& value);

// Compact UTF-8 JSON (no white space, non-ASCII characters written as they
// are). Any value may be the top level (fragments). Gives a null QByteArray
// when the value cannot be written: nil inside a container, NaN/infinity, or
// a kind JSON has no form for (data, dates, objects).
QByteArray writeJson(const QVariant& value);
// Reads JSON text; top-level fragments ("12", "\"text\"", "null") are
// accepted. Gives an invalid QVariant on a parse error, with the reason in
// *error when asked. JSON null at the top reads as QVariant(nullptr).
QVariant readJson(const QByteArray& text, QString* error = nullptr);

} // namespace platform
