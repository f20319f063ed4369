/*
 * Takes apart the addresses an activity page navigates to and turns them into call names,
 * arguments and page data. A call goes from isCall to callText, which decodes it, then to
 * callName, and on to separatedByStirng and idValue or to toastText. withClientInfo and pageData
 * work on the page's own address instead. The functions share only constants, so each result
 * depends on the arguments and, for addresses, on VBUtility's check.
 */
#include "coins/activity/ActivityBridge.h"

#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"

#include <QStringDecoder>
#include <QStringList>
#include <cmath>

namespace ActivityBridge {

namespace {

const QLatin1String kMarker("PPBOBRIDGE.");
// A quote still escaped after one decoding: "%2522" in the address is "%22" in the call text.
const QLatin1String kQuote("%22");

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Where the marker begins a segment of the encoded path, or -1.
qsizetype markerAt(const QString& path)
{
    if (path.startsWith(kMarker))
        return 0;
    // The slash is part of the search, so a marker in the middle of a segment is not found; the
    // added 1 steps over it. "/a/PPBOBRIDGE.back()" gives 3.
    const qsizetype at = path.indexOf(QLatin1Char('/') + QString(kMarker));
    return at < 0 ? -1 : at + 1;
}

} // namespace

std::optional<QString> percentDecoded(const QString& text)
{
    // Works on bytes, because one character may be spread over several escapes and can be decoded
    // only once all are joined.
    const QByteArray in = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            bytes.append(in[i]);
            continue;
        }
        // Both digits must lie inside the text, so a trailing "%4" is refused. "%41" gives 4 * 16
        // + 1 = 65, "A".
        const int high = i + 2 < in.size() ? hexDigit(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? hexDigit(in[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    // Stateless makes a character cut off at the end an error instead of a remainder kept for a
    // next call. The conversion runs when the result is assigned to the QString, so hasError() has
    // to come after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}

QString withClientInfo(const QString& url, const QString& build)
{
    // Makes a second pass harmless: an address that already has either word comes back as it is.
    if (url.contains(QLatin1String("APPDEV")) || url.contains(QLatin1String("APPVER")))
        return url;
    if (!VBUtility::isServiceAddress(QUrl(url)))
        return url;
    // What follows "#" never reaches the service: the information goes before it.
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    QString head = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    // "p?a=1#top" becomes "p?a=1&APPDEV=ios&APPVER=", the build, then "#top".
    head += head.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    head += QStringLiteral("APPDEV=ios&APPVER=") + build;
    return head + fragment;
}

std::optional<QVariant> pageData(const QString& url)
{
    // The piece is chosen by position; its key is not looked at.
    const QString piece = url.section(QLatin1Char('&'), 1, 1);
    if (piece.isEmpty())
        return std::nullopt;
    const qsizetype eq = piece.indexOf(QLatin1Char('='));
    // A null value, unlike nullopt, makes the caller replace the data it holds.
    if (eq < 0)
        return QVariant();
    // Cut first and decoded after, so an escaped "&" or "=" inside the value does not split it.
    const std::optional<QString> text = percentDecoded(piece.mid(eq + 1).section(QLatin1Char('='), 0, 0));
    if (!text)
        return QVariant();
    QString json = *text;
    json.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QVariant value = platform::readJson(json.toUtf8());
    const int type = value.typeId();
    return type == QMetaType::QVariantMap || type == QMetaType::QVariantList ? value : QVariant();
}

bool isCall(const QUrl& url) { return markerAt(url.path(QUrl::FullyEncoded)) >= 0; }

std::optional<QString> callText(const QUrl& url)
{
    // The path stays encoded while the marker is sought, so an escaped slash in an argument cannot
    // begin a segment.
    const QString path = url.path(QUrl::FullyEncoded);
    const qsizetype at = markerAt(path);
    if (at < 0)
        return std::nullopt;
    return percentDecoded(path.mid(at + 1));
}

QString callName(const QString& callText)
{
    const qsizetype open = callText.indexOf(QLatin1Char('('));
    return open < 0 ? QString() : callText.left(open);
}

std::optional<Activity> separatedByStirng(const QString& callText)
{
    QString text = callText;
    // Blanks go inside quotes too, which leaves a quote and its brace side by side for the
    // replacements below.
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return std::nullopt;
    // The arguments end at the next bracket of either kind, so none may contain one.
    // "PBOBRIDGE.openActivity('picDetail',{'id':77})" leaves 'picDetail',{'id':77}, which reads as
    // a JSON array once requoted and wrapped in "[" and "]".
    QString list = text.mid(open + 1).section(QLatin1Char('('), 0, 0).section(QLatin1Char(')'), 0, 0);
    list.replace(QLatin1Char('\''), QLatin1Char('"'));
    // A quoted object becomes an object.
    list.replace(QLatin1String("\"{"), QLatin1String("{"));
    list.replace(QLatin1String("}\""), QLatin1String("}"));
    const QVariant parsed = platform::readJson(QByteArray("[") + list.toUtf8() + "]");
    if (parsed.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList items = parsed.toList();
    // Items after the second are ignored.
    if (items.size() < 2 || items[0].typeId() != QMetaType::QString || items[1].typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // The value is the object's only one; an empty object or one of several
    // keys gives none, which no action that reads an id takes.
    const QVariantMap object = items[1].toMap();
    return Activity{items[0].toString(), object.size() == 1 ? object.first() : QVariant()};
}

std::optional<qint64> idValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return VBUtility::idFromDigits(value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 id = value.toLongLong();
        return id >= 0 ? std::optional<qint64>(id) : std::nullopt;
    }
    case QMetaType::Double: {
        // Whole numbers beyond 2^53 are no longer exact ids.
        const double d = value.toDouble();
        // The range is checked before the cast, as converting a double that does not fit is
        // undefined. 77.0 gives 77, 77.5 nothing.
        if (std::isfinite(d) && d >= 0 && d <= 9007199254740992.0 && std::floor(d) == d)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> toastText(const QString& callText)
{
    const QStringList pieces = callText.split(kQuote);
    // Two quotes make at least three pieces. With nothing between them the middle piece is empty,
    // and the result is an empty text rather than none.
    if (pieces.size() < 3)
        return std::nullopt;
    return percentDecoded(pieces[1]);
}

} // namespace ActivityBridge
