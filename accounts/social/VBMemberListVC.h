#pragma once
#include <QPointer>
#include <memory>

#include "accounts/social/VBMyFriendsAndFans.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "widgets/BNPullTableView.h"

// The paged member list behind the own and another member's followed members
// and fans: twelve members a page, "index" = the number held, a row opens the
// member's timeline. One request runs at a time: a new one cancels the running
// one, and only the latest reply counts; a next page asked for while a first
// page runs is not sent. A refused or malformed reply, like a transport
// failure, keeps the rows and ends the load as not finished.
class VBMemberListVC : public MainBaseViewController, public BNPullTableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 12;
    static constexpr qreal kRowHeight = 65;

    explicit VBMemberListVC(QObject* parent = nullptr);
    ~VBMemberListVC() override;

    const QList<std::shared_ptr<VBMyFriendsAndFans>>& array() const { return m_array; }
    BNPullTableView* tableView() const { return m_tableView; }
    // The request running now (null when none).
    platform::HttpOperationPtr runningRequest() const { return m_request; }

    virtual void tableRefreshAction();
    virtual void tableNextPageLoadingAction();
    // An animated pull that ends in a first-page request.
    void refresh();

    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_array.size()); }
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    // The list over `frame` with the empty text.
    void buildList(const QRectF& frame, const QString& emptyText);
    // Type 1 refresh, 2 next page; "index" and "num" are added here.
    void load(const QString& path, QVariantMap params, int type);
    // The reply's entries as the page's model class.
    virtual QList<std::shared_ptr<VBMyFriendsAndFans>> entriesFrom(const QVariantList& friends) const;
    void cancelRequest();

private:
    void endLoad(int type, bool finished, qint64 count);

    QList<std::shared_ptr<VBMyFriendsAndFans>> m_array;
    QPointer<BNPullTableView> m_tableView;
    platform::HttpOperationPtr m_request;
    int m_requestType = 0; // of m_request: 1 first page, 2 next page
    quint64 m_requestSerial = 0;
};
