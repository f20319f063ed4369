/*
 * Shows a floor's picture, or its video under a still, and finds the video's play address when it
 * is needed. beginItem() resets the state for another item, and layout() then sizes the still and,
 * for a playable video, prepares the player and asks for the address. A tap plays at once or waits
 * for the address. Type 4 marks an item that can play, and m_generation ties each lookup to the
 * item that asked. Playing fades out the still and the icon; stopVideo() brings them back.
 */
#include "posts/cells/FloorMedia.h"

#include "core/session/DataCenter.h"
#include "core/shell/RemoteImage.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "publish/VBVideoModel.h"
#include "wall/detail/ContentDetailCell.h"

#include <algorithm>

using namespace platform;

namespace {

const QString kMediaPlaceholder = QStringLiteral("commonDefaultBaseImg@2x.png");

} // namespace

// A 640 x 480 picture at width 300 gives 480 * 300 / 640 = 225. A 480 x 960 video would give 600,
// but with an app height of 568 it is held to 388. Without a usable size the result is a square,
// and a very low app height gives 0 instead of a negative height. The product is taken in 64 bits
// so that large pixel sizes do not overflow.
int FloorMedia::mediaHeight(const VBPostPicture& picture, qreal width, qreal appHeight)
{
    const int w = int(width);
    int h = picture.width > 0 ? int(qint64(picture.height) * w / picture.width) : 0;
    if (h <= 0)
        h = w;
    if (picture.isVideo())
        h = std::min(h, int(appHeight) - 180);
    return std::max(h, 0);
}

FloorMedia::FloorMedia(const Look& look, View* host, ImageView* still, ImageView* playIcon, QObject* parent)
    : QObject(parent), m_look(look), m_host(host), m_still(still), m_playIcon(playIcon)
{
    if (m_still) {
        m_still->setClipsToBounds(true);
        // The picture fills the whole frame and clipping cuts off what sticks out, as when a tall
        // video's height is capped.
        m_still->setContentMode(ContentMode::ScaleAspectFill);
        m_still->setHidden(true);
        // The review strip along the picture's bottom 25 points.
        m_review = new ReviewStrip(m_still, m_look.reviewMarkX);
        m_review->setWidth(m_look.mediaWidth);
    }
    if (m_playIcon)
        m_playIcon->setHidden(true);
}

FloorMedia::~FloorMedia()
{
    stopVideo();
    if (m_still)
        RemoteImage::cancelImageRequestOperation(m_still);
}

void FloorMedia::beginItem(const QString& key)
{
    // Laying the same item out again must not stop its video or lose its address.
    if (key == m_itemKey)
        return;
    m_itemKey = key;
    // Lookups still under way carry the old number, so their answers no longer count.
    ++m_generation;
    stopVideo();
    m_videoURL = QUrl();
    m_videoFileID.clear();
    m_type = 0;
}

int FloorMedia::layout(const VBPostPicture* picture, qreal y, bool measuring)
{
    // Without a still nothing can be shown, and the floor gives the media no height.
    if (!m_still)
        return 0;
    if (!picture) {
        m_still->setHidden(true);
        if (m_playIcon)
            m_playIcon->setHidden(true);
        if (m_movieView)
            m_movieView->setHidden(true);
        return 0;
    }
    const int h = mediaHeight(*picture, m_look.mediaWidth, DataCenter::appSize().height());
    const bool video = picture->isVideo();
    m_still->setHidden(false);
    m_still->setBackgroundColor(video ? Color::blackColor() : Color::clearColor());
    m_still->setFrame(QRectF(m_look.mediaX, y, m_look.mediaWidth, h));
    if (m_review) {
        m_review->keepAtBottomOf(h);
        m_review->showFor(video, picture->status, m_look.reviewStatuses);
    }
    if (m_playIcon)
        m_playIcon->setHidden(!video);
    if (m_movieView)
        m_movieView->setHidden(!video);
    if (!video) {
        if (!measuring)
            RemoteImage::setImageWithURL(m_still, QUrl(picture->path), Image::named(kMediaPlaceholder));
        m_still->setUserInteractionEnabled(false);
        return h;
    }
    if (!picture->itemurl.startsWith(QLatin1String("iqiyi"))) {
        // Only a video of the video cloud can play.
        m_still->setImage(Image());
        m_still->setUserInteractionEnabled(false);
        return h;
    }
    m_type = 4;
    // Six characters go: the five of the prefix and the one after it, so "iqiyi-ab12" would give
    // "ab12".
    m_videoFileID = picture->itemurl.mid(6);
    if (!measuring) {
        preparePlayer(picture->path);
        // Asked while the item is laid out: no prompt per item.
        if (m_videoURL.isEmpty())
            lookUpAddress(false, false);
    }
    return h;
}

