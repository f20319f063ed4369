#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/foundation/Http.h"

namespace platform {
class NavigationController;
}

// The six "其他" rows that both settings pages carry, and what they do:
// rating, feedback, recommended applications, the update check, cache
// clearing and the disclaimer. Each page owns one and draws the rows itself.
class SettingsOtherRows : public QObject {
    Q_OBJECT
public:
    enum Row { Score = 0, Tucao, RecommendApps, Update, ClearCache, Disclaimer, RowCount };

    explicit SettingsOtherRows(QObject* page);
    ~SettingsOtherRows() override;

    // The row's text; the cache row shows the counted size.
    static QString textForRow(int row);

    // A tap on a row; screens are pushed on `navi`.
    void tapRow(int row, platform::NavigationController* navi);

    // Opens the product's store page (the settings file's "appStoreUrl").
    static bool appScore();
    // "mobile/mobileLogin": only the reply of the latest check counts.
    void checkUpdate();
    void clearCache();
    // Opens the download address of the last reply that offered one.
    bool gotoUpdateAdrr() const;

    platform::HttpOperation* updateAppRequest() const { return m_updateAppRequest.get(); }
    QString updateAddr() const { return m_updateAddr; }

    // The page's answers: a newer version exists (show the two-button tip),
    // the latest check's accepted reply has come (reload the table), the
    // cache was cleared (reload the cache row).
    std::function<void()> showUpdateTips;
    std::function<void()> updateReplied;
    std::function<void()> cacheCleared;

private:
    platform::HttpOperationPtr m_updateAppRequest;
    QString m_updateAddr;
};
