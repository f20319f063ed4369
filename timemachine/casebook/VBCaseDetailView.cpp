/*
 * Builds one scrolling page that shows a health record, its parts placed below one another. The
 * create call makes the page from its layout, and awakeFromLayout finds the named parts, sets
 * their fonts and ties the picture and play icon to a FloorMedia, which does the video work. A
 * record then arrives through configWithEntity, which first stops the running video, or straight
 * through layoutRecord, which places title, media, content and entry time by measured height.
 * Parts absent from the layout stay null, so methods test them before use. Deleting is left to the
 * delegate, a plain pointer the page does not own.
 */
#include "timemachine/casebook/VBCaseDetailView.h"

#include "core/session/VBUtilityText.h"
#include "core/shell/RemoteImage.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "timemachine/models/RecordKind.h"
#include "timemachine/models/VBTimelinePoint.h"

#include <algorithm>

using namespace platform;

namespace {

// The record pages' media: the page's full width, the strip on status 4 only.
const FloorMedia::Look kRecordMediaLook{0, 320, {4}, 125};
// The title is measured in this rectangle, at most two lines.
constexpr qreal kTitleWidth = 288;
constexpr qreal kTitleMaxHeight = 50;
constexpr int kTitleMeasureLines = 2;
constexpr qreal kGap = 10;

} // namespace

// The fallback to vaccine happens before the lookup, so byEcode is asked for three kinds only. All
// three must stay known to RecordKind, because its result is dereferenced here without a test.
VBCaseDetailView::Kind VBCaseDetailView::pagerKind(int type)
{
    const bool ownKind = type == VBTimelinePointEntity::Disease || type == VBTimelinePointEntity::Medicine;
    const RecordKind kind = *RecordKind::byEcode(ownKind ? type : int(VBTimelinePointEntity::Vaccine));
    return {kind.icon + QStringLiteral(".png"), kind.name, kind.dateWords + u':'};
}

VBCaseDetailView* VBCaseDetailView::create(const QRectF& frame)
{
    // The class is registered under this name before the page is built from its layout, and only
    // if nobody has registered it yet.
    if (!Layout::isRegistered(QStringLiteral("platform::ScrollView")))
        Layout::registerClass<ScrollView>(QStringLiteral("platform::ScrollView"));
    auto* page = BNNibView::create<VBCaseDetailView>();
    // The page takes the size it is given, its scroll view with it.
    if (!frame.isNull())
        page->setFrame(frame);
    // This runs even when no frame was passed, so the scroll view fills the page at whatever size
    // the layout gave it.
    if (page->m_scrollView)
        page->m_scrollView->setFrame(page->bounds());
    return page;
}

VBCaseDetailView::~VBCaseDetailView()
{
    // Releasing a page stops its player and drops its content.
    if (m_media)
        m_media->stopAndDropVideo();
    // A picture request may still be under way for this image view, so it is called off before the
    // view goes.
    if (m_recordImageView)
        RemoteImage::cancelImageRequestOperation(m_recordImageView);
}

// Keeps what stands before the first space of the formatted time: "2014-03-05 12:30" becomes
// "2014-03-05". A text without a space comes back whole.
QString VBCaseDetailView::parseTimeWithDate(qint64 seconds)
{
    const QString time = VBUtility::timeStringFromCreatedTimeInterval(double(seconds));
    return time.section(QLatin1Char(' '), 0, 0);
}

void VBCaseDetailView::awakeFromLayout()
{
    m_scrollView = outlet<ScrollView>("scrollView");
    m_imageView = outlet<ImageView>("imageView");
    m_titleLab = outlet<Label>("titleLab");
    m_timeMarkLab = outlet<Label>("timeMarkLab");
    m_recordTimeLab = outlet<Label>("recordTimeLab");
    m_recordTitleLab = outlet<Label>("recordTitleLab");
    m_recordImageView = outlet<ImageView>("recordImageView");
    m_recordContentLab = outlet<Label>("recordContentLab");
    m_publishTimeLab = outlet<Label>("publishTimeLab");
    m_deleteButton = outlet<Button>("deleteButton");
    m_viewPlayIcon = outlet<ImageView>("viewPlayIcon");
    if (!m_scrollView) {
        // Without the layout the page still has a scroll view to lay into.
        m_scrollView = new ScrollView(bounds());
        addSubview(m_scrollView);
    }
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);

    for (Label* label : {m_titleLab.data(), m_timeMarkLab.data(), m_recordTimeLab.data()})
        if (label)
            label->setFont(Font::helveticaLight(15));
    if (m_recordTitleLab) {
        m_recordTitleLab->setFont(Font::helveticaLight(17));
        m_recordTitleLab->setLineBreakMode(LineBreakMode::WordWrap);
    }
    if (m_recordContentLab) {
        m_recordContentLab->setFont(Font::helveticaLight(14));
        m_recordContentLab->setLineBreakMode(LineBreakMode::WordWrap);
    }
    if (m_publishTimeLab)
        m_publishTimeLab->setFont(Font::helveticaLight(11));
    // A picture already set by the layout is kept; the named one only fills a gap.
    if (m_viewPlayIcon && m_viewPlayIcon->image().isNull())
        m_viewPlayIcon->setImage(Image::named(QStringLiteral("detailVideoPlay")));
    if (m_deleteButton) {
        // Hidden from the start, so that a page shows the button only when its screen decides to,
        // as VBRecordDetailVC does for the owner.
        m_deleteButton->setHidden(true);
        m_deleteButton->addTarget(this, [this](Control*) { deletebtnAction(); }, ControlEventTouchUpInside);
    }
    // The media needs an image view to work on. Without one m_media stays null, the video calls do
    // nothing, and the play icon is hidden since nothing would answer it.
    if (m_recordImageView) {
        m_media = new FloorMedia(kRecordMediaLook, m_scrollView, m_recordImageView, m_viewPlayIcon, this);
    } else if (m_viewPlayIcon) {
        m_viewPlayIcon->setHidden(true);
    }
}

