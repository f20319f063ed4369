#pragma once
#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/common/VBMyGroupCommonView.h"
#include "platform/screens/ScrollView.h"
#include "timemachine/casebook/VBCaseDetailView.h"
#include "timemachine/data/NetLayer_TimeMachine.h"

// The case book's record pager ("病历本"): a member's health records one per
// page, sideways, loaded in batches of 10 as the member moves forward. Every
// page's video stops on a page change, on back and on a pull past the first
// page. A batch that fails is asked for again on the next forward move.
class VBCaseDetailVC : public MainBaseViewController, public platform::ScrollViewDelegate,
                       public VBCaseDetailViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant userID READ userID WRITE setUserID)
public:
    static constexpr int kCountPage = 10;

    explicit VBCaseDetailVC(QObject* parent = nullptr);
    ~VBCaseDetailVC() override;

    QVariant userID() const { return m_userID; }
    void setUserID(const QVariant& id) { m_userID = id; }

    void requestAction();
    // Every page made again from the records; the page on screen stays.
    void initDetailScrollView();
    // Asks for the next batch when the member leaves its page forward.
    void requestNextPage();
    void stopMoivePlayer();

    void backButtonTapAction() override;
    void deleteCurrentDetail() override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate) override;

    const QList<std::shared_ptr<VBRecordDetail>>& array() const { return m_array; }
    QList<VBCaseDetailView*> detailViews() const;
    int totalNum() const { return m_totalNum; }
    int currentPage() const { return m_currentPage; }
    int startIndex() const { return m_startIndex; }
    bool isNextRequest() const { return m_isNextRequest; }
    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::View* pageNumberView() const { return m_pageNumberView; }
    platform::Label* pageNumberLab() const { return m_pageNumberLab; }
    VBMyGroupCommonView* commonView() const { return m_commonView; }
    NetLayer_TimeMachine* layer() const { return m_layer; }

protected:
    void viewDidLoad() override;

private:
    void showPageNumber();
    void leave();

    QVariant m_userID;
    NetLayer_TimeMachine* m_layer = nullptr;
    QList<std::shared_ptr<VBRecordDetail>> m_array;
    QList<QPointer<VBCaseDetailView>> m_detailViews;
    int m_totalNum = 0;
    int m_currentPage = 0;
    int m_startIndex = 0;
    bool m_isNextRequest = false;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::View> m_pageNumberView;
    QPointer<platform::Label> m_pageNumberLab;
    QPointer<VBMyGroupCommonView> m_commonView;
};
