/*
 * Pins down how loosely typed QVariant values are read as numbers, booleans and text, how counts
 * add up, how maps and lists are accessed, and how JSON is read and written. A table of cases runs
 * through five conversion functions at once, so one row shows how the same value looks to each of
 * them. The remaining tests share one distinction: an invalid QVariant means nil, while a JSON
 * null is a valid QVariant holding nullptr, which the accessors turn into nil but the JSON
 * functions keep.
 */
#include "platform/foundation/Values.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <limits>

using namespace platform;

namespace {

// Unlike QVariant(), this is valid and carries the nullptr type, which is how a JSON null is
// represented here.
QVariant null() { return QVariant::fromValue(nullptr); }

// One input value with the answer expected from each conversion; label appears in failure
// messages, since the test names are bare indexes.
struct ConversionCase {
    const char* label;
    QVariant value;
    qint64 integer;
    int int32;
    double dbl;
    bool boolean;
    QString text; // null QString = nil
};

class ConversionTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTable, ReadsLikeTheServiceValues)
{
    const ConversionCase& c = GetParam();
    // Fractions are cut toward zero, so -2.9 gives -2. Text is read as far as it forms an integer:
    // "12.5kg" gives 12 and "1.5e3" gives 1. Values beyond 64 bits stop at the limit.
    EXPECT_EQ(toInteger(c.value), c.integer) << c.label;
    // Clamped to 32 bits and not cut down to the low bits: 6000000000 is above 2147483647, so it
    // reads as kMax32.
    EXPECT_EQ(toInt(c.value), c.int32) << c.label;
    // Here text may have a fraction and an exponent, so "1.5e3" is 1500 although toInteger makes
    // it 1. The incomplete exponent in "3e" is ignored, giving 3.
    EXPECT_DOUBLE_EQ(toDouble(c.value), c.dbl) << c.label;
    // Numbers and text follow different rules: the double 0.5 is true because it is not zero, yet
    // the text "0.9" is false. Words count as well, with "YES", "true" and even "Tuesday" true,
    // but "NO" and "abc" false.
    EXPECT_EQ(toBool(c.value), c.boolean) << c.label;
    // A whole double loses its fraction, so 5.0 becomes "5". 1e6 is written out as "1000000",
    // while 1e17 takes exponent form as "1e+17".
    EXPECT_EQ(toText(c.value), c.text) << c.label;
    // Needed besides the comparison above, because a null QString equals an empty one; this tells
    // nil from the text "".
    EXPECT_EQ(toText(c.value).isNull(), c.text.isNull()) << c.label;
}

const qint64 kMax64 = std::numeric_limits<qint64>::max();
const qint64 kMin64 = std::numeric_limits<qint64>::min();
const int kMax32 = std::numeric_limits<int>::max();
const int kMin32 = std::numeric_limits<int>::min();

