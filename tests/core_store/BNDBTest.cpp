/*
 * Checks the entity store BNDB against a real SQLite file, with VBUserStoreEntity as the stored
 * class. An entity serves both as a row to write and as an example to search by: the fields set on
 * it become the values or the conditions, and the fields left out are ignored. Each test gets a
 * fresh sandbox folder with the table already created. Two tests also read the file with the
 * sqlite3 command-line tool, which must therefore be installed where the tests run.
 */
#include "core/session/BNDB.h"
#include "core/session/VBUserStoreEntity.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>

using Row = VBUserStoreEntity;

namespace {

class EntityStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(Row::staticClassInfo())); }

    // Builds a row or an example from the named fields only. The rest stay absent, which matters
    // because an absent field is no condition in a search and stays nil when stored.
    static std::shared_ptr<Row> row(std::initializer_list<std::pair<Row::Field, QVariant>> values)
    {
        auto r = std::make_shared<Row>();
        for (const auto& [f, v] : values)
            r->setValue(f, v);
        return r;
    }
    static QList<std::shared_ptr<Row>> select(const Row& example)
    {
        // No value means the database could not be asked, and an empty list means it gave no rows.
        // The first is reported as a failure here, and the test goes on with an empty list.
        auto rows = BNDB::selectWhereAs(example);
        EXPECT_TRUE(rows.has_value());
        return rows.value_or(QList<std::shared_ptr<Row>>());
    }

    // A member, so it is constructed before SetUp runs and the table is created inside the
    // sandbox. It goes away with the test object.
    testing_support::FreshSandbox m_sandbox;
};

TEST_F(EntityStoreTest, TableNameFileAndSchemaFollowTheClass)
{
    EXPECT_EQ(BNDB::tableNameFromEntityClass(Row::staticClassInfo()), "table_VBUserStoreEntity");
    const QString path = BNDB::pathInDocumentWithFileName("DB.sqlite3");
    EXPECT_TRUE(path.endsWith("/Documents/DB.sqlite3")) << path.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    // Creating again is harmless and leaves one table.
    EXPECT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(Row::staticClassInfo()));

    QProcess sqlite;
    sqlite.start("sqlite3", {path, "PRAGMA table_info(table_VBUserStoreEntity);"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed().split('\n');
    const QStringList expected = {"_id|INTEGER", "woID|REAL", "nickname|TEXT", "icon|TEXT", "familyName|TEXT",
                                  "age|TEXT", "city|TEXT", "isMale|REAL", "isCurrentUser|REAL", "infoString|TEXT",
                                  "coinDetailString|TEXT", "aNewCoinCount|REAL"};
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split('|');
        ASSERT_GE(cols.size(), 3);
        EXPECT_EQ(cols[1] + "|" + cols[2], expected[i]);
    }
    sqlite.start("sqlite3", {path, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name LIKE 'table_%';"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), "1");
}

TEST_F(EntityStoreTest, QuotesChineseAndJsonRoundTripAndAreReadableBySqliteTool)
{
    // The nickname holds single and double quotes and something that looks like the end of a
    // statement. If the value were pasted into the SQL text, the statement would break or the
    // table would be dropped; it has to come back letter for letter.
    const QString nick = QStringLiteral("O'Brien的\"豆豆\"'); DROP TABLE table_VBUserStoreEntity; --");
    const QString json = QStringLiteral("{\"BN_KEY_CLASS_NAME\":\"VBUser\",\"nickname\":\"小白'\",\"woid\":12345}");
    ASSERT_TRUE(BNDB::insert(*row({{Row::WoID, 12345}, {Row::Nickname, nick}, {Row::City, QStringLiteral("上海")},
                                   {Row::InfoString, json}})));

    const auto found = select(*row({{Row::Nickname, nick}}));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->nickname(), nick);
    EXPECT_EQ(found[0]->infoString(), json);
    EXPECT_EQ(found[0]->value(Row::City).toString(), QStringLiteral("上海"));

    // The file is an ordinary SQLite database: the command-line tool reads the same row.
    QProcess sqlite;
    sqlite.start("sqlite3", {BNDB::pathInDocumentWithFileName("DB.sqlite3"),
                             "SELECT woID, city, nickname FROM table_VBUserStoreEntity;"});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    // The woID column is of type REAL, so the tool prints the stored integer 12345 as 12345.0.
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(),
              QStringLiteral("12345.0|上海|") + nick);
}

