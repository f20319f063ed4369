/*
 * Stores objects in SQLite tables, with the SQL built from the property list of their class.
 * Property names go into the statement as quoted identifiers, while values are bound to "?" marks
 * in the same order. Each operation opens its own connection to the one database file, runs a
 * single statement and closes again, so no transaction spans two calls. An object also serves as
 * the search pattern: its non-null plain properties become the conditions, joined by AND. The
 * table has to be created before rows can be written to it.
 */
#include "core/session/BNDB.h"

#include "core/session/VBUtilityText.h"
#include "platform/foundation/Values.h"

#include <QByteArray>
#include <QStringList>
#include <sqlite3.h>

QString BNObject::description() const
{
    QString text;
    for (const PropertyInfo& p : classInfo().properties) {
        const QVariant v = p.get(*this);
        const QString value = platform::isNil(v) ? QStringLiteral("(null)") : platform::toText(v);
        // Both arguments go in with one arg() call, so a value that itself contains "%1" is not
        // substituted again.
        text += QStringLiteral("%1 = '%2', ").arg(p.name, value);
    }
    // Drops the ", " after the last property; with no properties the text is empty and stays so.
    text.chop(2);
    return text;
}

BNDatabase::BNDatabase(const QString& path) : m_path(path) {}

BNDatabase::~BNDatabase() { close(); }

