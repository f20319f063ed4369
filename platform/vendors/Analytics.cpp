/*
 * Collects usage records as JSON lines and appends them to a log file. Page views and events go
 * through append, which stamps each record and queues it in m_unwritten; writeOut empties that
 * queue to disk, at once when the first frame is up, otherwise when it appears or the application
 * quits. start must come first with a non-empty key, as the recording calls return early without
 * one. readLog flushes the queue before parsing, so it sees held-back records too.
 */
#include "platform/vendors/Analytics.h"

#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

namespace platform::vendors {

Analytics* Analytics::instance()
{
    // Never deleted, so no destructor flushes at exit; that is left to the aboutToQuit connection.
    static Analytics* analytics = new Analytics;
    return analytics;
}

qint64 Analytics::now() const { return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch(); }

QString Analytics::logFilePath()
{
    // Library/ is the parent of the caches folder.
    const QString library = QFileInfo(platform::Sandbox::cachesPath()).absolutePath();
    return library + QStringLiteral("/Analytics/events.log");
}

void Analytics::append(QJsonObject record)
{
    if (!isStarted())
        return;
    // JSON numbers are doubles; milliseconds since 1970 stay far below 2^53, so the value is
    // exact.
    record.insert(QStringLiteral("time"), double(now()));
    record.insert(QStringLiteral("appKey"), m_appKey);
    record.insert(QStringLiteral("channel"), m_channel);
    // The path is kept with the line, so a record goes to the log that was current when it was
    // made.
    m_unwritten.append({logFilePath(), QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n'});
    // Without an application object there is no aboutToQuit to wait for, so the record is written
    // at once.
    if (first_frame::hasBeenShown() || !QCoreApplication::instance()) {
        writeOut();
        return;
    }
    // Writing the log would only push the first frame back.
    if (!std::exchange(m_writeOutArmed, true)) {
        first_frame::whenShown(this, [this] {
            m_writeOutArmed = false;
            writeOut();
        });
        // Arming can happen again after a flush, but the quit connection must be made once.
        static bool atQuit = false;
        if (!std::exchange(atQuit, true))
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Analytics::writeOut);
    }
}

void Analytics::writeOut()
{
    const auto lines = std::exchange(m_unwritten, {});
    QFile f;
    for (const auto& [path, line] : lines) {
        // Lines for the same path share one open file; after a failed open the next line tries
        // again.
        if (f.fileName() != path || !f.isOpen()) {
            f.close();
            QDir().mkpath(QFileInfo(path).absolutePath());
            f.setFileName(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
                continue;
        }
        f.write(line);
    }
}

void Analytics::start(const QString& appKey, int reportPolicy, const QString& channel, const QString& version,
                      bool crashReporting)
{
    if (appKey.isEmpty())
        return;
    m_appKey = appKey;
    m_policy = reportPolicy;
    m_channel = channel;
    m_version = version;
    // A restart forgets open pages, so their later ends carry no duration.
    m_openPages.clear();
    append({{QStringLiteral("type"), QStringLiteral("start")}, {QStringLiteral("policy"), reportPolicy},
            {QStringLiteral("version"), version}, {QStringLiteral("crashReporting"), crashReporting}});
}

void Analytics::updateOnlineConfig()
{
    if (!isStarted())
        return;
    // No online service behind the stand-in: the configuration is empty.
    QTimer::singleShot(0, this, [this] { Q_EMIT onlineConfigUpdated(QJsonObject()); });
}

void Analytics::beginLogPageView(const QString& pageName)
{
    if (!isStarted() || pageName.isEmpty())
        return;
    const qint64 t = now();
    m_openPages[pageName].append(t);
    append({{QStringLiteral("type"), QStringLiteral("pageBegin")}, {QStringLiteral("page"), pageName}});
}

void Analytics::endLogPageView(const QString& pageName)
{
    if (!isStarted() || pageName.isEmpty())
        return;
    QJsonObject record{{QStringLiteral("type"), QStringLiteral("pageEnd")}, {QStringLiteral("page"), pageName}};
    auto it = m_openPages.find(pageName);
    if (it != m_openPages.end() && !it->isEmpty()) {
        // An end pairs with the latest begin of that name: begins at 1000 and 4000 with ends at
        // 5000 and 9000 give 1000 and 8000 ms. An end without a begin is logged without
        // durationMs.
        record.insert(QStringLiteral("durationMs"), double(now() - it->takeLast()));
        if (it->isEmpty())
            m_openPages.erase(it);
    }
    append(record);
}

void Analytics::event(const QString& eventId, const QJsonObject& attributes)
{
    if (!isStarted() || eventId.isEmpty())
        return;
    QJsonObject record{{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), eventId}};
    if (!attributes.isEmpty())
        record.insert(QStringLiteral("attributes"), attributes);
    append(record);
}

QList<QJsonObject> Analytics::readLog()
{
    instance()->writeOut();
    QList<QJsonObject> out;
    QFile f(logFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // The piece after the last newline is empty, parses to no object and is skipped.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            out << doc.object();
    }
    return out;
}

} // namespace platform::vendors
