/*
 * Fills a timeline row for a published picture, video or GIF. awakeFromLayout() finds and styles
 * the outlets once; configWithPoint() then rewrites them on each display, and the destructor stops
 * image loads still running. One view serves many entries, so for a picture point each mark is set
 * either way, shown or hidden. Each outlet is tested before use, so a layout may lack some of
 * them.
 */
#include "timemachine/cells/VBPublishRecordView.h"

#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

VBPublishRecordView::~VBPublishRecordView()
{
    // Only these two views are given remote images; the play mark keeps the layout's picture, so
    // it has nothing to cancel.
    for (ImageView* view : {m_thumbnail.data(), m_eventIV.data()})
        if (view)
            RemoteImage::cancelImageRequestOperation(view);
}

void VBPublishRecordView::awakeFromLayout()
{
    VBTimePointView::awakeFromLayout();
    m_thumbnail = outlet<ImageView>("thumbnail");
    m_videoPlayIconIV = outlet<ImageView>("videoPlayIconIV");
    m_descriptionLabel = outlet<Label>("descriptionLabel");
    m_videoReviewingView = outlet<View>("videoReviewingView");
    m_reviewLabel = outlet<Label>("reviewLabel");
    m_eventIV = outlet<ImageView>("eventIV");
    if (m_descriptionLabel) {
        m_descriptionLabel->setFont(Font::helveticaLight(13));
        m_descriptionLabel->setTextColor(grey123());
    }
    if (m_thumbnail) {
        m_thumbnail->setClipsToBounds(true);
        m_thumbnail->setCornerRadius(4);
    }
    if (m_videoReviewingView) {
        m_videoReviewingView->setClipsToBounds(true);
        m_videoReviewingView->setCornerRadius(6);
    }
    if (m_reviewLabel) {
        m_reviewLabel->setFont(Font::helveticaLight(13));
        m_reviewLabel->setTextColor(colorWithHex(0x36D0FC).qcolor());
    }
}

void VBPublishRecordView::configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell,
                                          bool delVisible, bool forMyTimeline)
{
    // Runs before the cast, so the swipes, time line, shift and hour are set for any point.
    VBTimePointView::configWithPoint(point, isFirstCell, delVisible, forMyTimeline);
    const auto* pic = dynamic_cast<const VBTimelinePointPic*>(point.get());
    // The cast gives null both for no point and for a point of another type.
    if (!pic)
        return;
    if (m_thumbnail) {
        // The demo timeline shows a picture of the package.
        if (forMyTimeline && !VovePortal::share().isLogin()) {
            // A load started for the row's previous entry could otherwise finish later and replace
            // the packaged picture.
            RemoteImage::cancelImageRequestOperation(m_thumbnail);
            m_thumbnail->setImage(Image::named(QStringLiteral("switchImage1.jpg")));
        } else {
            RemoteImage::setImageWithURL(m_thumbnail, QUrl(pic->picPath),
                                         Image::named(QStringLiteral("commonDefaultBaseImg")));
        }
    }
    // A GIF sets neither mark; a reused row drops those of its last entry.
    const bool video = pic->itemtype == VBTimelinePointPic::Video;
    if (m_videoPlayIconIV)
        m_videoPlayIconIV->setHidden(!video);
    // Both conditions count: a picture under review shows no strip, nor does a video that has
    // passed.
    if (m_videoReviewingView)
        m_videoReviewingView->setHidden(!(video && pic->isUnderReview()));
    if (m_descriptionLabel)
        m_descriptionLabel->setText(pic->content.isEmpty() ? QStringLiteral("还没想好说神马，还在构思中...")
                                                           : pic->content);
    if (m_eventIV) {
        // An ID that is unset, null or empty as text means the entry belongs to no event.
        const bool event = pic->eventID.isValid() && !pic->eventID.isNull() && !pic->eventID.toString().isEmpty();
        m_eventIV->setHidden(!event);
        if (event)
            RemoteImage::setImageWithURL(m_eventIV, QUrl(pic->eventIconUrlString), Image());
        else
            RemoteImage::cancelImageRequestOperation(m_eventIV);
    }
}