TEST_F(EntityStoreTest, NumbersComeBackAsFloatingNumbersAndMatchAsNumbers)
{
    // One number goes in as text and one as an integer, and both come back as doubles because
    // their columns are REAL. The search with the integer 12345 still finds the row stored from
    // the text.
    ASSERT_TRUE(BNDB::insert(*row({{Row::WoID, QStringLiteral("12345")}, {Row::IsMale, 1}})));
    const auto rows = select(*row({{Row::WoID, 12345}}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->woID().typeId(), QMetaType::Double);
    EXPECT_EQ(rows[0]->woID().toDouble(), 12345.0);
    EXPECT_EQ(rows[0]->value(Row::IsMale).typeId(), QMetaType::Double);
    EXPECT_EQ(rows[0]->value(Row::IsMale).toDouble(), 1.0);
    // Absent columns stay nil.
    EXPECT_FALSE(rows[0]->value(Row::Nickname).isValid());
}

TEST_F(EntityStoreTest, SelectUpdateAndDeleteByExample)
{
    ASSERT_TRUE(BNDB::insert(*row({{Row::WoID, 1}, {Row::Nickname, "团子"}, {Row::IsCurrentUser, 1}})));
    ASSERT_TRUE(BNDB::insert(*row({{Row::WoID, 2}, {Row::Nickname, "可乐"}, {Row::IsCurrentUser, 0}})));
    ASSERT_TRUE(BNDB::insert(*row({{Row::WoID, 3}, {Row::Nickname, "布丁"}, {Row::IsCurrentUser, 0}})));

    EXPECT_EQ(select(Row()).size(), 3); // an empty example selects every row
    EXPECT_TRUE(select(*row({{Row::Nickname, "没有"}})).isEmpty());
    EXPECT_EQ(select(*row({{Row::IsCurrentUser, 0}})).size(), 2);

    // Update by example: only the matching row changes.
    ASSERT_TRUE(BNDB::updateWhere(*row({{Row::WoID, 2}}), *row({{Row::Nickname, "可乐'二号"}, {Row::IsCurrentUser, 1}})));
    auto two = select(*row({{Row::WoID, 2}}));
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0]->nickname(), QStringLiteral("可乐'二号"));
    // Row 1 was flagged from the start and row 2 has just been flagged, so two rows match.
    EXPECT_EQ(select(*row({{Row::IsCurrentUser, 1}})).size(), 2);
    EXPECT_EQ(select(*row({{Row::WoID, 3}}))[0]->nickname(), QStringLiteral("布丁"));

    // Examples without present properties are refused, not run over every row.
    EXPECT_FALSE(BNDB::deleteWhere(Row()));
    EXPECT_FALSE(BNDB::updateWhere(Row(), *row({{Row::IsCurrentUser, 0}})));
    EXPECT_FALSE(BNDB::updateWhere(*row({{Row::WoID, 1}}), Row()));
    EXPECT_FALSE(BNDB::insert(Row()));
    EXPECT_EQ(select(Row()).size(), 3);

    // Row 1 carries both values of this example; the two others must stay.
    ASSERT_TRUE(BNDB::deleteWhere(*row({{Row::WoID, 1}, {Row::Nickname, "团子"}})));
    const auto left = select(Row());
    ASSERT_EQ(left.size(), 2);
    for (const auto& r : left)
        EXPECT_NE(r->woID().toDouble(), 1.0);
}

TEST_F(EntityStoreTest, UnopenableFileGivesNothingAndAMissingTableGivesAnEmptyList)
{
    // A folder where the file should be: it cannot be opened as a database.
    const QString path = BNDB::pathInDocumentWithFileName("DB.sqlite3");
    // Putting a folder in the file's place makes opening fail without any need to change access
    // rights. Reading then gives no value at all, and inserting returns false.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(BNDB::selectWhere(Row()).has_value());
    EXPECT_FALSE(BNDB::insert(*row({{Row::WoID, 1}})));
    ASSERT_TRUE(QDir(path).removeRecursively());

    // A fresh file without the table: the statement fails, the list is empty.
    auto rows = BNDB::selectWhere(Row());
    // With the folder gone the next call can open a new file, but the table went with the old one.
    // This case has a value that is an empty list, so callers can tell it from a database that
    // does not open.
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->isEmpty());
}

TEST_F(EntityStoreTest, DescriptionListsDeclaredProperties)
{
    auto r = row({{Row::WoID, 7}});
    // The entity's own description names the fields that are set. The qualified BNObject call
    // below skips the override and lists the declared properties, with '(null)' for the absent
    // ones.
    EXPECT_EQ(r->description(), "VBUserStoreEntity woID = 7");
    EXPECT_TRUE(r->BNObject::description().startsWith("woID = '7', nickname = '(null)', "));
    EXPECT_TRUE(r->BNObject::description().endsWith("aNewCoinCount = '(null)'"));
}

} // namespace
