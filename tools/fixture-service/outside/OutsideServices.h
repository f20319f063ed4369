#pragma once
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

namespace fixture {
class FixtureService;

// Stand-ins of the outside services under the fixture service:
//   /outside/qq/...     QQ authorisation pages and the member's profile
//   /outside/weibo/...  Sina Weibo authorisation pages and "users/show.json"
//   /vcop/...           the video cloud: tokens, chunked upload, play addresses
// Registers their raw routes on the service.
void installOutsideServices(FixtureService& service);

// The switches and records of the outside stand-ins of one service, for
// tests. Safe from any thread.
class OutsideServices {
public:
    // The stand-ins installed on a service (installs them when missing).
    static OutsideServices& of(FixtureService& service);

    // Video cloud switches.
    // The next call that checks the access token answers "A21327" once.
    void rejectTokenOnce();
    // The next refresh is refused with "A21327" too (its refresh token is not taken).
    void rejectRefreshOnce();
    // While set, every call that checks the access token answers "A21327".
    void setRejectTokens(bool reject);
    // The next upload finish answers this code instead of "A00000".
    void answerFinishOnce(const QString& code);
    // Authorisation refused (code "A00001") while set.
    void setAuthorizeFails(bool fail);
    // The upload part with this index (0-based) fails once; -1: none.
    void failUploadPartOnce(int partIndex);
    // Every upload part answer is held back this long.
    void setPartDelayMs(int ms);
    // Every play-address answer lists these virtual addresses (empty: the default two).
    void setVirtualAddresses(const QStringList& addresses);
    // While set, upload cancels are refused ("A00500").
    void setCancelFails(bool fail);
    // While set, play-address answers list no address at all.
    void setNoVirtualAddresses(bool none);
    // Virtual addresses whose resolution fails with an ordinary error.
    void setBrokenVirtualAddresses(const QStringList& addresses);

    // Keeps a finished file under an id, as an upload would (demo videos).
    void storeFinishedFile(const QString& fileId, const QByteArray& data);
    // Records.
    int authorizeCount() const;
    int refreshCount() const;
    int partCount() const;
    int cancelCount() const;
    // Whether the upload of a file id was cancelled.
    bool uploadCancelled(const QString& fileId) const;
    // The bytes stored for a file id (after the upload finished).
    QByteArray storedFile(const QString& fileId) const;
    // The metadata sent when the upload began ("file_name", "description", "file_type").
    QHash<QString, QString> uploadMetadata(const QString& fileId) const;
    // Token checks: tokens the stand-ins issued and still take.
    bool isValidQQToken(const QString& token) const;
    // The Sina Weibo user id a token was issued for; empty when none.
    QString weiboUidForToken(const QString& token) const;
    // The QQ open id a token was issued for; empty when none.
    QString qqOpenIdForToken(const QString& token) const;

private:
    friend struct OutsideRoutes;
    mutable QMutex m_mutex;
    // Video cloud.
    QSet<QString> m_accessTokens;
    QSet<QString> m_refreshTokens;
    bool m_rejectTokenOnce = false;
    bool m_rejectRefreshOnce = false;
    bool m_rejectTokens = false;
    QString m_finishCode;
    bool m_authorizeFails = false;
    int m_failPart = -1;
    int m_partDelayMs = 0;
    QStringList m_virtualAddresses;
    QStringList m_brokenVirtual;
    bool m_noVirtual = false;
    bool m_cancelFails = false;
    int m_authorizeCount = 0;
    int m_refreshCount = 0;
    int m_partCount = 0;
    int m_cancelCount = 0;
    int m_tokenSerial = 0;
    int m_fileSerial = 0;
    struct Upload {
        qint64 size = 0;
        QByteArray data;
        QHash<QString, QString> metadata;
        bool finished = false;
        bool cancelled = false;
    };
    QHash<QString, Upload> m_uploads;
    // Login stand-ins.
    QHash<QString, QString> m_qqTokens;    // token -> open id
    QHash<QString, QString> m_weiboTokens; // token -> uid
};

} // namespace fixture
