#pragma once
#include <QPointer>
#include <memory>
#include <variant>

#include "accounts/messages/LRMessage.h"
#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/ui/Controls.h"
#include "widgets/BNPullTableView.h"

class MySystemCell;

// The member's message centre: praise and follow messages, comments and
// system notices, one kind at a time, with an unread badge over each segment.
// A row opens what it is about, a swipe deletes one message and the right
// button deletes every message of the kind shown.
class MessageController : public MainBaseViewController,
                          public BNPullTableViewDelegate,
                          public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(int messageType_FirstPage READ messageType_FirstPage WRITE setMessageType_FirstPage)
public:
    // One row of the list: a praise/follow or comment message, or a notice.
    using Row = std::variant<std::shared_ptr<LRMessage>, std::shared_ptr<LRSystem>>;
    static constexpr int kCountPerPage = 12;

    explicit MessageController(QObject* parent = nullptr);
    ~MessageController() override;

    // 1 praise and follow, 2 comments, 0 system: the segment selected when the view loads.
    int messageType_FirstPage() const { return m_messageType_FirstPage; }
    void setMessageType_FirstPage(int type) { m_messageType_FirstPage = type; }
    // Asks the list for a first page at once.
    Q_INVOKABLE void refresh();

    // The kind sent for the selected segment (0 -> 1, 1 -> 2, 2 -> 0, else 1).
    static int messageTypeFromSelectedSegmentIndex(int index);
    int messageTypeFromSelectedSegmentIndex() const;
    void requestActionForMessageListWithRefreshFlag(bool refresh);
    void segmentChange();
    void rightButtonTapAction() override;
    void confirmButtonAction() override;
    void delcurRowData(qint64 messageId);
    void unreadMsgCountLabelsAssignValueAndSizeToFit_MSG();

    const QList<Row>& messageArray() const { return m_messageArray; }
    BNPullTableView* tableView() const { return m_tableView; }
    platform::SegmentedControl* segment() const { return m_segment; }
    platform::Label* unreadNormalMsgCountLabel() const { return m_unreadNormalMsgCountLabel; }
    platform::Label* unreadCommentMsgCountLabel() const { return m_unreadCommentMsgCountLabel; }
    platform::Label* unreadSystemMsgCountLabel() const { return m_unreadSystemMsgCountLabel; }
    QString notificationText() const { return m_notificationText; }
    qreal heightForRow() const { return m_heightForRow; }
    platform::HttpOperationPtr messageRequest() const { return m_messageRequest; }
    // The off-screen notice row the heights are measured with.
    MySystemCell* measuringCell() const { return m_mySystemCell; }

    // The list.
    void BNPullTableViewDidTriggerRefreshment() override { requestActionForMessageListWithRefreshFlag(true); }
    void BNPullTableViewDidTriggerNextPageLoading() override { requestActionForMessageListWithRefreshFlag(false); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_messageArray.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return true; }
    platform::TableViewCellEditingStyle editingStyleForRowAtIndexPath(platform::TableView*,
                                                                      const platform::IndexPath&) override
    {
        return platform::TableViewCellEditingStyle::Delete;
    }
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        return QStringLiteral("删除");
    }
    void commitEditingStyle(platform::TableView*, platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& p) override;

protected:
    void viewDidLoad() override;

private:
    void createNumLabels();
    void endListLoad(bool refresh, bool finished, qint64 count);
    void deleteOneFinished(qint64 messageId, qint64 code);
    void deleteAllFinished(int kind, qint64 code);
    static qint64 rowId(const Row& row);

    int m_messageType_FirstPage = 1;
    QList<Row> m_messageArray;
    // The kind the rows in m_messageArray are of.
    int m_rowsKind = 1;
    QPointer<BNPullTableView> m_tableView;
    QPointer<platform::SegmentedControl> m_segment;
    QPointer<platform::Label> m_unreadNormalMsgCountLabel;
    QPointer<platform::Label> m_unreadCommentMsgCountLabel;
    QPointer<platform::Label> m_unreadSystemMsgCountLabel;
    platform::HttpOperationPtr m_messageRequest;
    quint64 m_messageSerial = 0;
    platform::HttpOperationPtr m_delAllMsgRequest;
    MySystemCell* m_mySystemCell = nullptr;
    qreal m_heightForRow = 60;
    QString m_notificationText;
};