bool BNDatabase::open()
{
    if (m_db)
        return true;
    const QByteArray file = m_path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        // Setting it to null lets a later open() try again.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

void BNDatabase::close()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

namespace {

// A property takes part in a statement when it is kept in plain form and has
// a value (present and not the null marker).
struct Present {
    QString name;
    QVariant value;
};

bool storable(const PropertyInfo& p) { return p.storage == PropertyStorage::Plain; }

// Leaving out nulls means that a null can be neither searched for nor written: a null property in
// a pattern matches any value, and in an update it leaves the column as it is.
QList<Present> presentProperties(const Serializable& entity)
{
    QList<Present> out;
    for (const PropertyInfo& p : entity.classInfo().properties) {
        if (!storable(p))
            continue;
        const QVariant v = p.get(entity);
        if (platform::isNil(v))
            continue;
        out.append({p.name, v});
    }
    return out;
}

// Names are quoted as identifiers; they come from the class's fixed list.
QString ident(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
            // After a failed prepare the pointer is null, which isValid() reports and which
            // sqlite3_finalize() accepts as a no-op.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }

    // Each value goes in as the text of its value, the form the store has
    // always written; the column's type turns numbers back into numbers.
    bool bindAll(const QList<QVariant>& values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            int rc;
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                // SQLite numbers its parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it
                // copy the bytes, which is needed because the local buffer is gone at the end of
                // this block, before the statement runs.
                rc = sqlite3_bind_blob(m_stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray text = platform::toText(v).toUtf8();
                rc = sqlite3_bind_text(m_stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                return false;
        }
        return true;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// True means that the statement ran, not that it touched a row: a delete or update that matches
// nothing also ends in SQLITE_DONE. A single step is enough, as the statements passed here return
// no rows.
bool execute(const QString& sql, const QList<QVariant>& values)
{
    auto db = BNDB::database();
    if (!db->open())
        return false;
    Statement st(db->handle(), sql);
    if (!st.isValid() || !st.bindAll(values))
        return false;
    const int rc = sqlite3_step(st.get());
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// "a = ? AND b = ?" over the present properties.
QString conditions(const QList<Present>& present, QList<QVariant>& values)
{
    QStringList parts;
    for (const Present& p : present) {
        // The mark and its value are added together, which keeps the nth "?" matched to the nth
        // value. Values are appended to whatever the caller has already collected.
        parts << ident(p.name) + QStringLiteral(" = ?");
        values << p.value;
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

QString BNDB::tableNameFromEntityClass(const ClassInfo& entityClass)
{
    // The class name is part of the table name, so renaming a class makes it use a different, new
    // table.
    return QStringLiteral("table_") + entityClass.className;
}

QString BNDB::pathInDocumentWithFileName(const QString& fileName)
{
    return VBUtility::pathInDocumentWithFileName(fileName);
}

std::unique_ptr<BNDatabase> BNDB::database()
{
    return std::make_unique<BNDatabase>(pathInDocumentWithFileName(QStringLiteral("DB.sqlite3")));
}

QString BNDB::columnType(const PropertyInfo& property)
{
    // Numbers are bound as text, and a REAL column turns "5" into 5.0, which reads back as a
    // double. SQLite takes NULL after a column name as a constraint and not as a type, so such a
    // column has no affinity and keeps text as text and bytes as bytes.
    switch (property.kind) {
    case PropertyKind::Text:
        return QStringLiteral("TEXT");
    case PropertyKind::Number:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("NULL");
    }
}

bool BNDB::createTableIfNotExistsViaEntityClass(const ClassInfo& entityClass)
{
    // A class C with a text property a and a number b gives "table_C" with the columns _id, "a"
    // TEXT and "b" REAL. An existing table is left as it is, so a property added to the class
    // later gets no column here, and an insert that names it fails.
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1(_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL")
                      .arg(ident(tableNameFromEntityClass(entityClass)));
    for (const PropertyInfo& p : entityClass.properties)
        if (storable(p))
            sql += QStringLiteral(",%1 %2").arg(ident(p.name), columnType(p));
    sql += QStringLiteral(");");
    return execute(sql, {});
}

bool BNDB::insert(const Serializable& entity)
{
    const QList<Present> present = presentProperties(entity);
    if (present.isEmpty())
        return false; // the statement would be invalid
    QStringList names, marks;
    QList<QVariant> values;
    // Properties without a value are not named at all, so their columns become NULL in the new
    // row.
    for (const Present& p : present) {
        names << ident(p.name);
        marks << QStringLiteral("?");
        values << p.value;
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                            .arg(ident(tableNameFromEntityClass(entity.classInfo())), names.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')));
    return execute(sql, values);
}

bool BNDB::deleteWhere(const Serializable& example)
{
    const QList<Present> present = presentProperties(example);
    if (present.isEmpty())
        return false; // never a delete of every row
    QList<QVariant> values;
    // conditions() also fills `values` while the text is built, so this must come before
    // execute().
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2;")
                            .arg(ident(tableNameFromEntityClass(example.classInfo())), conditions(present, values));
    return execute(sql, values);
}

bool BNDB::updateWhere(const Serializable& example, const Serializable& newValues)
{
    const QList<Present> where = presentProperties(example);
    const QList<Present> set = presentProperties(newValues);
    if (where.isEmpty() || set.isEmpty())
        return false;
    QStringList assignments;
    QList<QVariant> values;
    for (const Present& p : set) {
        assignments << ident(p.name) + QStringLiteral(" = ?");
        values << p.value;
    }
    // The SET values are already in the list when conditions() appends those of the WHERE part,
    // the order in which the marks stand in the text. Setting a where b is 2 gives SET "a" = ?
    // WHERE "b" = ? with the value of a first. The table is that of the example, so the new values
    // must use its column names.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3;")
                            .arg(ident(tableNameFromEntityClass(example.classInfo())),
                                 assignments.join(QLatin1Char(',')), conditions(where, values));
    return execute(sql, values);
}

// Unlike delete and update, a pattern without values is allowed and selects every row. No value is
// returned only when the database cannot be opened; a statement that cannot be prepared, such as
// one on a missing table, gives an empty list.
std::optional<QList<std::shared_ptr<Serializable>>> BNDB::selectWhere(const Serializable& example)
{
    const ClassInfo& info = example.classInfo();
    const QList<Present> present = presentProperties(example);
    QList<QVariant> values;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(ident(tableNameFromEntityClass(info)));
    if (!present.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions(present, values);
    sql += QLatin1Char(';');

    auto db = database();
    if (!db->open())
        return std::nullopt;
    QList<std::shared_ptr<Serializable>> rows;
    Statement st(db->handle(), sql);
    if (!st.isValid() || !st.bindAll(values) || !info.create)
        return rows;
    sqlite3_stmt* s = st.get();
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::shared_ptr<Serializable> object(info.create().release());
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
            // Columns are matched by name and not by position, so their order in the table does
            // not matter.
            const PropertyInfo* p = info.property(name);
            if (!p || !storable(*p))
                continue; // "_id" and columns the class no longer declares
            QVariant v;
            // The type is that of the stored value, not of the column, and each case uses the
            // matching reader so that SQLite converts nothing.
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                v = qint64(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                v = sqlite3_column_double(s, c);
                break;
            case SQLITE_TEXT:
                v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                      sqlite3_column_bytes(s, c));
                break;
            case SQLITE_BLOB:
                // The bytes are copied because SQLite's pointer is valid only until the next step.
                v = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
                break;
            default:
                // Continues with the next column, so the property keeps what create() gave it.
                continue; // NULL column: skipped
            }
            p->set(*object, v);
        }
        rows.append(object);
    }
    return rows;
}
