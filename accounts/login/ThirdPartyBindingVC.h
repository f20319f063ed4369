/*
 * Declares the binding page as its own table source, table delegate and cell delegate. The records
 * in m_thirdArray are what the rows show, and three request slots decide which replies may change
 * them. A tap sets the current index path, sends a request, and its reply updates the records and
 * reloads the table.
 */
#pragma once
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include "accounts/login/ThirdPartyBindingCell.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"

class ServiceReply;

// "账号绑定": binds or unbinds the member's Sina Weibo, QQ and Douban
// accounts for sharing. Binding goes through the service's page
// (BindController), unbinding straight to the service.
class ThirdPartyBindingVC : public MainBaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public ThirdPartyBindingDelegate {
    Q_OBJECT
public:
    explicit ThirdPartyBindingVC(QObject* parent = nullptr);
    ~ThirdPartyBindingVC() override;

    platform::TableView* thirdView() const { return m_thirdView; }
    QVariantList thirdArray() const { return m_thirdArray; }
    QString notificationText() const { return m_notificationText; }

    // thirdType (0 Sina Weibo, 1 Douban, 2 QQ) of a row, -1 for none.
    static int thirdTypeForRow(int row);
    // The inverse of thirdTypeForRow, also -1 for none: type 2 gives row 1.
    static int rowForThirdType(qint64 thirdType);

    void requestBangdingShare();
    void thirdPartybd(int thirdType);
    void thirdRelieveBind(int thirdType);
    void requestFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);
    void ThirbindingStatus(int row);
    void relieveBindingStatus();
    void thirdPartyBindingWithIndexRow(const platform::IndexPath& indexPath) override;
    // The argument is not read; the call only fetches the list anew.
    Q_INVOKABLE void WeibobindRefresh(const QVariantMap& result);
    static void setExtraCellLineHidden(platform::TableView* table);

    // Fixed, so it must agree with the records and both type mappings.
    int numberOfRowsInSection(platform::TableView*, int) override { return 3; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return 58; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    void setStatus(int row, int status);
    platform::HttpOperationPtr send(const QString& path, const QVariantMap& params);

    QPointer<platform::TableView> m_thirdView;
    // One map per row with "name", "icon" and "status"; empty before the view loads.
    QVariantList m_thirdArray;
    // The row tapped last.
    platform::IndexPath m_indexPath;
    // The row whose unbind was sent last, -1 before the first.
    int m_relieveRow = -1;
    // Cells made here, kept so that the destructor can detach them.
    QList<QPointer<ThirdPartyBindingCell>> m_cells;
    QString m_notificationText;
    // Each slot holds the latest operation of its kind, and requestFinished matches replies
    // against them.
    platform::HttpOperationPtr m_thirdShareListRequest;
    platform::HttpOperationPtr m_thirdbdRequest;
    platform::HttpOperationPtr m_relieveBindRequest;
};
