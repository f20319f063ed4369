#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The parameter scrambler of the request envelope and its zlib helpers.
// VBUtility is a namespace so that each library adds its own members.
namespace VBUtility {

// Scrambles the UTF-8 bytes of a text with the key and the settings' mask
// byte: lower-case hex of a 4-byte CRC header and the scrambled bytes
// (2n + 8 digits). An empty (or null) text gives "00000000".
QString encrypt(const QString& text, const QString& key);

// The byte form the envelope uses: plain bytes in, hex digits out.
QByteArray encryptBytes(QByteArrayView plain, QByteArrayView key, quint8 mask);

// The mask byte from the settings file.
quint8 scramblerMask();
// The key text from the settings file ("pebbletorn").
QString scramblerKey();

// Inflates a zlib stream in one call into exactly `uncompressedLength` bytes.
// Empty input comes back as it is; anything that does not end the stream
// cleanly gives nothing.
std::optional<QByteArray> uncompress(const QByteArray& data, qsizetype uncompressedLength);

} // namespace VBUtility
