#pragma once
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace platform::vendors {

// Stand-in of the usage-analytics client library: started with the
// application key, report policy and channel; page views begin and end per
// page name; events. Everything is appended, one JSON object a line, to a log
// in the sandbox ("Library/Analytics/events.log"), which tests read back.
// Records of the start wait in memory until the first frame is up.
class Analytics : public QObject {
    Q_OBJECT
public:
    static Analytics* instance();

    void start(const QString& appKey, int reportPolicy, const QString& channel, const QString& version,
               bool crashReporting = true);
    bool isStarted() const { return !m_appKey.isEmpty(); }
    // Asks for the online configuration; onlineConfigUpdated follows.
    void updateOnlineConfig();

    void beginLogPageView(const QString& pageName);
    void endLogPageView(const QString& pageName);
    void event(const QString& eventId, const QJsonObject& attributes = {});

    // For tests: a clock of their own (milliseconds since 1970).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    static QString logFilePath();
    // Every record of the log, oldest first (broken lines are skipped).
    static QList<QJsonObject> readLog();
    // Writes the records kept back while the first frame was coming.
    void writeOut();

Q_SIGNALS:
    void onlineConfigUpdated(const QJsonObject& config);

protected:
    // The event(eventId) above is the library's call; Qt's own stays reachable.
    using QObject::event;

private:
    Analytics() = default;
    QString m_appKey;
    QString m_channel;
    QString m_version;
    int m_policy = 0;
    QHash<QString, QList<qint64>> m_openPages; // page -> begin times (nested views of one name)
    std::function<qint64()> m_clock;
    // Records made before the first frame is up, with their log: written
    // once it is (or when the client quits first).
    QList<QPair<QString, QByteArray>> m_unwritten;
    bool m_writeOutArmed = false;
    qint64 now() const;
    void append(QJsonObject record);
};

} // namespace platform::vendors
