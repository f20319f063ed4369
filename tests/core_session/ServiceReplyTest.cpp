/*
 * Checks that a ServiceReply, which wraps a QJsonValue, gives the same values as
 * platform::readJson does for the same text, both as a whole and entry by entry. One helper builds
 * replies with Qt's parser and the other compares two value trees by kind as well as by value. The
 * remaining tests pin down how the result code is read and what empty, null, scalar and list
 * replies answer.
 */
#include "core/session/ServiceReply.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A reply as the envelope keeps it: Qt's parse of an object or array.
ServiceReply parsed(const QByteArray& text)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &e);
    // EXPECT rather than ASSERT, since gtest's fatal checks cannot be used in a function that
    // returns a value. After a failed parse the document is null and the reply becomes an empty
    // array.
    EXPECT_EQ(e.error, QJsonParseError::NoError) << text.constData();
    return ServiceReply(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
}

// Same kinds and values all the way down (QVariant's == would let a qint64
// equal a double or a bool).
::testing::AssertionResult sameTree(const QVariant& a, const QVariant& b, const QString& at = QStringLiteral("$"))
{
    // The kind is checked before the value, so 1 against 1.0 fails here even though the later !=
    // would call them equal.
    if (a.typeId() != b.typeId())
        return ::testing::AssertionFailure()
            << at.toStdString() << ": " << a.typeName() << " against " << (b.isValid() ? b.typeName() : "nil");
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // QVariantMap keeps its keys sorted, so the order of the entries in the text does not
        // matter.
        if (x.keys() != y.keys())
            return ::testing::AssertionFailure() << at.toStdString() << ": other keys";
        // The path grows with each level, for example $.data.list[0].id, and the first difference
        // found is the one reported.
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (auto r = sameTree(it.value(), y.value(it.key()), at + "." + it.key()); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return ::testing::AssertionFailure() << at.toStdString() << ": other length";
        for (qsizetype i = 0; i < x.size(); ++i)
            if (auto r = sameTree(x[i], y[i], at + "[" + QString::number(i) + "]"); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    // The kinds already match at this point, so two null markers are equal and have no value to
    // compare.
    if (a.typeId() == QMetaType::Nullptr)
        return ::testing::AssertionSuccess();
    if (a != b)
        return ::testing::AssertionFailure() << at.toStdString() << ": " << a.toString().toStdString() << " against "
                                             << b.toString().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ServiceReplyTest, ConvertsToTheSameValuesAsTheValueReader)
{
    // The texts aim at places where two readers could part: both ends of the qint64 range and one
    // past the upper end, whole numbers written as doubles, the smallest double, nulls inside
    // lists, escapes with a surrogate pair, and a repeated key.
    const char* texts[] = {
        R"({"bstatus":{"code":0,"desc":""},"data":{"list":[{"id":1,"name":"豆豆","tags":["猫","狗"]}]}})",
        R"({"big":9223372036854775807,"small":-9223372036854775808,"over":9223372036854775808,"half":0.5})",
        R"({"one":1.0,"exp":1e300,"neg":-0.0,"tiny":5e-324,"int":-42})",
        R"({"null":null,"list":[null,1,"a",true,false,{},[]],"nested":{"deeper":{"n":null}}})",
        R"({"esc":"a\"b\\c\/d\n\t\u4e2d\ud83d\udc36","empty":""})",
        R"({"a":1,"a":2,"b":{"c":[1,{"d":[2]}]}})",
        R"([1,"two",{"three":3},[4],null,true])",
        R"({})",
        R"([])",
    };
    for (const char* text : texts) {
        const ServiceReply reply = parsed(text);
        EXPECT_TRUE(sameTree(reply.toVariant(), platform::readJson(text))) << text;
        // The conversion to QVariant (for callbacks that take one) is the same tree.
        const QVariant implicit = reply;
        EXPECT_TRUE(sameTree(implicit, platform::readJson(text))) << text;
        // Each entry read alone is what the dictionary reading gives.
        const QVariantMap whole = platform::readJson(text).toMap();
        // For the list texts the dictionary is empty, so this loop does not run and only the
        // whole-tree checks apply.
        for (auto it = whole.cbegin(); it != whole.cend(); ++it) {
            EXPECT_TRUE(sameTree(reply.value(it.key()), platform::valueFor(whole, it.key()))) << text << " " << it.key().toStdString();
            // Asked of every entry whatever its kind, so that a number or text read as a
            // dictionary or list is compared as well.
            EXPECT_TRUE(sameTree(reply.mapFor(it.key()), platform::mapFor(whole, it.key()))) << text;
            EXPECT_TRUE(sameTree(reply.listFor(it.key()), platform::listFor(whole, it.key()))) << text;
        }
        EXPECT_TRUE(sameTree(reply.toMap(), whole)) << text;
    }
}

