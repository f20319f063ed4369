/*
 * Keeps one item's praise list as raw reply maps and serves it to a table, acting as both its data
 * source and its delegate. The row count comes straight from the stored array, so the table must
 * be told whenever that array changes. Follow states sit in a shared map apart from the entries.
 */
#pragma once
#include <QPointer>
#include <QVariantMap>

#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"
#include "wall/detail/PraiseViewCell.h"

// Every member who praised one item, in one request without paging: head,
// pet, the praise given and a follow button per row; a row opens the
// member's timeline.
class PraiseViewController : public MainBaseViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate,
                             public PraiseViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant picId READ picId WRITE setPicId)
public:
    explicit PraiseViewController(QObject* parent = nullptr);
    ~PraiseViewController() override;

    QVariant picId() const { return m_picId; }
    // Only stores the id: it sends no request and leaves the list already held as it was.
    void setPicId(const QVariant& id) { m_picId = id; }

    // "pic/praiseList": the whole list of the item.
    void getPraiseListInfo();

    const QList<QVariantMap>& praiseArray() const { return m_praiseArray; }
    const PraiseFollowStates& isFriends() const { return m_isFriends; }
    platform::TableView* praisetableView() const { return m_praisetableView; }
    platform::HttpOperationPtr getPraiseListRequest() const { return m_getPraiseListRequest; }

    // The section is ignored, so the table is expected to have just one. An empty list gives 0
    // rows.
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_praiseArray.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return 61; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    void praiseViewCellPoboButton() override;

protected:
    void viewDidLoad() override;

private:
    void listArrived(const ServiceReply& reply);

    QVariant m_picId;
    QList<QVariantMap> m_praiseArray;
    // Created with the controller, so it starts as an empty map and not as null. Copies of the
    // pointer see the same map.
    PraiseFollowStates m_isFriends = std::make_shared<QVariantMap>();
    // An entry turns null when its cell is destroyed but stays in the list, so test each one
    // before use.
    QList<QPointer<PraiseViewCell>> m_cells;
    platform::HttpOperationPtr m_getPraiseListRequest;
    int m_currentIndex = 0;
    QPointer<platform::TableView> m_praisetableView;
};
