/*
 * Fills and lays out the parts that the floors of a thread have in common, from the author line
 * down to the time row. awakeFromLayout() finds the views once, and a subclass then calls the fill
 * and layout steps for each floor it shows. beginItem() has to come before layoutMedia(), and the
 * bottom of the media decides the y passed to layoutTime(). Picture and video work is passed on to
 * a FloorMedia, which exists only when the layout has a postImageView.
 */
#include "posts/cells/FloorCell.h"

#include "accounts/social/MemberRows.h"
#include "core/session/CoreHooks.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/ContentDetailCell.h"

#include <QUrl>

using namespace platform;

namespace {

const QColor kGreen(124, 209, 108);
const QColor kGrey123(123, 123, 123);
const QColor kGrey183(183, 183, 183);
const QString kPlaceholder = QStringLiteral("commonDefaultBaseImg@2x.png");

} // namespace

// The leading space belongs to the text: floor 3 gives " 3楼".
QString FloorCell::floorText(int floor) { return QStringLiteral(" %1楼").arg(floor); }

// Only the address of the look is kept, so the look must outlive the cell.
FloorCell::FloorCell(const QString& reuseIdentifier, const Look& look) : BNNibCell(reuseIdentifier), m_look(&look) {}

FloorCell::~FloorCell()
{
    // Playback and both picture requests end while the views can still be reached; a view that
    // went earlier reads as null and is skipped.
    stopVideo();
    for (ImageView* view : {m_headerIV.data(), m_postImageView.data()})
        if (view)
            RemoteImage::cancelImageRequestOperation(view);
}

// Views are looked up by their names in the layout. Not every layout has all of them, so each one
// is checked before use, here and in the later steps.
void FloorCell::awakeFromLayout()
{
    m_bgView = outlet<View>("bgView");
    m_headerBGIV = outlet<ImageView>("headerBGIV");
    m_headerIV = outlet<ImageView>("headerIV");
    m_sex = outlet<ImageView>("sexImageView");
    // Layouts name the sex picture in one of two ways; the second name is tried when the first
    // finds nothing.
    if (!m_sex)
        m_sex = outlet<ImageView>("posterSexImage");
    m_name = outlet<Label>("posterNameLabel");
    m_info = outlet<Label>("posterInfoLabel");
    m_tagImage = outlet<ImageView>("posterTagImage");
    m_floorNumLabel = outlet<Label>("floorNumLabel");
    m_postImageView = outlet<ImageView>("postImageView");
    m_viewPlayIcon = outlet<ImageView>("viewPlayIcon");
    m_postDescLine = outlet<View>("postDescLine");
    m_postDateLabel = outlet<Label>("postDateLabel");
    m_replayButton = outlet<Button>("replayButton");

    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_bgView) {
        m_bgView->setCornerRadius(7);
        m_bgView->setClipsToBounds(true);
        // The rounded card keeps its picture while the floor stays the same.
        m_bgView->setShouldRasterize(true);
    }
    for (ImageView* round : {m_headerBGIV.data(), m_headerIV.data()}) {
        if (!round)
            continue;
        // Half the height as radius turns a square view into a circle: 40 high gives 20. It is
        // taken once, from the height in the layout.
        round->setCornerRadius(round->height() / 2);
        round->setClipsToBounds(true);
        round->setShouldRasterize(true);
        round->setUserInteractionEnabled(true);
    }
    if (m_name) {
        m_name->setFont(Font::helveticaLight(17));
        m_name->setTextColor(colorWithHex(0xF96B61));
    }
    if (m_info) {
        m_info->setFont(Font::helveticaLight(12));
        m_info->setTextColor(kGrey123);
    }
    if (m_floorNumLabel) {
        m_floorNumLabel->setFont(Font::helveticaLight(m_look->floorFontSize));
        m_floorNumLabel->setTextColor(kGreen);
        m_floorNumLabel->setBorderColor(kGreen);
        m_floorNumLabel->setBorderWidth(2);
        m_floorNumLabel->setCornerRadius(m_floorNumLabel->height() / 2);
        m_floorNumLabel->setClipsToBounds(true);
        m_floorNumLabel->setAdjustsFontSizeToFitWidth(true);
    }
    if (m_postDescLine)
        m_postDescLine->setBackgroundColor(kGrey183);
    if (m_postDateLabel) {
        m_postDateLabel->setFont(Font::helveticaLight(11));
        m_postDateLabel->setTextColor(kGrey183);
    }
    // Without a still there is no FloorMedia to govern the play icon, so the icon is hidden here
    // for good.
    if (m_postImageView) {
        m_media = new FloorMedia(FloorMedia::Look{m_look->mediaX, m_look->mediaWidth, m_look->reviewStatuses,
                                                  m_look->reviewMarkX},
                                 contentView(), m_postImageView, m_viewPlayIcon, this);
    } else if (m_viewPlayIcon) {
        m_viewPlayIcon->setHidden(true);
    }
    if (m_replayButton) {
        m_replayButton->setTitleColor(kGrey123);
        m_replayButton->addTarget(this, [this](Control*) { replyPressed(); }, ControlEventTouchUpInside);
    }
    if (m_headerIV)
        new TapGestureRecognizer(m_headerIV, [this](GestureRecognizer*) { headerPressed(); });
}

