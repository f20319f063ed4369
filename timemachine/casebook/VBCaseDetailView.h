#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

#include "core/shell/BNNibView.h"
#include "posts/cells/FloorMedia.h"
#include "timemachine/models/VBRecordDetail.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class VBCaseDetailView;

// The pager of the case book: a page asks it to drop its record.
class VBCaseDetailViewDelegate {
public:
    virtual ~VBCaseDetailViewDelegate() = default;
    virtual void deleteCurrentDetail() = 0;
};

// One record laid down its own scroll view, 320 points wide: the kind row,
// the title, the first picture or video (played in place, the floor media of
// the threads), the content and the time it was entered. A page of the case
// book's pager, and the body of a record's detail page.
class VBCaseDetailView : public BNNibView {
    Q_OBJECT
public:
    // The icon, name and time caption of a record's kind.
    struct Kind {
        QString icon;
        QString name;
        QString caption;
    };
    // The pager's kinds by the record's wire kind: 1 disease, 2 medicine,
    // anything else a vaccine.
    static Kind pagerKind(int type);

    static VBCaseDetailView* create(const QRectF& frame = QRectF());
    ~VBCaseDetailView() override;

    // "yyyy-MM-dd" of seconds since 1970.
    static QString parseTimeWithDate(qint64 seconds);

    // A pager page: the running video stops, the kind by the record's own,
    // the body laid out, no delete button. The member is not used.
    void configWithEntity(const std::shared_ptr<VBRecordDetail>& entity, const QVariant& userID);

    // The kind row.
    void setKind(const Kind& kind);
    // Lays the record down the page: the title at most `titleLines` lines
    // (0: as laid out), the picture or video, the content and its time.
    // Answers the content label's bottom.
    qreal layoutRecord(const VBRecordDetail& record, int titleLines);
    // The tapped row's picture shown before the record comes.
    void showSmallImage(const platform::Image& image);

    // The still's tap.
    void tapOnContentImageViewAction();
    // Pauses the video and drops its content; the still comes back.
    void stopMoviePlayer();
    // Asks the pager to drop the record on screen.
    void deletebtnAction();

    void setDelegate(VBCaseDetailViewDelegate* delegate) { m_delegate = delegate; }
    VBCaseDetailViewDelegate* delegate() const { return m_delegate; }

    std::shared_ptr<VBRecordDetail> detail() const { return m_detail; }
    FloorMedia* media() const { return m_media; }
    QString videoFileID() const { return m_media ? m_media->videoFileID() : QString(); }
    QUrl videoURL() const { return m_media ? m_media->videoURL() : QUrl(); }
    int type() const { return m_media ? m_media->type() : 0; }
    platform::MoviePlayer* moviePlayer() const { return m_media ? m_media->moviePlayer() : nullptr; }
    platform::View* review() const { return m_media ? m_media->review() : nullptr; }

    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::ImageView* imageView() const { return m_imageView; }
    platform::Label* titleLab() const { return m_titleLab; }
    platform::Label* timeMarkLab() const { return m_timeMarkLab; }
    platform::Label* recordTimeLab() const { return m_recordTimeLab; }
    platform::Label* recordTitleLab() const { return m_recordTitleLab; }
    platform::ImageView* recordImageView() const { return m_recordImageView; }
    platform::Label* recordContentLab() const { return m_recordContentLab; }
    platform::Label* publishTimeLab() const { return m_publishTimeLab; }
    platform::Button* deleteButton() const { return m_deleteButton; }
    platform::ImageView* viewPlayIcon() const { return m_viewPlayIcon; }

protected:
    friend class BNNibView;
    VBCaseDetailView() = default;
    void awakeFromLayout() override;

private:
    std::shared_ptr<VBRecordDetail> m_detail;
    VBCaseDetailViewDelegate* m_delegate = nullptr;
    FloorMedia* m_media = nullptr;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::ImageView> m_imageView, m_recordImageView, m_viewPlayIcon;
    QPointer<platform::Label> m_titleLab, m_timeMarkLab, m_recordTimeLab, m_recordTitleLab, m_recordContentLab,
        m_publishTimeLab;
    QPointer<platform::Button> m_deleteButton;
};
