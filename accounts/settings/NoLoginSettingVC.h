/*
 * Declares the logged-out settings screen, which serves as data source and delegate of its own
 * table and also hears the update tip. The holder given to setController() lends the navigation
 * and is told of a login, so it should be set before the page is used. The view pointers stay null
 * until the view is loaded and the first header is built.
 */
#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/screens/TableView.h"

class SettingMainVC;
class SettingsOtherRows;

// The settings page while nobody is logged in: an invitation to log in and
// the six "其他" rows. Embedded in SettingMainVC, which pushes for it.
class NoLoginSettingVC : public OtherBaseViewController,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate,
                         public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    explicit NoLoginSettingVC(QObject* parent = nullptr);
    ~NoLoginSettingVC() override;

    void setController(SettingMainVC* controller) { m_controller = controller; }
    SettingMainVC* controller() const { return m_controller; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::ImageView* headImg() const { return m_headImg; }
    platform::Button* loginButton() const { return m_loginButton; }
    SettingsOtherRows* otherRows() const { return m_otherRows; }

    // Reloads at once and scrolls to the top, unlike reloadTable(), which queues the reload and
    // sets no scroll position.
    void refreshInfo();
    void reloadTable();
    // The login gate's callback.
    void LoginSuccessed();
    void clickPhoto();
    void confirmButtonAction() override;

    int numberOfSectionsInTableView(platform::TableView*) override { return 2; }
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView*, int section) override;
    platform::View* viewForHeaderInSection(platform::TableView*, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    platform::NavigationController* containerNavi() const;

    // The weak pointers turn null by themselves when the holder or a view is destroyed, so they
    // are checked before use.
    QPointer<SettingMainVC> m_controller;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::ImageView> m_headImg;
    QPointer<platform::Button> m_loginButton;
    // Created in the constructor, so it is set before any table callback can ask for it.
    SettingsOtherRows* m_otherRows = nullptr;
};
