#pragma once
#include "core/session/PropertyList.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;

// Base of the stored entities: plain objects whose state is their declared
// property list.
class BNObject : public Serializable {
public:
    // "name = 'value', " for every declared property, the last ", " removed.
    virtual QString description() const;
};

// One handle on the store's file. Opened and closed around each operation,
// so nothing stays open between calls.
class BNDatabase {
public:
    explicit BNDatabase(const QString& path);
    ~BNDatabase();
    BNDatabase(const BNDatabase&) = delete;
    BNDatabase& operator=(const BNDatabase&) = delete;

    bool open();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

private:
    QString m_path;
    sqlite3* m_db = nullptr;
};

// A small object store over "DB.sqlite3": one table per entity class, one
// column per declared property, rows matched by example (the present
// properties of an entity are the conditions). Values always travel as bound
// parameters; table and column names come only from the class's own property
// list. Main thread only.
class BNDB {
public:
    static bool createTableIfNotExistsViaEntityClass(const ClassInfo& entityClass);
    static bool insert(const Serializable& entity);
    static bool deleteWhere(const Serializable& example);
    static bool updateWhere(const Serializable& example, const Serializable& values);
    // New entities of the example's class, in the order SQLite returns them;
    // nothing when the file cannot be opened, empty when the statement fails.
    static std::optional<QList<std::shared_ptr<Serializable>>> selectWhere(const Serializable& example);
    template <class T>
    static std::optional<QList<std::shared_ptr<T>>> selectWhereAs(const T& example)
    {
        auto rows = selectWhere(example);
        if (!rows)
            return std::nullopt;
        QList<std::shared_ptr<T>> out;
        for (const auto& r : *rows)
            if (auto t = std::dynamic_pointer_cast<T>(r))
                out.append(t);
        return out;
    }

    static QString tableNameFromEntityClass(const ClassInfo& entityClass);
    static QString pathInDocumentWithFileName(const QString& fileName);
    // A new handle on the store's file, not yet open.
    static std::unique_ptr<BNDatabase> database();
    // The column type of a property: TEXT, REAL, BLOB or NULL.
    static QString columnType(const PropertyInfo& property);
};
