/*
 * Turns request parameters into scrambled hex text and inflates zlib data. Each plain byte is
 * XORed with the mask, then the key byte at the same position, the key repeating, is added modulo
 * 256. The CRC is taken over the scrambled bytes, not the plain ones, so its header can be written
 * only after the last chunk, into the 8 digits left free at the front.
 */
#include "core/net/Scrambler.h"

#include "platform/foundation/Settings.h"

#include <array>
#include <cstring>
#include <zlib.h>

namespace VBUtility {

namespace {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

inline Bytes16 load16(const char* p)
{
    // Copied with memcpy because the pointer may have any alignment, while a direct vector read
    // would need a multiple of 16.
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store16(char* p, Bytes16 v) { std::memcpy(p, &v, sizeof v); }

// Sixteen bytes to 32 lower-case hex digits, high nibble first.
inline void hex16(Bytes16 v, char* out)
{
    const Bytes16 lowMask = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    const Bytes16 hi = (v >> 4) & lowMask;
    const Bytes16 lo = v & lowMask;
    const Bytes16 nine = lowMask - 6;
    // '0' + x, plus the gap up to 'a' for 10..15 (comparison gives 0 or 0xFF).
    const auto ascii = [&](Bytes16 x) -> Bytes16 {
        const Bytes16 above = reinterpret_cast<Bytes16>(x > nine);
        // For 11 this adds 48 + 11 + 39 = 98, the letter 'b'; for 9 the mask is 0 and 48 + 9 = 57
        // is the digit '9'.
        return x + static_cast<unsigned char>('0') + (above & static_cast<unsigned char>('a' - '0' - 10));
    };
    const Bytes16 h = ascii(hi);
    const Bytes16 l = ascii(lo);
    // The shuffle both GCC and clang know.
    const Bytes16 first = __builtin_shufflevector(h, l, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    // Indices 0 to 15 pick from h and 16 to 31 from l, so the two digits of a byte end up side by
    // side; this half covers bytes 8 to 15.
    const Bytes16 second = __builtin_shufflevector(h, l, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    store16(out, first);
    store16(out + 16, second);
}

constexpr char kDigits[] = "0123456789abcdef";

inline void hexByte(unsigned char b, char* out)
{
    out[0] = kDigits[b >> 4];
    out[1] = kDigits[b & 15];
}

} // namespace

QByteArray encryptBytes(QByteArrayView plain, QByteArrayView key, quint8 mask)
{
    const qsizetype n = plain.size();
    const qsizetype m = key.size();
    // Uninitialised, so every path below has to fill all 2n digits and the 8 of the header.
    QByteArray out(8 + 2 * n, Qt::Uninitialized);
    char* hexOut = out.data() + 8;
    uLong crc = crc32(0L, Z_NULL, 0);
    if (n > 0 && m > 0) {
        // The key repeated so that any 16 bytes from offset i mod m can be
        // read in one piece.
        QByteArray stream(16 * m + 16, Qt::Uninitialized);
        for (qsizetype i = 0; i < stream.size(); ++i)
            stream[i] = key[i % m];
        const Bytes16 maskV = {mask, mask, mask, mask, mask, mask, mask, mask, mask, mask, mask, mask, mask, mask, mask, mask};
        // Work in chunks that stay in the first-level cache: scramble, CRC, hex.
        constexpr qsizetype kChunk = 4096;
        std::array<char, kChunk> s;
        const char* p = plain.data();
        const char* k = stream.constData();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype len = std::min(kChunk, n - i);
            qsizetype j = 0;
            for (; j + 16 <= len; j += 16) {
                // The key position comes from i + j, the offset in the whole text, so the key runs
                // on across chunks: with a 3-byte key the second chunk starts at 4096 % 3 = 1. The
                // vector addition wraps in each byte without a carry into the next.
                const Bytes16 v = (load16(p + i + j) ^ maskV) + load16(k + (i + j) % m);
                store16(s.data() + j, v);
                hex16(v, hexOut + 2 * (i + j));
            }
            for (; j < len; ++j) {
                // The cast back to a byte gives the same wrap as the vector form: 0xF0 + 0x20 =
                // 0x110 becomes 0x10.
                const unsigned char v = static_cast<unsigned char>((static_cast<unsigned char>(p[i + j]) ^ mask)
                                                                   + static_cast<unsigned char>(k[(i + j) % m]));
                s[j] = static_cast<char>(v);
                hexByte(v, hexOut + 2 * (i + j));
            }
            crc = crc32(crc, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(len));
            i += len;
        }
    } else if (n > 0) {
        // Without a key byte there is nothing to add: only the mask applies.
        QByteArray s(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i) {
            s[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) ^ mask);
            hexByte(static_cast<unsigned char>(s[i]), hexOut + 2 * i);
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(s.constData()), static_cast<uInt>(n));
    }
    // A CRC of 0x12345678 is written as "78125634".
    const quint32 c = static_cast<quint32>(crc);
    // Header byte order 0, 3, 1, 2 of the little-endian CRC.
    hexByte(c & 0xFF, out.data());
    hexByte((c >> 24) & 0xFF, out.data() + 2);
    hexByte((c >> 8) & 0xFF, out.data() + 4);
    hexByte((c >> 16) & 0xFF, out.data() + 6);
    return out;
}

QString encrypt(const QString& text, const QString& key)
{
    return QString::fromLatin1(encryptBytes(text.toUtf8(), key.toUtf8(), scramblerMask()));
}

quint8 scramblerMask() { return platform::Settings::instance().scramblerMask(); }

QString scramblerKey() { return platform::Settings::instance().scramblerKey(); }

std::optional<QByteArray> uncompress(const QByteArray& data, qsizetype uncompressedLength)
{
    if (data.isEmpty())
        return data;
    // zlib counts its buffers in uInt, so a larger size would be cut by the casts below.
    if (uncompressedLength < 0 || uncompressedLength > std::numeric_limits<uInt>::max()
        || data.size() > std::numeric_limits<uInt>::max())
        return std::nullopt;
    QByteArray out(uncompressedLength, '\0');
    // Zeroed because inflateInit() reads the allocator fields, where null selects zlib's own.
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // One call has to reach the end of the stream. If the output fills up first, the status is not
    // Z_STREAM_END and nothing is returned; if the stream holds less, the rest of the buffer keeps
    // its zeros.
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    const bool ended = status == Z_STREAM_END;
    // inflateEnd() stands first in the condition so that it also frees the state after a failed
    // inflate.
    if (inflateEnd(&stream) != Z_OK || !ended)
        return std::nullopt;
    return out;
}

} // namespace VBUtility
