#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/screens/TableView.h"

class VBAccountCell;
class VBUserStoreEntity;

// "账号管理": the accounts stored on this device. A tap switches to an
// account once the service confirms its stored login; the last row adds an
// account through the login gate; other accounts than the current one can
// be deleted.
class VBAccountManageVC : public MainBaseViewController,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate,
                          public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    explicit VBAccountManageVC(QObject* parent = nullptr);
    ~VBAccountManageVC() override;

    platform::TableView* table() const { return m_table; }
    QList<std::shared_ptr<VBUserStoreEntity>> accounts() const { return m_accounts; }
    void setAccounts(const QList<std::shared_ptr<VBUserStoreEntity>>& accounts) { m_accounts = accounts; }
    // Reads the stored rows again and reloads the table.
    void reloadAccounts();

    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_accounts.size()) + 1; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;
    platform::TableViewCellEditingStyle editingStyleForRowAtIndexPath(platform::TableView*,
                                                                       const platform::IndexPath& path) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        return QStringLiteral("删除");
    }
    void commitEditingStyle(platform::TableView* table, platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& path) override;
    void confirmButtonAction() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void switchTo(int index);

    QPointer<platform::TableView> m_table;
    QList<std::shared_ptr<VBUserStoreEntity>> m_accounts;
    QList<QPointer<VBAccountCell>> m_accountCells;
    std::optional<platform::IndexPath> m_deletingIndexPath;
};
