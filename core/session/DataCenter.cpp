/*
 * Keeps app-wide state in one lazily created object and takes in what the shell and the image
 * cache supply. Screen size and window live in a separate static, so they can be set before that
 * object exists; its constructor then derives the screen type from them. The pet tables are loaded
 * together from a bundled JSON file when either is first asked for. The cache size is counted on a
 * background queue, so its text and its counter function share a mutex.
 */
#include "core/session/DataCenter.h"

#include "core/session/PoboUser.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"

#include <QFile>
#include <QLocale>
#include <QMutex>

namespace {

struct ScreenFacts {
    QSizeF size;
    qreal statusBar = 20;
    QPointer<QObject> window;
};

ScreenFacts& screenFacts()
{
    static ScreenFacts f;
    return f;
}

// Guards both the counter function and m_imageCacheSize. It is not recursive, so
// `setImageCacheSize` and `imageCacheSize` must not be called with it held.
QMutex& cacheSizeMutex()
{
    static QMutex m;
    return m;
}

std::function<QString()>& cacheSizeCounter()
{
    static std::function<QString()> counter;
    return counter;
}

} // namespace

DataCenter& DataCenter::singleton()
{
    static DataCenter* instance = new DataCenter; // lives as long as the process
    return *instance;
}

DataCenter::DataCenter()
{
    m_deviceToken = QStringLiteral("00000000");
    const QStringList languages = QLocale::system().uiLanguages();
    // value(0) yields an empty string when the system reports no languages, where indexing would
    // be out of range.
    m_currentLanguage = languages.value(0);
    // If the shell has not told a size yet this gives 0; `setScreenSize` works the type out again
    // later.
    setScreenType(screenFacts().size);
    m_appPublish = platform::Settings::instance().appPublish();
    m_baseUrlString = m_appPublish ? platform::Settings::instance().releaseBaseUrl()
                                   : platform::Settings::instance().testBaseUrl();
    m_isOpenningDoor = true;
    m_unreadMsgCountLastFetchDate = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); // the distant past
    m_naviColors = {0xF96B61, 0x000000, 0xFFFFFF};
    m_naviColorIndex = 0;
}

void DataCenter::setScreenType(const QSizeF& size)
{
    // Only these exact portrait sizes are recognised: 320x568 gives 3, while 568x320 falls through
    // to 0.
    if (size == QSizeF(320, 480))
        m_screenType = 2;
    else if (size == QSizeF(320, 568))
        m_screenType = 3;
    else
        m_screenType = 0;
}

QSizeF DataCenter::screenSize() { return screenFacts().size; }

QSizeF DataCenter::appSize()
{
    const ScreenFacts& f = screenFacts();
    // Without a size there is nothing to take the status bar from. Otherwise 320x568 with a bar of
    // 20 gives 320x548.
    if (f.size.isEmpty())
        return QSizeF();
    return QSizeF(f.size.width(), f.size.height() - f.statusBar);
}

void DataCenter::setScreenSize(const QSizeF& size, qreal statusBarHeight)
{
    screenFacts().size = size;
    screenFacts().statusBar = statusBarHeight;
    // Comes after the facts are stored, because this call may create the singleton, whose
    // constructor reads them.
    singleton().setScreenType(size);
}

QObject* DataCenter::appWindow() { return screenFacts().window; }
void DataCenter::setAppWindow(QObject* window) { screenFacts().window = window; }

std::shared_ptr<PoboUser> DataCenter::poboUserWithID(const QString& id)
{
    // Qt treats a null string as equal to an empty one, so without this test a null id could match
    // a member whose ID is empty.
    if (id.isNull())
        return nullptr;
    for (const auto& u : singleton().m_nearbyUsers)
        if (u && u->ID == id)
            return u;
    return nullptr;
}

int DataCenter::totalMsgNum()
{
    const DataCenter& d = singleton();
    // m_unreadMsgCount is a separate counter and is not part of this sum.
    return d.m_unreadNormalMsgNum + d.m_unreadCommentMsgNum + d.m_unreadSystemMsgNum;
}

void DataCenter::setImageCacheSizeCounter(std::function<QString()> counter)
{
    QMutexLocker lock(&cacheSizeMutex());
    cacheSizeCounter() = std::move(counter);
}

void DataCenter::caculateImageCacheSize()
{
    platform::asyncGlobal([] {
        std::function<QString()> counter;
        {
            // The counter is copied under the lock but run outside it, so a long count does not
            // block readers, and `setImageCacheSize` can take the same mutex without deadlock.
            QMutexLocker lock(&cacheSizeMutex());
            counter = cacheSizeCounter();
        }
        singleton().setImageCacheSize(counter ? counter() : QString());
        // Posted after the size is stored, so an observer that reads `imageCacheSize` gets the new
        // text.
        platform::NotificationCenter::defaultCenter().post(kNoteCacheSizeCaculated);
    });
}

QString DataCenter::imageCacheSize() const
{
    QMutexLocker lock(&cacheSizeMutex());
    return m_imageCacheSize;
}

void DataCenter::setImageCacheSize(const QString& v)
{
    QMutexLocker lock(&cacheSizeMutex());
    m_imageCacheSize = v;
}

void DataCenter::setUnreadMsgCount(int v)
{
    // An equal value sends no signal, so a slot that writes the same count back cannot start a
    // loop.
    if (m_unreadMsgCount == v)
        return;
    m_unreadMsgCount = v;
    Q_EMIT unreadMsgCountChanged(v);
}

void DataCenter::setGroupNewsNum(int v)
{
    if (m_groupNewsNum == v)
        return;
    // Stored before the signal, so slots calling the getter see the new count.
    m_groupNewsNum = v;
    Q_EMIT groupNewsNumChanged(v);
}

const QHash<QString, QString>& DataCenter::petRaces()
{
    // The optional tells "not read yet" from "read but empty". Reading sets both tables even when
    // the file is missing, so the dereference below holds.
    if (!m_petRaces)
        readRacesAndFamilies();
    return *m_petRaces;
}

const QHash<QString, QString>& DataCenter::petFamilies()
{
    if (!m_petFamilies)
        readRacesAndFamilies();
    return *m_petFamilies;
}

void DataCenter::readRacesAndFamilies()
{
    // Filled locally and assigned at the end. If the file cannot be opened, both tables become
    // empty and the getters do not try again; only a direct call rereads it.
    QHash<QString, QString> races;
    QHash<QString, QString> families;
    QFile file(platform::bundleFilePath(QStringLiteral("raceAndFamily.jsonText")));
    if (file.open(QIODevice::ReadOnly)) {
        const QVariantMap root = platform::readJson(file.readAll()).toMap();
        // Later entries with an equal id replace earlier ones; ids compare as texts.
        const auto fill = [](const QVariantList& list, QHash<QString, QString>& table) {
            for (const QVariant& element : list) {
                const QVariantMap e = element.toMap();
                const QVariant id = platform::valueFor(e, QStringLiteral("id"));
                const QVariant name = platform::valueFor(e, QStringLiteral("name"));
                // An entry lacking either id or name is skipped, and the rest of the list still
                // loads.
                if (!platform::isNil(id) && !platform::isNil(name))
                    table.insert(platform::toText(id), platform::toText(name));
            }
        };
        fill(platform::listFor(root, QStringLiteral("raceInfo")), races);
        fill(platform::listFor(root, QStringLiteral("familyInfo")), families);
    }
    m_petRaces = races;
    m_petFamilies = families;
}

BNPointers& BNPointers::singleton()
{
    static BNPointers* instance = new BNPointers;
    return *instance;
}
