#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

// How an activity page speaks to the client: it navigates to an address
// whose path has a segment beginning "PPBOBRIDGE." followed by the call, for
// example ".../PPBOBRIDGE.openActivity('picDetail',{'id':77})". The readers
// here take such texts apart and refuse anything they cannot read whole; none
// of what a page sends is ever run, opened or stored as it came.
namespace ActivityBridge {

// Percent escapes decoded as UTF-8; nothing when a "%" is not followed by
// two hex digits or the bytes are not UTF-8.
std::optional<QString> percentDecoded(const QString& text);

// The address with "APPDEV" and "APPVER" added when it is one of the
// service's own pages and carries neither yet (before any fragment);
// any other address unchanged.
QString withClientInfo(const QString& url, const QString& build);

// The page data of an address: the second "&" piece's value (from its first
// "=" to a second one), percent-decoded, single quotes as double quotes, read
// as JSON. Nothing when the address has no such piece (the data stays);
// a null value when it does not read as an object or array.
std::optional<QVariant> pageData(const QString& url);

// Whether the address is a call: a segment of its path begins "PPBOBRIDGE."
// (a marker in the query, the fragment or inside a segment is none).
bool isCall(const QUrl& url);
// The call's text, decoded, from one past the marker's start to the end of
// the path ("PBOBRIDGE.back()"); nothing when the address is no call or its
// escapes do not decode.
std::optional<QString> callText(const QUrl& url);
// The call's name: its text before the first "("; empty without one.
QString callName(const QString& callText);

// The two arguments of "PBOBRIDGE.openActivity": the action name and the
// one value of the object after it (null when the object is empty or has
// several). Nothing unless the list reads as JSON with a text first and an
// object second.
struct Activity {
    QString action;
    QVariant value;
};
std::optional<Activity> separatedByStirng(const QString& callText);

// An id a page passes: a whole number (0 or more) or a text of decimal
// digits that fits; nothing otherwise.
std::optional<qint64> idValue(const QVariant& value);

// The text of "PBOBRIDGE.showToast": what lies between the first and the
// second "%22" of the call text, decoded once more; nothing without both
// quotes or when it does not decode.
std::optional<QString> toastText(const QString& callText);

} // namespace ActivityBridge
