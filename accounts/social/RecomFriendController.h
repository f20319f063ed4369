#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "accounts/social/RecomFriendInfoCell.h"
#include "accounts/social/VBPoBo.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"

class ServiceReply;

// "啵啵你可能感兴趣的TA": the last page of signing up. Up to ten members the
// service recommends, all ticked; the tick button follows the ticked ones in
// one request and then announces that registration is complete.
class RecomFriendController : public MainBaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public RecomFriendInfodelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 100;

    explicit RecomFriendController(QObject* parent = nullptr);
    ~RecomFriendController() override;

    platform::TableView* poFriendView() const { return m_poFriendView; }
    const QList<std::shared_ptr<VBRecommendPobo>>& array() const { return m_array; }
    platform::HttpOperationPtr recomFriendRequest() const { return m_recomFriendRequest; }
    platform::HttpOperationPtr addFriendsRequest() const { return m_addFriendsRequest; }

    // The ticked members' ids in list order, joined with ","; empty when none.
    QString friendWoIds() const;
    // Follows the ticked members: sent once; taps while it is pending do nothing.
    void rightButtonTapAction() override;

    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_array.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void kissButtonPressed(const platform::IndexPath&) override {}

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void requestFinished(platform::HttpOperation& op, const ServiceReply& reply);

    QPointer<platform::TableView> m_poFriendView;
    QList<std::shared_ptr<VBRecommendPobo>> m_array;
    QList<QPointer<RecomFriendInfoCell>> m_cells;
    platform::HttpOperationPtr m_recomFriendRequest;
    platform::HttpOperationPtr m_addFriendsRequest;
    bool m_followPending = false;
    bool m_signUpEnded = false;
};