// --- The author line ---------------------------------------------------------------------------

void FloorCell::fillAuthor(const VBPostCreater& author)
{
    // A measuring cell skips the head picture but still fills the texts below.
    if (m_headerIV && !m_measuring) {
        const Image placeholder = m_look->headPlaceholder ? Image::named(kPlaceholder) : Image();
        if (author.icon.isEmpty()) {
            // The cell may have asked for another author's picture before; without the cancel that
            // picture could arrive late and replace the placeholder.
            RemoteImage::cancelImageRequestOperation(m_headerIV);
            m_headerIV->setImage(placeholder);
        } else {
            RemoteImage::setImageWithURL(m_headerIV, QUrl(author.icon), placeholder);
        }
    }
    if (m_name) {
        m_name->setText(author.name);
        if (m_look->nameFitsText) {
            m_name->sizeToFit();
            // The tag starts where the fitted name ends: a name at x 60 that is 80 wide puts it at
            // 140. This must follow sizeToFit(), which sets the width.
            if (m_tagImage)
                m_tagImage->setX(m_name->x() + m_name->width());
        }
    }
    if (m_info)
        m_info->setText(MemberRows::familyAgeCityLine(author.familyName, author.agemonth, author.cityName));
    if (m_sex)
        m_sex->setImage(MemberRows::sexImage(author.sex));
}

// --- Media -------------------------------------------------------------------------------------

void FloorCell::beginItem(const QString& key)
{
    // The key tells a new floor from the same one laid out again. With an unchanged key a running
    // video plays on; with a new one the old address is gone before layoutMedia() looks for it.
    if (m_media)
        m_media->beginItem(key);
}

int FloorCell::layoutMedia(const VBPostPicture* picture, qreal y)
{
    // The measuring flag goes along, so that the height comes from the same calculation while
    // nothing is loaded.
    return m_media ? m_media->layout(picture, y, m_measuring) : 0;
}

void FloorCell::tapOnContentImageViewAction()
{
    if (m_media)
        m_media->tapOnContentImageViewAction();
}

bool FloorCell::isPlaying() const { return m_media && m_media->isPlaying(); }

void FloorCell::stopVideo()
{
    if (m_media)
        m_media->stopVideo();
}

Image FloorCell::shownPicture() const
{
    // A hidden still may hold the picture of an earlier floor, so its image counts only while it
    // shows.
    return m_postImageView && !m_postImageView->isHidden() ? m_postImageView->image() : Image();
}

// --- The time row ------------------------------------------------------------------------------

qreal FloorCell::layoutTime(qreal y, qint64 seconds)
{
    if (m_postDescLine)
        m_postDescLine->setY(y);
    if (m_postDateLabel) {
        m_postDateLabel->setY(y + 10);
        m_postDateLabel->setText(VBUtility::timeStringFromCreatedTimeInterval(double(seconds)));
    }
    // The reply button sets the end of the card when there is one. With y 200 and a button 30
    // high, the button sits at 205, the card ends at 245 and the row is 255 high. Without a button
    // the card ends at 240 and the row is 250 high.
    qreal bottom = y + 40;
    if (m_replayButton) {
        m_replayButton->setY(y + 5);
        bottom = m_replayButton->y() + m_replayButton->height() + 10;
    }
    // The card's own y is taken off because bottom is measured from the top of the row, not of the
    // card.
    if (m_bgView)
        m_bgView->setHeight(bottom - m_bgView->y());
    return bottom + kRowGap;
}

// --- Login -------------------------------------------------------------------------------------

void FloorCell::replyPressed()
{
    // Logged out, the tap ends at the login tip and the subclass hears nothing of it.
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    reportReply();
}

void FloorCell::commonPoboTipsView()
{
    // The tip can be answered after the cell is gone, so its callback holds a guarded pointer and
    // checks it first.
    QPointer<FloorCell> self(this);
    corePrompts().showLoginTips([self] {
        if (self)
            self->confirmButtonAction();
    });
}

void FloorCell::confirmButtonAction()
{
    // After the login the member taps again.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &FloorCell::LoginSuccessed));
}