// The player is made once, for the first video that needs it, and then reused, so a floor with
// only pictures never creates one. Its view goes below the still, which covers it until play()
// fades the still out.
void FloorMedia::ensurePlayer()
{
    if (m_player || !m_host)
        return;
    m_player = new MoviePlayer(QUrl(), this);
    m_player->setControlStyle(MoviePlayer::ControlStyle::Embedded);
    m_movieView = new DetailMovieView(m_player);
    m_host->insertSubviewBelow(m_movieView, m_still);
}

void FloorMedia::preparePlayer(const QString& stillPath)
{
    ensurePlayer();
    if (!m_host || !m_movieView)
        return;
    // An item laid out again while it plays keeps playing.
    if (!isPlaying()) {
        // The still comes forward before the icon, so that the icon ends up on top.
        m_host->bringSubviewToFront(m_still);
        m_still->setAlpha(1);
        if (m_playIcon) {
            m_host->bringSubviewToFront(m_playIcon);
            m_playIcon->setAlpha(1);
        }
    }
    if (m_playIcon)
        m_playIcon->setCenter(m_still->frame().center());
    m_still->setUserInteractionEnabled(true);
    // One recognizer serves every later item. Adding one per layout would make a single tap act
    // several times; the type is checked at the tap because the item may have changed since.
    if (!m_tapInstalled) {
        m_tapInstalled = true;
        new TapGestureRecognizer(m_still, [this](GestureRecognizer*) {
            if (m_type == 4)
                tapOnContentImageViewAction();
        });
    }
    m_movieView->setFrame(m_still->frame());
    // The picture now showing serves as its own placeholder, so a repeated layout does not flash
    // the default image.
    const Image placeholder =
        m_still->image().isNull() ? Image::named(QStringLiteral("commonDefaultBaseImg")) : m_still->image();
    RemoteImage::setImageWithURL(m_still, QUrl(stillPath), placeholder);
}

void FloorMedia::lookUpAddress(bool prompt, bool thenPlay)
{
    if (m_videoFileID.isEmpty())
        return;
    // The number is copied when the question is asked: a lookup made at generation 4 is ignored
    // once another item has raised it to 5. The guarded pointer covers an answer that comes after
    // this object is gone.
    const quint64 generation = m_generation;
    QPointer<FloorMedia> self(this);
    auto found = [self, generation, thenPlay](const QString& address) {
        // A late answer for an earlier item is dropped.
        if (!self || self->m_generation != generation)
            return;
        self->m_videoURL = QUrl(address);
        if (thenPlay)
            self->play();
    };
    auto failed = [self, generation] {
        if (!self || self->m_generation != generation)
            return;
        // An empty address makes the next tap ask again.
        self->m_videoURL = QUrl();
        if (self->m_player)
            self->m_player->setContentUrl(QUrl());
    };
    // Only a tap shows the failure prompt; the lookup made during layout stays silent.
    if (prompt)
        VBVideoModel::singleton().videoURLFromFileID(m_videoFileID, found, failed);
    else
        VBVideoModel::singleton().videoURLFromFileIDSilently(m_videoFileID, found, failed);
}

void FloorMedia::tapOnContentImageViewAction()
{
    if (m_type != 4)
        return;
    if (m_videoURL.isEmpty()) {
        lookUpAddress(true, true);
        return;
    }
    play();
}

void FloorMedia::play()
{
    ensurePlayer();
    if (!m_player)
        return;
    // Content that is already loaded is played on as it is; setting the address again is kept for
    // a new address or a player that is not ready.
    if (m_player->readyForDisplay() && m_player->contentUrl() == m_videoURL) {
        m_player->play();
    } else {
        m_player->setContentUrl(m_videoURL);
        m_player->play();
    }
    // The animation gets guarded copies of the views, as they may go before it runs. Only the
    // alpha changes, so stopVideo() can undo it.
    QPointer<View> icon = m_playIcon.data();
    QPointer<View> still = m_still.data();
    animate(0.25, [icon, still] {
        if (icon)
            icon->setAlpha(0);
        if (still)
            still->setAlpha(0);
    });
}

bool FloorMedia::isPlaying() const
{
    // This asks the player for its present state, so a paused video does not count as playing and
    // the next layout covers it with the still again.
    return m_player && m_player->playbackState() == MoviePlayer::PlaybackState::Playing;
}

void FloorMedia::stopVideo()
{
    if (m_player && m_player->playbackState() != MoviePlayer::PlaybackState::Stopped)
        m_player->stop();
    // The alphas are restored even when no player exists or it has already stopped, so calling
    // this repeatedly does no harm.
    if (m_still)
        m_still->setAlpha(1);
    if (m_playIcon)
        m_playIcon->setAlpha(1);
}

void FloorMedia::stopAndDropVideo()
{
    stopVideo();
    // The found address stays in m_videoURL; play() sees that the player's content differs and
    // sets it again.
    if (m_player)
        m_player->setContentUrl(QUrl());
}