// Cases are named by index because gtest allows just letters, digits and underscores in a name,
// and the labels contain spaces and signs. Several rows come in pairs that differ by kind alone,
// such as the double 0.5 and the text ".5", so keep both when changing a rule.
INSTANTIATE_TEST_SUITE_P(
    Values, ConversionTable,
    ::testing::Values(
        ConversionCase{"nil", QVariant(), 0, 0, 0.0, false, QString()},
        ConversionCase{"json null", null(), 0, 0, 0.0, false, QString()},
        ConversionCase{"integer 12", QVariant(qint64(12)), 12, 12, 12.0, true, "12"},
        ConversionCase{"integer 0", QVariant(qint64(0)), 0, 0, 0.0, false, "0"},
        ConversionCase{"negative integer", QVariant(-7), -7, -7, -7.0, true, "-7"},
        ConversionCase{"big id", QVariant(qint64(6000000000)), 6000000000, kMax32, 6000000000.0, true, "6000000000"},
        ConversionCase{"double 523.7", QVariant(523.7), 523, 523, 523.7, true, "523.7"},
        ConversionCase{"double 5.0", QVariant(5.0), 5, 5, 5.0, true, "5"},
        ConversionCase{"double -2.9 truncates", QVariant(-2.9), -2, -2, -2.9, true, "-2.9"},
        ConversionCase{"double 0.5 is true", QVariant(0.5), 0, 0, 0.5, true, "0.5"},
        ConversionCase{"double 0.1", QVariant(0.1), 0, 0, 0.1, true, "0.1"},
        ConversionCase{"double 1e6", QVariant(1e6), 1000000, 1000000, 1e6, true, "1000000"},
        ConversionCase{"double 1e17", QVariant(1e17), 100000000000000000, kMax32, 1e17, true, "1e+17"},
        ConversionCase{"double 0.0001", QVariant(0.0001), 0, 0, 0.0001, true, "0.0001"},
        ConversionCase{"double 1.5e-5", QVariant(1.5e-5), 0, 0, 1.5e-5, true, "1.5e-05"},
        ConversionCase{"double 1e300 saturates", QVariant(1e300), kMax64, kMax32, 1e300, true, "1e+300"},
        ConversionCase{"bool true", QVariant(true), 1, 1, 1.0, true, "1"},
        ConversionCase{"bool false", QVariant(false), 0, 0, 0.0, false, "0"},
        ConversionCase{"text 12abc", QVariant("12abc"), 12, 12, 12.0, true, "12abc"},
        ConversionCase{"text abc", QVariant("abc"), 0, 0, 0.0, false, "abc"},
        ConversionCase{"text empty", QVariant(""), 0, 0, 0.0, false, ""},
        ConversionCase{"text spaced", QVariant("  \t-42x"), -42, -42, -42.0, true, "  \t-42x"},
        ConversionCase{"text plus", QVariant("+8"), 8, 8, 8.0, true, "+8"},
        ConversionCase{"text decimal", QVariant("12.5kg"), 12, 12, 12.5, true, "12.5kg"},
        ConversionCase{"text exponent", QVariant("1.5e3"), 1, 1, 1500.0, true, "1.5e3"},
        ConversionCase{"text bare e", QVariant("3e"), 3, 3, 3.0, true, "3e"},
        ConversionCase{"text leading dot", QVariant(".5"), 0, 0, 0.5, false, ".5"},
        ConversionCase{"text 0", QVariant("0"), 0, 0, 0.0, false, "0"},
        ConversionCase{"text 007", QVariant("007"), 7, 7, 7.0, true, "007"},
        ConversionCase{"text 0.9 is false", QVariant("0.9"), 0, 0, 0.9, false, "0.9"},
        ConversionCase{"text YES", QVariant("YES"), 0, 0, 0.0, true, "YES"},
        ConversionCase{"text yes", QVariant("yes"), 0, 0, 0.0, true, "yes"},
        ConversionCase{"text true", QVariant("true"), 0, 0, 0.0, true, "true"},
        ConversionCase{"text Tuesday", QVariant("Tuesday"), 0, 0, 0.0, true, "Tuesday"},
        ConversionCase{"text false", QVariant("false"), 0, 0, 0.0, false, "false"},
        ConversionCase{"text NO", QVariant("NO"), 0, 0, 0.0, false, "NO"},
        ConversionCase{"text -1", QVariant("-1"), -1, -1, -1.0, true, "-1"},
        ConversionCase{"text 9", QVariant("9"), 9, 9, 9.0, true, "9"},
        ConversionCase{"text overflow", QVariant("99999999999999999999"), kMax64, kMax32, 1e20, true,
                       "99999999999999999999"},
        ConversionCase{"text underflow", QVariant("-99999999999999999999"), kMin64, kMin32, -1e20, true,
                       "-99999999999999999999"},
        ConversionCase{"text min int64", QVariant("-9223372036854775808"), kMin64, kMin32, -9223372036854775808.0,
                       true, "-9223372036854775808"},
        ConversionCase{"text 中文", QVariant("中文"), 0, 0, 0.0, false, "中文"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Values, CountsStayAtTheLimitsInsteadOfWrapping)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    constexpr qint64 bottom = std::numeric_limits<qint64>::min();
    EXPECT_EQ(addCounts(3, 4), 7);
    EXPECT_EQ(addCounts(top, 3), top);
    EXPECT_EQ(addCounts(3, top), top);
    EXPECT_EQ(addCounts(bottom, -1), bottom);
    // Reaching the limit is not sticky: a sum that fits is computed normally, even from the top
    // value.
    EXPECT_EQ(addCounts(top, -1), top - 1);
    // The text has 21 digits, so it already reads as the top value, and adding 1 must stay there.
    EXPECT_EQ(countPlus(QVariant(QStringLiteral("218446744073709551616")), 1), top);
    EXPECT_EQ(countPlus(QVariant(2.5e20), 1), top);
    // Nil counts as 0, so the first increment gives 1.
    EXPECT_EQ(countPlus(QVariant(), 1), 1);
    EXPECT_EQ(countPlus(QVariant(QStringLiteral("-99999999999999999999")), -1), bottom);
}

TEST(Values, DictionaryAccessReadsAbsentAndNullAsNil)
{
    const QVariantMap d{{"id", qint64(42)}, {"name", "啵啵"}, {"gone", null()}, {"list", QVariantList{1, null()}},
                        {"obj", QVariantMap{{"code", "120"}}}};
    EXPECT_EQ(integerFor(d, "id"), 42);
    EXPECT_EQ(textFor(d, "id"), "42");
    EXPECT_EQ(textFor(d, "name"), "啵啵");
    // A key holding null and a key that is missing look the same to a caller: null text here, an
    // invalid value below.
    EXPECT_TRUE(textFor(d, "gone").isNull());
    EXPECT_TRUE(textFor(d, "missing").isNull());
    EXPECT_FALSE(valueFor(d, "gone").isValid());
    EXPECT_FALSE(valueFor(d, "missing").isValid());
    // Chains two accessors: the nested map is fetched first, then its text "120" is converted to a
    // number.
    EXPECT_EQ(intFor(mapFor(d, "obj"), "code"), 120);
    EXPECT_TRUE(mapFor(d, "name").isEmpty());
    // The null element is counted, so positions in the list stay as they were sent.
    EXPECT_EQ(listFor(d, "list").size(), 2);
    EXPECT_TRUE(listFor(d, "obj").isEmpty());
    const QVariantList l = listFor(d, "list");
    EXPECT_EQ(toInteger(valueAt(l, 0)), 1);
    // valueAt turns the stored null into nil, and indexes past either end give nil too, so callers
    // need no bounds check.
    EXPECT_FALSE(valueAt(l, 1).isValid());
    EXPECT_FALSE(valueAt(l, 2).isValid());
    EXPECT_FALSE(valueAt(l, -1).isValid());
    EXPECT_TRUE(mapAt(l, 0).isEmpty());
}

TEST(Values, GuardedSetterStoresOnlyWhenBothPresentAndNeverDeletes)
{
    QVariantMap d;
    setObject2(d, "a", QVariant());
    setObject2(d, "b", null());
    setObject2(d, QString(), "x");
    // Each of the three calls above lacks something: a value, a non-null value, or a key.
    EXPECT_TRUE(d.isEmpty());
    setObject2(d, "a", "1");
    // Storing nil over an existing entry leaves the old "1" in place; this setter cannot be used
    // to delete.
    setObject2(d, "a", QVariant());
    EXPECT_EQ(d.value("a"), QVariant("1"));
    setObject2(d, "a", 2);
    EXPECT_EQ(d.value("a"), QVariant(2));
    // An empty key that is not null is accepted, whereas the null QString() above was refused.
    setObject2(d, "", "empty key is a key");
    EXPECT_EQ(d.size(), 2);

    QVariantList l;
    addObject2(l, QVariant());
    addObject2(l, null());
    addObject2(l, "x");
    EXPECT_EQ(l, QVariantList{"x"});
}

TEST(Values, JsonIsCompactUtf8WithChineseAsIs)
{
    const QVariantMap d{{"name", "啵啵窝"}, {"n", qint64(3)}, {"d", 2.5}, {"ok", true}, {"list", QVariantList{"中", 1}}};
    const QByteArray json = writeJson(d);
    // The bytes can be compared exactly because QVariantMap iterates in key order, so the output
    // does not follow the order of insertion.
    EXPECT_EQ(json, QByteArray(R"({"d":2.5,"list":["中",1],"n":3,"name":"啵啵窝","ok":true})"));
    EXPECT_FALSE(json.contains(' '));
    EXPECT_FALSE(json.contains("\\u"));
    const QVariant back = readJson(json);
    EXPECT_EQ(back.toMap(), d);
    // The map comparison above treats equal numbers of different types as equal, so the types are
    // checked separately: 3 must return as an integer and 2.5 as a double.
    EXPECT_EQ(back.toMap().value("n").typeId(), QMetaType::LongLong);
    EXPECT_EQ(back.toMap().value("d").typeId(), QMetaType::Double);
    EXPECT_EQ(writeJson(QVariantMap()), "{}");
}

TEST(Values, JsonFragmentsReadAndWrite)
{
    EXPECT_EQ(readJson("12").toLongLong(), 12);
    EXPECT_EQ(readJson("\"啵\"").toString(), "啵");
    // A null that was read successfully has the Nullptr type, which keeps it apart from the
    // invalid QVariant returned on failure.
    EXPECT_EQ(readJson(" null ").typeId(), QMetaType::Nullptr);
    EXPECT_TRUE(readJson("true").toBool());
    EXPECT_EQ(readJson("1.25").toDouble(), 1.25);
    EXPECT_EQ(writeJson("啵"), "\"啵\"");
    EXPECT_EQ(writeJson(qint64(7)), "7");
    EXPECT_EQ(writeJson(null()), "null");
}

TEST(Values, JsonReadRefusesBrokenText)
{
    QString error;
    for (const QByteArray& bad : {QByteArray(""), QByteArray("{"), QByteArray("1,2"), QByteArray("]"),
                                  QByteArray("[1],[2]"), QByteArray("{\"a\":}"), QByteArray("abc")}) {
        // "1,2" and "[1],[2]" start with a complete value; the text left over after it must make
        // the read fail.
        EXPECT_FALSE(readJson(bad, &error).isValid()) << bad.constData();
        EXPECT_FALSE(error.isEmpty()) << bad.constData();
    }
    EXPECT_TRUE(readJson("[1]", &error).isValid());
    // The variable still held the message of the last failure, so a successful read has to clear
    // it.
    EXPECT_TRUE(error.isEmpty());
}

TEST(Values, JsonWriteRefusesWhatJsonCannotHold)
{
    EXPECT_TRUE(writeJson(QVariant()).isNull());
    // One value that cannot be written spoils the whole document: the result is a null array, not
    // JSON with the entry left out.
    EXPECT_TRUE(writeJson(QVariantMap{{"a", QVariant()}}).isNull());
    EXPECT_TRUE(writeJson(QVariantMap{{"a", std::numeric_limits<double>::quiet_NaN()}}).isNull());
    EXPECT_TRUE(writeJson(QVariantList{QByteArray("data")}).isNull());
    EXPECT_TRUE(writeJson(QDateTime::currentDateTime()).isNull());
    // An explicit null can be written, in contrast to the invalid QVariant under the same key
    // above.
    EXPECT_EQ(writeJson(QVariantMap{{"a", null()}}), R"({"a":null})");
}

TEST(Values, TextOfContainersIsTheirJson)
{
    EXPECT_EQ(toText(QVariantList{1, "a"}), R"([1,"a"])");
}

} // namespace
