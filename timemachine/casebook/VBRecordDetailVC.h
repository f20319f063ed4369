#pragma once
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "timemachine/casebook/VBCaseDetailView.h"
#include "timemachine/data/NetLayer_TimeMachine.h"

// One record of a timeline in full ("详情"), laid out as a page of the case
// book's pager, its kind by the timeline's own kind. The timeline's owner
// deletes it: the delete goes to the service and the page leaves at once.
class VBRecordDetailVC : public MainBaseViewController, public VBCaseDetailViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant ecode READ ecode WRITE setEcode)
    Q_PROPERTY(QImage smallImage READ smallImage WRITE setSmallImage)
    Q_PROPERTY(QVariant entityId READ entityId WRITE setEntityId)
    Q_PROPERTY(QVariant userID READ userID WRITE setUserID)
public:
    // The kind row by the timeline's kind: 1 disease, 2 medicine, 3 vaccine,
    // 5 memorial day, 6 birthday, 7 dog licence; none for any other.
    static std::optional<VBCaseDetailView::Kind> detailKind(int ecode);
    static constexpr int kTitleLines = 2;

    explicit VBRecordDetailVC(QObject* parent = nullptr);
    ~VBRecordDetailVC() override;

    QVariant ecode() const { return m_ecode; }
    void setEcode(const QVariant& ecode) { m_ecode = ecode; }
    QImage smallImage() const { return m_smallImage; }
    void setSmallImage(const QImage& image) { m_smallImage = image; }
    QVariant entityId() const { return m_entityId; }
    void setEntityId(const QVariant& id) { m_entityId = id; }
    QVariant userID() const { return m_userID; }
    void setUserID(const QVariant& id) { m_userID = id; }

    void requestAction();
    void tapOnContentImageViewAction();
    void deleteRecordBtnAction();
    // The body's delete button.
    void deleteCurrentDetail() override { deleteRecordBtnAction(); }
    static QString parseTimeWithDate(qint64 seconds) { return VBCaseDetailView::parseTimeWithDate(seconds); }

    std::shared_ptr<VBRecordDetail> recordDetail() const { return m_recordDetail; }
    VBCaseDetailView* body() const { return m_body; }
    platform::Button* recordDeleteButton() const { return m_body ? m_body->deleteButton() : nullptr; }
    NetLayer_TimeMachine* layer() const { return m_layer; }

protected:
    void viewDidLoad() override;

private:
    void show(const VBRecordDetail& record);
    bool isOwnersRecord() const;

    QVariant m_ecode, m_entityId, m_userID;
    QImage m_smallImage;
    NetLayer_TimeMachine* m_layer = nullptr;
    std::shared_ptr<VBRecordDetail> m_recordDetail;
    QPointer<VBCaseDetailView> m_body;
};
