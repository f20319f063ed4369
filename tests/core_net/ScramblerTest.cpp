/*
 * Checks the client's scrambler against fixed answers, by its shape and by a round trip through
 * the fixture service's own inverse, then checks the one-call zlib inflate. Scrambled output is
 * lowercase hex of a four-byte header and a body as long as the plain text. Each body byte is the
 * plain byte XORed with the mask, then added modulo 256 to the key byte at that position, and the
 * header holds the body's CRC-32 in shuffled order.
 */
#include "core/net/Scrambler.h"

#include "platform/foundation/Settings.h"
#include "tools/fixture-service/FixtureService.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

struct Vector {
    const char* text;
    const char* key;
    int mask;
    // Header first, then the body. For "{}" with mask 90 the first body byte is (0x7b ^ 0x5a) +
    // 0x70 = 0x91; for 啵啵窝 it is 0xbf + 0x70 = 0x12f, kept as 0x2f.
    const char* hex;
};

// Known answers worked out apart from the client (a few lines of Python over zlib).
const Vector kVectors[] = {
    {"", "pebbletorn", 90, "00000000"},
    {"{}", "pebbletorn", 90, "afcd668d918c"},
    {"A", "pebbletorn", 90, "25a8b5688b"},
    {"{\"cid\":\"PNTXC7110\"}", "pebbletorn", 90, "708a5e3491dd9b95aaddd4e77c827e677bcfd7d0dee799"},
    {"啵啵窝", "pebbletorn", 90, "9d2667852f3451213b54315f39"},
    {"{}", "pebbletorn", 0, "8cb2bb57ebe2"},
    {"hello world, 16+ bytes here!", "k", 7, "c0991125dacdd6d6d392dbd3e0d6ce9692a19c9792d0e9decddf92dacde0cd91"},
};

TEST(Scrambler, KnownVectors)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.text);
        const QByteArray out = VBUtility::encryptBytes(QByteArray(v.text), QByteArray(v.key), quint8(v.mask));
        EXPECT_EQ(out, QByteArray(v.hex));
    }
}

TEST(Scrambler, TextFormUsesSettingsMaskAndUtf8)
{
    const quint8 mask = platform::Settings::instance().scramblerMask();
    EXPECT_EQ(mask, 90) << "the settings file fixes the mask byte";
    EXPECT_EQ(VBUtility::scramblerKey(), QStringLiteral("pebbletorn"));
    EXPECT_EQ(VBUtility::encrypt(QStringLiteral("啵啵窝"), QStringLiteral("pebbletorn")),
              QStringLiteral("9d2667852f3451213b54315f39"));
    // No text leaves no body, and the CRC-32 of nothing is 0, so the bare header remains.
    EXPECT_EQ(VBUtility::encrypt(QString(), QStringLiteral("pebbletorn")), QStringLiteral("00000000"));
}

TEST(Scrambler, LengthAndDigitsForEveryLength)
{
    static const QRegularExpression lowerHex(QStringLiteral("^[0-9a-f]*$"));
    for (int n = 0; n < 300; ++n) {
        const QByteArray plain(n, 'x');
        const QByteArray out = VBUtility::encryptBytes(plain, "pebbletorn", 90);
        // Two digits for each of the n body bytes and the 4 header bytes: n = 0 gives 8, n = 299
        // gives 606.
        ASSERT_EQ(out.size(), 2 * n + 8);
        ASSERT_TRUE(lowerHex.match(QString::fromLatin1(out)).hasMatch());
    }
}

TEST(Scrambler, KeyByteAtPositionIsIndexModKeyLength)
{
    // With plain bytes equal to the mask, the XOR gives 0 and the body is the key stream.
    const QByteArray key = "pebbletorn";
    // 37 is no multiple of the key's 10 bytes, so the key repeats three times and stops partway,
    // at key[6].
    const QByteArray plain(37, char(90));
    const QByteArray body = QByteArray::fromHex(VBUtility::encryptBytes(plain, key, 90)).mid(4);
    ASSERT_EQ(body.size(), 37);
    for (int i = 0; i < body.size(); ++i)
        EXPECT_EQ(body[i], key[i % key.size()]) << "position " << i;
}

TEST(Scrambler, RoundTripThroughTheServiceInverse)
{
    QRandomGenerator rng(20261214);
    const QList<QByteArray> keys{"pebbletorn", "k", "abc", QByteArray("\xff\x01\x80", 3)};
    // Lengths around the 16-byte vector step and the 4096-byte chunk.
    const QList<int> lengths{0, 1, 15, 16, 17, 31, 33, 4095, 4096, 4097, 8200, 65536};
    for (const QByteArray& key : keys) {
        for (int n : lengths) {
            QByteArray plain(n, Qt::Uninitialized);
            for (int i = 0; i < n; ++i)
                plain[i] = char(rng.bounded(256));
            const quint8 mask = quint8(rng.bounded(256));
            const QByteArray hex = VBUtility::encryptBytes(plain, key, mask);
            QString error;
            const auto back = fixture::unscramble(hex, key, mask, &error);
            ASSERT_TRUE(back.has_value()) << error.toStdString() << " n=" << n;
            EXPECT_EQ(*back, plain) << "n=" << n;
            // Comparing the fixture's scrambled form too ties both sides to the same bytes, not
            // just to a pair that undoes each other.
            EXPECT_EQ(fixture::scramble(plain, key, mask), hex) << "n=" << n;
        }
    }
}

TEST(Scrambler, HeaderCarriesCrcBytesInOrder0312)
{
    const QByteArray bytes = QByteArray::fromHex(VBUtility::encryptBytes("some parameter text", "pebbletorn", 90));
    const QByteArray body = bytes.mid(4);
    // The CRC is taken over the scrambled body, not the plain text.
    const quint32 c = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    // A CRC of 0x44332211 is laid out as 11 44 22 33.
    EXPECT_EQ(quint8(bytes[0]), c & 0xFF);
    EXPECT_EQ(quint8(bytes[1]), (c >> 24) & 0xFF);
    EXPECT_EQ(quint8(bytes[2]), (c >> 8) & 0xFF);
    EXPECT_EQ(quint8(bytes[3]), (c >> 16) & 0xFF);
}

TEST(Inflate, OneCallInflate)
{
    const QByteArray plain = QByteArray("啵啵窝 pets ").repeated(50);
    const QByteArray packed = qCompress(plain).mid(4); // qCompress prefixes the length
    const auto out = VBUtility::uncompress(packed, plain.size());
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, plain);
    // Empty input is a success with empty output, unlike the short buffer and the malformed stream
    // below, which give no value.
    EXPECT_EQ(VBUtility::uncompress(QByteArray(), 10).value(), QByteArray());
    EXPECT_FALSE(VBUtility::uncompress(packed, plain.size() - 1).has_value()) << "too small a buffer does not end the stream";
    EXPECT_FALSE(VBUtility::uncompress("not a zlib stream", 100).has_value());
}

} // namespace
