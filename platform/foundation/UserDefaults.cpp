/*
 * Keeps typed values in memory and mirrors them to a JSON file. Loading decodes the file into
 * m_values; setters change that map under m_mutex, mark it dirty and queue one write, which
 * encodes the whole map again. Readers look in the stored values first and then in the registered
 * defaults. The helpers lock the mutex themselves, so no caller may hold it, except around
 * writeLocked(), which needs it held.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

namespace platform {

namespace {

// JSON has no form for bytes or dates, so an object with exactly one of these keys stands for
// them: the bytes "hi" are stored as {"$data":"aGk="}.
const QString kData = QStringLiteral("$data");
const QString kDate = QStringLiteral("$date");
const QString kMap = QStringLiteral("$map");

bool isTag(const QString& k) { return k == kData || k == kDate || k == kMap; }

} // namespace

// Works recursively, and one value that cannot be stored fails the whole tree. Each call starts by
// setting *ok to true, so a caller looping over children must check it after each child, before
// the next call resets it.
QVariant encodeDefaultsValue(const QVariant& v, bool* ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QVariantMap{{kData, QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid())
            break;
        return QVariantMap{{kDate, v.toDateTime().toMSecsSinceEpoch()}};
    case QMetaType::QDate:
        // A plain date becomes the first moment of that day in local time and reads back as a
        // QDateTime.
        return QVariantMap{{kDate, v.toDate().startOfDay().toMSecsSinceEpoch()}};
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash is turned into a map here, so it reads back from the file as a QVariantMap.
        const QVariantMap in = v.toMap();
        QVariantMap out;
        for (auto it = in.cbegin(); it != in.cend(); ++it) {
            const QVariant e = encodeDefaultsValue(it.value(), ok);
            if (!*ok)
                return QVariant();
            out.insert(it.key(), e);
        }
        // A dictionary that looks like a tag is wrapped so it reads back as itself.
        if (out.size() == 1 && isTag(out.firstKey()))
            return QVariantMap{{kMap, out}};
        return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList out;
        for (const QVariant& item : v.toList()) {
            const QVariant e = encodeDefaultsValue(item, ok);
            if (!*ok)
                return QVariant();
            out.append(e);
        }
        return out;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::QString:
    // JSON null, as a file written elsewhere may hold inside a value.
    case QMetaType::Nullptr:
        return v;
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON cannot hold NaN or infinity, so these are refused. A float is widened to double.
        if (qIsFinite(v.toDouble()))
            return v.toDouble();
        break;
    default:
        break;
    }
    *ok = false;
    return QVariant();
}

QVariant decodeDefaultsValue(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = stored.toMap();
        // Tags are recognised only in maps of one entry; a map with "$date" beside other keys is
        // an ordinary dictionary.
        if (m.size() == 1) {
            const QString k = m.firstKey();
            if (k == kData)
                return QByteArray::fromBase64(m.first().toString().toLatin1());
            if (k == kDate)
                return QDateTime::fromMSecsSinceEpoch(toInteger(m.first()));
            // The wrapped entries are decoded one by one and not as a map. Otherwise
            // {"$map":{"$date":5}} would come back as a date instead of the dictionary
            // {"$date":5}.
            if (k == kMap) {
                QVariantMap out;
                const QVariantMap inner = m.first().toMap();
                for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                    out.insert(it.key(), decodeDefaultsValue(it.value()));
                return out;
            }
        }
        QVariantMap out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out.insert(it.key(), decodeDefaultsValue(it.value()));
        return out;
    }
    if (stored.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& item : stored.toList())
            out.append(decodeDefaultsValue(item));
        return out;
    }
    return stored;
}

// The path is compared on each call, so a moved sandbox is noticed at the next call. That call
// destroys the old object, and references to it end there.
UserDefaults& UserDefaults::standard()
{
    static std::unique_ptr<UserDefaults> current;
    static QMutex guard;
    QMutexLocker lock(&guard);
    const QString path = Sandbox::defaultsFilePath();
    if (!current || current->filePath() != path)
        current = std::make_unique<UserDefaults>(path); // the old one writes as it goes
    return *current;
}

// This object is the only lasting owner of the m_alive token, so the token expires with it and a
// queued write can tell that the object is gone.
UserDefaults::UserDefaults(const QString& filePath)
    : m_path(filePath)
    , m_alive(std::make_shared<bool>(true))
{
    load();
}

UserDefaults::~UserDefaults()
{
    QMutexLocker lock(&m_mutex);
    if (m_dirty)
        writeLocked();
}

void UserDefaults::load()
{
    QFile f(m_path);
    // A missing file is the normal first start: the values stay empty and nothing is marked dirty.
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QVariant root = readJson(f.readAll());
    if (root.typeId() != QMetaType::QVariantMap)
        return; // a broken file reads as empty; the next write replaces it
    const QVariantMap stored = root.toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_values.insert(it.key(), decodeDefaultsValue(it.value()));
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_values.constFind(key);
    // A JSON null loaded from the file counts as a stored value here and hides a registered
    // default.
    if (it != m_values.cend())
        return it.value();
    return m_registered.value(key);
}

bool UserDefaults::setObject(const QString& key, const QVariant& value)
{
    if (key.isNull())
        return false;
    if (isNil(value)) {
        removeObject(key);
        return true;
    }
    // The encoded result is dropped; the call only tests whether the value can be stored. Refusing
    // here lets writeLocked() encode without checking each value.
    bool ok = false;
    encodeDefaultsValue(value, &ok);
    if (!ok)
        return false;
    // arrayForKey() accepts only a QVariantList, so a string list is converted now and reads the
    // same before and after a reload.
    QVariant stored = value;
    if (value.typeId() == QMetaType::QStringList)
        stored = value.toList();
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, stored);
        m_dirty = true;
    }
    // Called after the lock's block has ended, because scheduleWrite() takes the same
    // non-recursive mutex.
    scheduleWrite();
    return true;
}

bool UserDefaults::setObject2(const QString& key, const QVariant& value)
{
    if (key.isNull() || isNil(value))
        return false;
    return setObject(key, value);
}

void UserDefaults::removeObject(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        // Removing an absent key changes nothing, so no write is queued.
        if (m_values.remove(key) == 0)
            return;
        m_dirty = true;
    }
    scheduleWrite();
}

bool UserDefaults::boolForKey(const QString& key) const { return toBool(objectForKey(key)); }
qint64 UserDefaults::integerForKey(const QString& key) const { return toInteger(objectForKey(key)); }
double UserDefaults::doubleForKey(const QString& key) const { return toDouble(objectForKey(key)); }

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return toText(v);
    default:
        return QString();
    }
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    // The kind is checked first because toByteArray() would also turn a text into bytes.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    // Likewise, toDateTime() would parse a text in ISO form into a date.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    QMutexLocker lock(&m_mutex);
    // Repeated calls merge: a key given again takes the newer default, and the others stay.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

bool UserDefaults::synchronize()
{
    // The lock is held through the file write, so no change can slip in between encoding the map
    // and clearing m_dirty.
    QMutexLocker lock(&m_mutex);
    if (!m_dirty)
        return true;
    return writeLocked();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    // Starts from the defaults and inserts the stored values over them, so a stored value wins for
    // a key in both.
    QVariantMap all = m_registered;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

void UserDefaults::scheduleWrite()
{
    {
        QMutexLocker lock(&m_mutex);
        // One queued write serves all changes made before it runs: ten setObject() calls in a row
        // give one file write.
        if (m_writeScheduled)
            return;
        m_writeScheduled = true;
    }
    std::weak_ptr<bool> alive = m_alive;
    asyncMain([this, alive] {
        if (alive.expired())
            return;
        {
            QMutexLocker lock(&m_mutex);
            // Cleared before writing, so that a change made after this point can queue a write of
            // its own. The lock must end before synchronize(), which takes it again.
            m_writeScheduled = false;
        }
        synchronize();
    });
}

bool UserDefaults::writeLocked()
{
    QVariantMap stored;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        bool ok = false;
        stored.insert(it.key(), encodeDefaultsValue(it.value(), &ok));
    }
    const QByteArray json = writeJson(stored);
    // QSaveFile does not create missing directories, so the path is made first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The data goes to a temporary file that replaces the old one only in commit(). After a
    // failure the old file remains and m_dirty stays true, so a later synchronize() or the
    // destructor tries again.
    QSaveFile f(m_path);
    if (json.isNull() || !f.open(QIODevice::WriteOnly))
        return false;
    f.write(json);
    // A failed write() also makes commit() fail, so this one check covers both.
    if (!f.commit())
        return false;
    m_dirty = false;
    return true;
}

} // namespace platform
