#pragma once
#include "core/session/VBUser.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class PoboUser;

// The app-wide state that many screens share and no single screen owns.
// Created on first use, lives as long as the process; main thread only,
// except the cache-size count.
class DataCenter : public QObject {
    Q_OBJECT
public:
    static DataCenter& singleton();

    // Size of the main screen and of its application frame (less the status
    // bar), in points; zero when there is none. The shell tells the sizes.
    static QSizeF screenSize();
    static QSizeF appSize();
    static void setScreenSize(const QSizeF& size, qreal statusBarHeight = 20);
    // The window prompts, tips and splashes are laid over (set by the shell).
    static QObject* appWindow();
    static void setAppWindow(QObject* window);

    // The nearby member with the id text, or null.
    static std::shared_ptr<PoboUser> poboUserWithID(const QString& id);
    // The three per-kind unread counters added up.
    static int totalMsgNum();
    // Counts the image cache on the global queue, then posts
    // "NOTE_CACHE_SIZE_CACULATED" from that queue.
    static void caculateImageCacheSize();
    // How the cache size is counted (installed by the image cache).
    static void setImageCacheSizeCounter(std::function<QString()> counter);

    bool appPublish() const { return m_appPublish; }
    bool isOpenningDoor() const { return m_isOpenningDoor; }
    void setIsOpenningDoor(bool v) { m_isOpenningDoor = v; }
    int publishEntrance() const { return m_publishEntrance; }
    void setPublishEntrance(int v) { m_publishEntrance = v; }
    int publishType() const { return m_publishType; }
    void setPublishType(int v) { m_publishType = v; }
    QString deviceToken() const { return m_deviceToken; }
    void setDeviceToken(const QString& v) { m_deviceToken = v; }
    QString baseUrlString() const { return m_baseUrlString; }
    void setBaseUrlString(const QString& v) { m_baseUrlString = v; }
    PushStatus& pushStatus() { return m_pushStatus; }
    QString currentLanguage() const { return m_currentLanguage; }
    QString locatedCityName() const { return m_locatedCityName; }
    void setLocatedCityName(const QString& v) { m_locatedCityName = v; }
    QList<std::shared_ptr<PoboUser>>& nearbyUsers() { return m_nearbyUsers; }

    // Race and family tables (id text -> name), read from
    // "raceAndFamily.jsonText" on first use.
    const QHash<QString, QString>& petRaces();
    const QHash<QString, QString>& petFamilies();
    void readRacesAndFamilies();

    int screenType() const { return m_screenType; }
    QDateTime unreadMsgCountLastFetchDate() const { return m_unreadMsgCountLastFetchDate; }
    void setUnreadMsgCountLastFetchDate(const QDateTime& v) { m_unreadMsgCountLastFetchDate = v; }
    int unreadMsgCount() const { return m_unreadMsgCount; }
    void setUnreadMsgCount(int v);
    int groupNewsNum() const { return m_groupNewsNum; }
    void setGroupNewsNum(int v);
    int unreadCommentMsgNum() const { return m_unreadCommentMsgNum; }
    // The message centre's per-kind counters signal on every set, changed or not.
    void setUnreadCommentMsgNum(int v) { m_unreadCommentMsgNum = v; Q_EMIT unreadCommentMsgNumChanged(v); }
    int unreadNormalMsgNum() const { return m_unreadNormalMsgNum; }
    void setUnreadNormalMsgNum(int v) { m_unreadNormalMsgNum = v; Q_EMIT unreadNormalMsgNumChanged(v); }
    int unreadSystemMsgNum() const { return m_unreadSystemMsgNum; }
    void setUnreadSystemMsgNum(int v) { m_unreadSystemMsgNum = v; Q_EMIT unreadSystemMsgNumChanged(v); }
    int raceRecord() const { return m_raceRecord; }
    void setRaceRecord(int v) { m_raceRecord = v; }
    int familyRecord() const { return m_familyRecord; }
    void setFamilyRecord(int v) { m_familyRecord = v; }
    int sexRecord() const { return m_sexRecord; }
    void setSexRecord(int v) { m_sexRecord = v; }
    int cityRecord() const { return m_cityRecord; }
    void setCityRecord(int v) { m_cityRecord = v; }
    unsigned currentRace() const { return m_currentRace; }
    void setCurrentRace(unsigned v) { m_currentRace = v; }
    unsigned currentFamily() const { return m_currentFamily; }
    void setCurrentFamily(unsigned v) { m_currentFamily = v; }
    QString raceBtnTitle() const { return m_raceBtnTitle; }
    void setRaceBtnTitle(const QString& v) { m_raceBtnTitle = v; }
    QString familyBtnTitle() const { return m_familyBtnTitle; }
    void setFamilyBtnTitle(const QString& v) { m_familyBtnTitle = v; }
    QString soundTypeForRemoteNote() const { return m_soundTypeForRemoteNote; }
    void setSoundTypeForRemoteNote(const QString& v) { m_soundTypeForRemoteNote = v; }
    QString remoteNote() const { return m_remoteNote; }
    void setRemoteNote(const QString& v) { m_remoteNote = v; }
    QVariant contentWoID() const { return m_contentWoID; }
    void setContentWoID(const QVariant& v) { m_contentWoID = v; }
    QVariant WXShareTopicID() const { return m_WXShareTopicID; }
    void setWXShareTopicID(const QVariant& v) { m_WXShareTopicID = v; }
    QVariant WXSharePicID() const { return m_WXSharePicID; }
    void setWXSharePicID(const QVariant& v) { m_WXSharePicID = v; }
    // 0xRRGGBB values.
    QList<quint32> naviColors() const { return m_naviColors; }
    int naviColorIndex() const { return m_naviColorIndex; }
    QString imageCacheSize() const;
    void setImageCacheSize(const QString& v);

Q_SIGNALS:
    void unreadMsgCountChanged(int count);
    void groupNewsNumChanged(int count);
    void unreadNormalMsgNumChanged(int count);
    void unreadCommentMsgNumChanged(int count);
    void unreadSystemMsgNumChanged(int count);

private:
    DataCenter();
    void setScreenType(const QSizeF& size);