TEST(ServiceReplyTest, ResultCodeReadsLikeTheDictionaryReading)
{
    // Numbers are cut and texts read up to the first non-digit: 12.9 gives 12, "7abc" gives 7,
    // true gives 1. A null, absent or misplaced code gives 0, so 0 alone does not prove that the
    // reply carried a status.
    const struct {
        const char* json;
        qint64 code;
    } cases[] = {
        {R"({"bstatus":{"code":0,"desc":""}})", 0}, {R"({"bstatus":{"code":"120"}})", 120},
        {R"({"bstatus":{}})", 0},                   {R"({"bstatus":null})", 0},
        {R"({"bstatus":5})", 0},                    {R"([{"bstatus":{"code":3}}])", 0},
        {R"({"bstatus":{"code":-1}})", -1},         {R"({"bstatus":{"code":12.9}})", 12},
        {R"({"bstatus":{"code":true}})", 1},        {R"({"bstatus":{"code":null}})", 0},
        {R"({"bstatus":{"code":"7abc"}})", 7},      {R"({"data":{"bstatus":{"code":4}}})", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.json).resultCode(), c.code) << c.json;
    }
    EXPECT_EQ(ServiceReply().resultCode(), 0);
    EXPECT_EQ(ServiceReply(QJsonValue(3)).resultCode(), 0);
}

TEST(ServiceReplyTest, NilFragmentsAndKinds)
{
    // There are two sorts of nil. A default reply converts to an invalid QVariant, while one
    // holding JSON null converts to a null marker; isNil() is true for both.
    const ServiceReply none;
    EXPECT_TRUE(none.isNil());
    EXPECT_FALSE(none.isDictionary());
    EXPECT_FALSE(none.toVariant().isValid());
    EXPECT_TRUE(none.toMap().isEmpty());
    EXPECT_FALSE(none.value(QStringLiteral("x")).isValid());

    const ServiceReply null{QJsonValue(QJsonValue::Null)};
    EXPECT_TRUE(null.isNil());
    EXPECT_EQ(null.toVariant().typeId(), QMetaType::Nullptr);

    const ServiceReply seven{QJsonValue(qint64(7))};
    EXPECT_FALSE(seven.isNil());
    // A whole number has to stay an integer here, although QJsonValue can also hand it out as a
    // double.
    EXPECT_EQ(seven.toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(seven.toVariant().toLongLong(), 7);
    EXPECT_TRUE(seven.toMap().isEmpty());

    const ServiceReply list = parsed(R"([{"a":1}])");
    EXPECT_FALSE(list.isDictionary());
    EXPECT_FALSE(list.value(QStringLiteral("a")).isValid()) << "a list has no entries by key";
    EXPECT_TRUE(list.toMap().isEmpty());

    const ServiceReply dict = parsed(R"({"m":{"k":1},"l":[1],"s":"x","n":null})");
    EXPECT_TRUE(dict.isDictionary());
    // Asking for the wrong kind gives an empty container; a list is not turned into a dictionary,
    // nor the other way round.
    EXPECT_TRUE(dict.mapFor(QStringLiteral("l")).isEmpty());
    EXPECT_TRUE(dict.listFor(QStringLiteral("m")).isEmpty());
    EXPECT_TRUE(dict.mapFor(QStringLiteral("s")).isEmpty());
    EXPECT_EQ(dict.mapFor(QStringLiteral("m")).value(QStringLiteral("k")).toLongLong(), 1);
    EXPECT_EQ(dict.listFor(QStringLiteral("l")).size(), 1);
    // Reading by key drops the null marker that toVariant() keeps for a reply that is itself null.
    EXPECT_FALSE(dict.value(QStringLiteral("n")).isValid()) << "JSON null reads as nil";
    EXPECT_FALSE(dict.value(QStringLiteral("missing")).isValid());
}