// The old video is stopped before the record changes, so it cannot play on under the new one. A
// null entity clears m_detail but leaves the old texts standing.
void VBCaseDetailView::configWithEntity(const std::shared_ptr<VBRecordDetail>& entity, const QVariant&)
{
    stopMoviePlayer();
    m_detail = entity;
    if (!entity)
        return;
    setKind(pagerKind(entity->type));
    layoutRecord(*entity, 0);
    if (m_deleteButton)
        m_deleteButton->setHidden(true);
}

void VBCaseDetailView::setKind(const Kind& kind)
{
    if (m_imageView)
        m_imageView->setImage(Image::named(kind.icon));
    if (m_titleLab)
        m_titleLab->setText(kind.name);
    if (m_timeMarkLab)
        m_timeMarkLab->setText(kind.caption);
}

// Works downwards, each part starting from the bottom of the one before. With the title at y 60
// and 40 high, the media starts at 110; a picture 200 high puts the content at 320, and 80 of text
// ends at 400. The entry time then sits at 410, and if it is 15 high the scroll content is 445
// high. The answer is 400, the content's bottom, not the entry time's. Without the title or
// content label nothing is laid out and the answer is 0.
qreal VBCaseDetailView::layoutRecord(const VBRecordDetail& record, int titleLines)
{
    if (!m_recordTitleLab || !m_recordContentLab)
        return 0;
    if (m_recordTimeLab)
        m_recordTimeLab->setText(parseTimeWithDate(record.realTime));

    m_recordTitleLab->setText(record.title);
    if (titleLines > 0)
        m_recordTitleLab->setNumberOfLines(titleLines);
    // Measured as two lines at most, whatever the label shows.
    const int lines = m_recordTitleLab->numberOfLines();
    m_recordTitleLab->setNumberOfLines(kTitleMeasureLines);
    const qreal titleHeight =
        std::min(m_recordTitleLab->sizeThatFits(QSizeF(kTitleWidth, kTitleMaxHeight)).height(), kTitleMaxHeight);
    // The label's own line limit comes back after measuring, so a call with titleLines 0 leaves it
    // as it was.
    m_recordTitleLab->setNumberOfLines(lines);
    m_recordTitleLab->setFrame(QRectF(20, m_recordTitleLab->y(), kTitleWidth, titleHeight));
    const qreal titleBottom = m_recordTitleLab->y() + titleHeight;

    const VBPostPicture* picture = record.pictureArray.isEmpty() ? nullptr : record.pictureArray.first().get();
    qreal y = titleBottom + kGap;
    if (m_media) {
        m_media->beginItem(QStringLiteral("record:") + record.ID.toString());
        // Called with a null picture too, so the media is told that this record has none. The
        // height then does not count, and the content starts 10 below the title.
        const int h = m_media->layout(picture, y, false);
        if (picture)
            y += h + kGap;
    }

    // A label with no width yet is measured at 280. The height of 100000 is there so that long
    // text is measured in full.
    const qreal contentWidth = m_recordContentLab->width() > 0 ? m_recordContentLab->width() : 280;
    m_recordContentLab->setText(record.content);
    const qreal contentHeight = m_recordContentLab->sizeThatFits(QSizeF(contentWidth, 100000)).height();
    m_recordContentLab->setFrame(QRectF(m_recordContentLab->x(), y, contentWidth, contentHeight));
    const qreal contentBottom = y + contentHeight;

    qreal bottom = contentBottom;
    if (m_publishTimeLab) {
        m_publishTimeLab->setY(contentBottom + kGap);
        m_publishTimeLab->setText(VBUtility::timeStringFromCreatedTimeInterval(double(record.createTime)));
        bottom = m_publishTimeLab->y() + m_publishTimeLab->height();
    }
    if (m_scrollView)
        m_scrollView->setContentSize(QSizeF(width(), bottom + 20));
    return contentBottom;
}

// A null image changes nothing. Otherwise the view is also unhidden, because VBRecordDetailVC
// hides it before calling here.
void VBCaseDetailView::showSmallImage(const Image& image)
{
    if (!m_recordImageView || image.isNull())
        return;
    m_recordImageView->setImage(image);
    m_recordImageView->setHidden(false);
}

void VBCaseDetailView::tapOnContentImageViewAction()
{
    if (m_media)
        m_media->tapOnContentImageViewAction();
}

void VBCaseDetailView::stopMoviePlayer()
{
    if (m_media)
        m_media->stopAndDropVideo();
}

void VBCaseDetailView::deletebtnAction()
{
    if (m_delegate)
        m_delegate->deleteCurrentDetail();
}