    bool m_appPublish = true;
    bool m_isOpenningDoor = true;
    int m_publishEntrance = 0;
    int m_publishType = 0;
    QString m_deviceToken;
    QString m_baseUrlString;
    PushStatus m_pushStatus;
    QString m_currentLanguage;
    QString m_locatedCityName;
    QList<std::shared_ptr<PoboUser>> m_nearbyUsers;
    std::optional<QHash<QString, QString>> m_petRaces;
    std::optional<QHash<QString, QString>> m_petFamilies;
    int m_screenType = 0;
    QDateTime m_unreadMsgCountLastFetchDate;
    int m_unreadMsgCount = 0;
    int m_groupNewsNum = 0;
    int m_unreadCommentMsgNum = 0;
    int m_unreadNormalMsgNum = 0;
    int m_unreadSystemMsgNum = 0;
    int m_raceRecord = 0;
    int m_familyRecord = 0;
    int m_sexRecord = 0;
    int m_cityRecord = 0;
    unsigned m_currentRace = 0;
    unsigned m_currentFamily = 0;
    QString m_raceBtnTitle;
    QString m_familyBtnTitle;
    QString m_soundTypeForRemoteNote;
    QString m_remoteNote;
    QVariant m_contentWoID;
    QVariant m_WXShareTopicID;
    QVariant m_WXSharePicID;
    QList<quint32> m_naviColors;
    int m_naviColorIndex = 0;
    QString m_imageCacheSize;
};

// The navigation registry: non-owning references to the shell's controllers
// and the screen on show. A reference whose object has gone reads as null.
class BNPointers {
public:
    static BNPointers& singleton();

    QObject* homeNavi() const { return m_homeNavi; }
    void setHomeNavi(QObject* v) { m_homeNavi = v; }
    QObject* homeTabBarCtrl() const { return m_homeTabBarCtrl; }
    void setHomeTabBarCtrl(QObject* v) { m_homeTabBarCtrl = v; }
    QObject* sideBarVC() const { return m_sideBarVC; }
    void setSideBarVC(QObject* v) { m_sideBarVC = v; }
    QObject* sideBarSettingVC() const { return m_sideBarSettingVC; }
    void setSideBarSettingVC(QObject* v) { m_sideBarSettingVC = v; }
    QObject* currentVC() const { return m_currentVC; }
    void setCurrentVC(QObject* v) { m_currentVC = v; }
    QObject* currentNavi() const { return m_currentNavi; }
    void setCurrentNavi(QObject* v) { m_currentNavi = v; }
    QObject* nearbyVC() const { return m_nearbyVC; }
    void setNearbyVC(QObject* v) { m_nearbyVC = v; }

    template <class T> T* homeNaviAs() const { return qobject_cast<T*>(homeNavi()); }
    template <class T> T* currentNaviAs() const { return qobject_cast<T*>(currentNavi()); }
    template <class T> T* sideBarAs() const { return qobject_cast<T*>(sideBarVC()); }

private:
    BNPointers() = default;
    QPointer<QObject> m_homeNavi;
    QPointer<QObject> m_homeTabBarCtrl;
    QPointer<QObject> m_sideBarVC;
    QPointer<QObject> m_sideBarSettingVC;
    QPointer<QObject> m_currentVC;
    QPointer<QObject> m_currentNavi;
    QPointer<QObject> m_nearbyVC;
};

// Notification names shared across the core.
inline const QString kNoteLoginSuccess = QStringLiteral("NOTE_LOGIN_SUCCESS");
inline const QString kNoteRegisterSuccess = QStringLiteral("NOTE_REGISTER_SUCCESS");
inline const QString kNoteUserInfoRefreshed = QStringLiteral("NOTE_USER_INFO_REFRESHED");
inline const QString kNoteCacheSizeCaculated = QStringLiteral("NOTE_CACHE_SIZE_CACULATED");
// The start-up splash has opened its doors and gone.
inline const QString kNoteDoorOpened = QStringLiteral("NOTE_DOOR_OPENED");
// WeChat reported a share sent; user info "picId" and "topicId" as they were
// stored for the share (either may be absent).
inline const QString kNoteWXShareSent = QStringLiteral("NOTE_WX_SHARE_SENT");
