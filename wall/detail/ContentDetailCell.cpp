/*
 * Draws the item row of the detail page: owner, media, description, praise counters, praisers and
 * comment count, stacked from top to bottom. configWithDictionary is the way in; it builds the
 * extra views once, fills the sections from the item and then stacks them by the heights they
 * ended up with. Pictures, GIFs and videos take separate paths through setTVimage, and late
 * network answers are checked against the item or request the row holds now. Taps go out through
 * the delegate. heightForItem computes the row height without a cell, so its numbers have to agree
 * with the ones used in filling. DetailMovieView paints the player's current frame in place of the
 * player's own widget.
 */
#include "wall/detail/ContentDetailCell.h"

#include "core/net/FollowToggle.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUtilityText.h"
#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/vendors/OutsideConfig.h"
#include "publish/NetLayer_Publish.h"
#include "publish/VBVideoModel.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/BNGifView.h"
#include "widgets/BNRotatingImageView.h"

#include <QFile>
#include <QPainter>

using namespace platform;

namespace {

const QColor kGrey7B(0x7B, 0x7B, 0x7B);
const QColor kDescriptionColour(123, 123, 123);
const QColor kCounterColour(0xFD, 0x81, 0x88);
const QColor kSeparatorColour(0xB7, 0xB7, 0xB7);
const QColor kGrey183(183, 183, 183);
const QString kGifFailed = QStringLiteral("GIF获取失败，请检查网络~");
const QString kStreamPath = QStringLiteral("/player/getRealM3U8/vid/%1/type//video.m3u8");

// Gives 0 when nobody is signed in, so an item with a non-zero owner then counts as somebody
// else's.
qint64 memberId()
{
    auto user = VovePortal::share().user();
    return user ? toInteger(user->woid()) : 0;
}

bool hasNumber(const QVariant& v) { return !isNil(v); }

// A nil value leaves the label untouched, text and hidden state alike, so a number shown earlier
// stays when an item comes without one.
void setCounter(Label* label, const QVariant& value)
{
    if (!label || !hasNumber(value))
        return;
    label->setHidden(false);
    label->setText(VBUtility::stringFromNumber(value));
}

} // namespace

// --- Sizes ----------------------------------------------------------------------------

BNEmojiTextView_LITE* ContentDetailCell::makeMeasuringView()
{
    // The origin y of 10 is part of the measurement: heightForItem adds the view's y to its
    // height. The row's own description view is made here too, so measured and shown text share
    // font and width.
    auto* view = new BNEmojiTextView_LITE(QRectF(20, 10, 280, 0));
    view->setFont(Font::helveticaLight(15));
    view->setTextColor(kDescriptionColour);
    return view;
}

// Scales the item to the fixed width of 320: 640 by 480 gives 480 * 320 / 640 = 240. A video is
// also held to appHeight - 180, so 720 by 1280 on a height of 568 comes to about 569 and is cut to
// 388. A missing item or a zero width gives a square of 320, which also avoids the division by
// zero.
qreal ContentDetailCell::mediaHeight(const VBContentDetail* item, qreal appHeight)
{
    if (!item)
        return 320;
    const double width = toDouble(item->width);
    if (width == 0)
        return 320;
    double h = toDouble(item->height) * 320.0 / width;
    if (item->itemtype == QLatin1String("video") && appHeight > 180)
        h = std::min(h, appHeight - 180);
    return qreal(float(h));
}

qreal ContentDetailCell::heightForItem(const VBContentDetail* item, bool hasObj, qreal appHeight,
                                       BNEmojiTextView_LITE* measure)
{
    // Height of the head and description parts when there is no text to measure.
    qreal a = 121;
    if (item && !item->info.isEmpty()) {
        measure->setEmojiString(item->info);
        measure->sizeToFit();
        // The 31 is what setDescripton puts under the text: a gap of 3, the time label's 21 and 7
        // below it. With text 40 high this gives 10 + 40 + 31 + 61 = 142. Change these numbers
        // together with setDescripton, or the row height and its content drift apart.
        a = measure->y() + measure->height() + 31 + 61;
    }
    const qreal b = hasObj ? mediaHeight(item, appHeight) : 320;
    // The praiser strip counts only when someone has praised, matching setPlist, which hides it
    // for an empty list.
    const qreal c = item && !item->praiseList.isEmpty() ? kPraisersHeight : 0;
    return a + b + c + kPraiseBarHeight + kCommentCountHeight + kCommentBarHeight - 1;
}

// Builds the stream address from the base's scheme, host and port and the last segment of the
// item's address; a path in the base is dropped. An itemurl ending in "/abc" gives
// "/player/getRealM3U8/vid/abc/type//video.m3u8". One ending in a slash has no id and gives an
// empty URL, which the caller takes as nothing to play.
QUrl ContentDetailCell::outsideStreamUrl(const QString& itemurl)
{
    // The base comes from the settings, then from the vendor default, then from the app's own
    // server; the first one that is not empty wins.
    QString base = Settings::instance().outside(QStringLiteral("videoStreamBase"));
    if (base.isEmpty())
        base = vendors::outsideBaseUrl().toString();
    if (base.isEmpty())
        base = DataCenter::singleton().baseUrlString();
    const QUrl baseUrl(base);
    QString id = itemurl.section(QLatin1Char('/'), -1);
    if (id.isEmpty() || !VBUtility::isWebAddress(baseUrl))
        return QUrl();
    QUrl url;
    url.setScheme(baseUrl.scheme());
    url.setHost(baseUrl.host());
    url.setPort(baseUrl.port());
    // The id is one path segment whatever it holds.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(id));
    url.setPath(kStreamPath.arg(encoded), QUrl::TolerantMode);
    // The address is parsed again from its fully encoded form so that the escapes made for the id
    // stay as they are. Without the encoding an id holding "?" or "#" could end the path early.
    return QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
}

// --- Life ------------------------------------------------------------------------------

const Image& ContentDetailCell::bundleImage(const QString& name)
{
    // Each name is loaded once per row and then served from the map, because reloads ask for the
    // same few icons again and again.
    auto it = m_bundleImages.find(name);
    if (it == m_bundleImages.end())
        it = m_bundleImages.insert(name, Image::named(name));
    return *it;
}

ContentDetailCell::ContentDetailCell(const QString& reuseIdentifier) : ItemRowCell(reuseIdentifier) {}

ContentDetailCell::~ContentDetailCell()
{
    // Requests and the player are stopped before the members go, so that their callbacks do not
    // reach a row that is being torn down.
    cancelGif();
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_moviePlayer) {
        m_moviePlayer->stop();
        m_moviePlayer->setContentUrl(QUrl());
    }
    for (ImageView* v : {m_headImageView.data(), m_contentImageView.data(), m_myHeadView.data()})
        if (v)
            RemoteImage::cancelImageRequestOperation(v);
    for (const auto& badge : m_eventImageViewArray)
        if (badge)
            RemoteImage::cancelImageRequestOperation(badge);
    // These are plain pointers without a null check: setPlist takes a head out of the list before
    // it deletes the view.
    for (ImageView* head : m_praiserHeads)
        RemoteImage::cancelImageRequestOperation(head);
}

PhotoPraiseTabledelegate* ContentDetailCell::delegate() const
{
    // A delegate that is a QObject reads as nullptr once it has been destroyed. One that is not a
    // QObject can't be watched, so its owner has to reset it here before it goes away.
    return (!m_delegateIsObject || m_delegateGuard) ? m_delegate : nullptr;
}

void ContentDetailCell::setDelegate(PhotoPraiseTabledelegate* delegate)
{
    m_delegate = delegate;
    // The cast finds out at run time whether the delegate is also a QObject. For nullptr it gives
    // nullptr, so clearing the delegate clears the guard and the flag as well.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void ContentDetailCell::awakeFromLayout()
{
    // The base class goes first; the outlets fetched here are those this class adds. A layout may
    // lack some of them, which is why later code tests them before use.
    ItemRowCell::awakeFromLayout();
    m_headIVBar = outlet<View>("headIVBar");
    m_contentImageView = outlet<ImageView>("contentImageView");
    m_praiseSepLineView = outlet<View>("praiseSepLineView");
    m_praiseNumlab = outlet<Label>("praiseNumlab");
}

void ContentDetailCell::cellInitOnce()
{
    // configWithDictionary calls this on every reload, so the body must run just once. A second
    // run would add the views, gestures and observers again and push m_fourBtnLineView down
    // another 0.5.
    if (m_inited)
        return;
    m_inited = true;
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setClipsToBounds(true);

    if (m_contentImageView) {
        m_contentImageView->setClipsToBounds(true);
        m_contentImageView->setContentMode(ContentMode::ScaleAspectFill);
    }
    if (m_headImageView) {
        m_headImageView->setCornerRadius(22.5);
        m_headImageView->setClipsToBounds(true);
        // Rounded views keep their cut picture while it stays the same.
        m_headImageView->setShouldRasterize(true);
        m_headImageView->setUserInteractionEnabled(true);
        new TapGestureRecognizer(m_headImageView, [this](GestureRecognizer*) { headImagePressed(); });
    }
    if (m_petNameLab) {
        m_petNameLab->setFont(Font::helveticaLight(15));
        m_petNameLab->setTextColor(QColor(0xD3, 0x44, 0x56));
    }
    if (m_petFamilyAndAgeLab) {
        m_petFamilyAndAgeLab->setFont(Font::helveticaLight(12));
        m_petFamilyAndAgeLab->setTextColor(QColor(0xB3, 0xB3, 0xB3));
    }
    if (m_viewPlayIcon) {
        m_viewPlayIcon->setImage(Image::named(QStringLiteral("detailVideoPlay")));
        m_viewPlayIcon->setAlpha(0);
        m_viewPlayIcon->setUserInteractionEnabled(false);
    }

    // Description block.
    m_emojiView = makeMeasuringView();
    m_emojiView->setHeightAutosizing(true);
    m_emojiView->setUserInteractionEnabled(false);
    m_timeLabel = new Label(QRectF(200, 33, 120, 21));
    m_timeLabel->setFont(Font::helveticaLight(12));
    m_timeLabel->setTextAlignment(TextAlignment::Left);
    m_timeLabel->setTextColor(kGrey7B);
    m_timeLabel->setBackgroundColor(Color::clearColor());
    m_eventBtn = new Button(QRectF(20, 10, 140, 24));
    m_eventBtn->setHidden(true);
    m_eventBtn->addTarget(this, [this](Control*) { eventButtonPressed(); }, ControlEventTouchUpInside);
    auto* mark = new ImageView(QRectF(0, 9, 19, 10.5));
    mark->setImage(Image::named(QStringLiteral("sharePhotoEventMark@2x.png")));
    mark->setUserInteractionEnabled(false);
    m_eventBtn->addSubview(mark);
    m_eventTitleLab = new Label(QRectF(22, 3, 180, 21));
    m_eventTitleLab->setFont(Font::helveticaLight(12));
    m_eventTitleLab->setTextColor(kGrey7B);
    m_eventTitleLab->setBackgroundColor(Color::clearColor());
    m_eventTitleLab->setUserInteractionEnabled(false);
    m_eventBtn->addSubview(m_eventTitleLab);
    // The hairline that setPlist shows at the foot of the description when there are no praisers.
    // It is created even if the description block is missing, so setPlist can hide it without a
    // check.
    m_lineView = new View(QRectF());
    m_lineView->setBackgroundColor(Color(kSeparatorColour));
    m_lineView->setHidden(true);
    if (m_tvDesbgView) {
        m_tvDesbgView->addSubview(m_emojiView);
        m_tvDesbgView->addSubview(m_timeLabel);
        m_tvDesbgView->addSubview(m_eventBtn);
        m_tvDesbgView->addSubview(m_lineView);
    }

    // Media: the GIF and the player sit right below the picture.
    m_gifView = new BNGifView(QRectF(0, kMediaTop, 320, 0));
    m_gifView->setUserInteractionEnabled(false);
    m_moviePlayer = new MoviePlayer(QUrl(), this);
    m_moviePlayer->setControlStyle(MoviePlayer::ControlStyle::Embedded);
    m_movieView = new DetailMovieView(m_moviePlayer);
    m_movieView->setFrame(QRectF(0, kMediaTop, 320, 320));
    // Both lie under the picture, which acts as the poster: fading it out in
    // tapOnContentImageViewAction uncovers the film, whose frame is the same.
    if (m_contentImageView) {
        contentView()->insertSubviewBelow(m_gifView, m_contentImageView);
        contentView()->insertSubviewBelow(m_movieView, m_contentImageView);
    } else {
        contentView()->addSubview(m_gifView);
        contentView()->addSubview(m_movieView);
    }
    m_activityIndicator = new BNRotatingImageView(QRectF(0, 0, 80, 80));
    m_activityIndicator->setImage(Image::named(QStringLiteral("loading")));
    m_activityIndicator->setUserInteractionEnabled(false);
    // The label is 34 wide and centred in the 80 wide spinner: (80 - 34) / 2 = 23. Its corner
    // radius of 17 is half its width and makes it a circle.
    m_percentLabel = new Label(QRectF(23, 23, 34, 34));
    m_percentLabel->setCornerRadius(17);
    m_percentLabel->setClipsToBounds(true);
    m_percentLabel->setBackgroundColor(Color(QColor(0, 0, 0, 102)));
    m_percentLabel->setTextAlignment(TextAlignment::Center);
    m_percentLabel->setTextColor(QColor(0x43, 0xD4, 0xFF));
    m_percentLabel->setFont(Font::helveticaLight(17));
    m_activityIndicator->addSubview(m_percentLabel);
    contentView()->addSubview(m_activityIndicator);
    m_activityIndicator->stop();

    NotificationCenter& centre = NotificationCenter::defaultCenter();
    // Once the player is prepared, the spinner has nothing more to wait for and the timeout check
    // is called off, so no timeout is reported for a film that did load.
    centre.addObserver(this, MoviePlayer::kPreparedToPlayDidChangeNotification, m_moviePlayer,
                       [this](const Notification&) {
                           if (m_activityIndicator)
                               m_activityIndicator->stop();
                           if (m_videoTimeoutTimer)
                               m_videoTimeoutTimer->stop();
                           m_videoTimeoutTimer = nullptr;
                       });
    // Between these two notifications willMoveToWindow leaves the film running, so that the row's
    // leaving its window does not pause a full-screen film.
    centre.addObserver(this, MoviePlayer::kWillEnterFullscreenNotification, m_moviePlayer,
                       [this](const Notification&) { m_noNeedPause = true; });
    centre.addObserver(this, MoviePlayer::kWillExitFullscreenNotification, m_moviePlayer,
                       [this](const Notification&) { m_noNeedPause = false; });

    // Praise bar and comment bars.
    for (Label* l : {m_mengNumLab.data(), m_shuaiNumLab.data(), m_xihuanNumLab.data(), m_shareNumLab.data()}) {
        if (l) {
            l->setFont(Font::helveticaLight(15));
            l->setTextColor(kCounterColour);
        }
    }
    for (View* v : {m_oneBtnLineVIew.data(), m_twoBtnLineView.data(), m_threeBtnLineView.data()}) {
        if (v) {
            v->setBackgroundColor(Color(kSeparatorColour));
            v->setWidth(0.5);
        }
    }
    if (m_fourBtnLineView) {
        m_fourBtnLineView->setBackgroundColor(Color(kSeparatorColour));
        // Moves the line relative to its place in the layout, which is right only if it happens
        // once; m_inited sees to that.
        m_fourBtnLineView->setY(m_fourBtnLineView->y() + 0.5);
        m_fourBtnLineView->setHeight(0.5);
    }
    if (m_praiseNumlab)
        m_praiseNumlab->setFont(Font::helveticaLight(14));
    if (m_praiseSepLineView) {
        m_praiseSepLineView->setBackgroundColor(Color(kGrey183));
        m_praiseSepLineView->setHeight(0.5);
    }
    if (m_myHeadView) {
        m_myHeadView->setCornerRadius(13);
        m_myHeadView->setClipsToBounds(true);
        m_myHeadView->setShouldRasterize(true);
        m_myHeadView->setUserInteractionEnabled(true);
    }
    if (m_commentButton) {
        m_commentButton->setCornerRadius(7);
        m_commentButton->setClipsToBounds(true);
        m_commentButton->setShouldRasterize(true);
        m_commentButton->setTintColor(kGrey183);
        m_commentButton->setTitleColor(kGrey183);
        m_commentButton->titleLabel()->setFont(Font::helveticaLight(15));
    }
    if (m_commentNumLab) {
        m_commentNumLab->setFont(Font::helveticaLight(14));
        m_commentNumLab->setBackgroundColor(Color::clearColor());
    }
    if (m_praiseListBtn) {
        m_praiseListBtn->titleLabel()->setFont(Font::helveticaLight(14));
        m_praiseListBtn->setTitleColor(kGrey7B);
    }
}

void ContentDetailCell::willMoveToWindow(bool entering)
{
    BNNibCell::willMoveToWindow(entering);
    if (entering)
        return;
    // Pausing keeps the content URL, so a later tap can resume through the short branch of
    // tapOnContentImageViewAction instead of loading again.
    if (m_moviePlayer && m_moviePlayer->playbackState() == MoviePlayer::PlaybackState::Playing && !m_noNeedPause)
        m_moviePlayer->pause();
    // The pending check is dropped with the row's leaving, so a film that was merely scrolled away
    // is not reported as timed out.
    if (m_videoTimeoutTimer)
        m_videoTimeoutTimer->stop();
    m_videoTimeoutTimer = nullptr;
}

// --- Configuration -------------------------------------------------------------------

void ContentDetailCell::configWithDictionary(const std::shared_ptr<VBContentDetail>& item, const Image& smallImage)
{
    // Must be worked out before m_contentDetail is replaced on the next line. The same contentId
    // means a reload, after a praise for example, and then a running GIF download or address
    // lookup is kept.
    const bool newItem = !m_contentDetail || !item || m_contentDetail->contentId != item->contentId;
    m_contentDetail = item;
    m_smallImage = smallImage;
    cellInitOnce();
    // The small picture goes in first because setTVimage and initMoviePlayerView use whatever the
    // view already holds as placeholder for the full one.
    if (m_contentImageView)
        m_contentImageView->setImage(smallImage);
    // Without an item a blank one is run through the praise, praiser and comment steps; owner,
    // media and description are not filled.
    if (!item) {
        VBContentDetail none;
        setPraiseAndShare(none);
        setPlist(none);
        setClist(none);
        layoutSubviewsToTV();
        return;
    }
    if (newItem) {
        // A reused row drops what belonged to the item it showed before.
        cancelGif();
        // Address lookups still under way carry the old number and are ignored when they answer.
        ++m_videoGeneration;
    }
    // setTVimage adds a new badge each time it shows a picture with an event icon, so without this
    // the badges would pile up on every reload.
    clearEventBadges();
    m_contentWoID = item->woid;
    if (m_headImageView)
        RemoteImage::setImageWithURL(m_headImageView, QUrl(item->woIconUrl),
                                     bundleImage(QStringLiteral("commonDefaultBaseImg")));
    if (m_petNameLab) {
        m_petNameLab->setText(item->nickName);
        if (m_petSexImageView) {
            // The sex icon sits 4 points after the name, but the name counts for no more than 150.
            // A name 60 wide puts the icon at the label's x + 64, one 180 wide at x + 154.
            const qreal textWidth = std::min<qreal>(m_petNameLab->sizeThatFits(QSizeF(200, 21)).width(), 150);
            m_petSexImageView->setX(m_petNameLab->x() + textWidth + 4);
        }
    }
    setIsMale(item->sex);
    setFamilyAndAgeAndCity(item->familyName, item->agemonth, item->cityName);
    setIsPobo(item->isMyFriend, item->woid);
    setTVimage(*item, DataCenter::appSize().height());
    // The order matters from here on. setPlist places its line by the description height set here,
    // and layoutSubviewsToTV comes last because it reads the media and description heights and
    // whether setPlist hid the praiser strip.
    setDescripton(*item);
    setPraiseAndShare(*item);
    setPlist(*item);
    setClist(*item);
    layoutSubviewsToTV();
}

void ContentDetailCell::setIsMale(const QVariant& sex)
{
    // Only 1 gives the male icon; any other value gives the female one.
    if (m_petSexImageView)
        m_petSexImageView->setImage(
            bundleImage(toInteger(sex) == 1 ? QStringLiteral("userSexMale") : QStringLiteral("userSexFemale")));
}

void ContentDetailCell::setFamilyAndAgeAndCity(const QString& family, const QVariant& agemonth, const QString& city)
{
    // A null family leaves the label's old text, while an empty but non-null one is still written.
    if (!m_petFamilyAndAgeLab || family.isNull())
        return;
    const QString age = VBUtility::petBirthdarWithAgemonth(toInteger(agemonth));
    // The values go into one arg call, which fills the places in a single pass, so a "%1" inside a
    // name is not taken for a placeholder. Without a city the last part and its bar are left out.
    m_petFamilyAndAgeLab->setText(city.isEmpty() ? QStringLiteral("%1 | %2").arg(family, age)
                                                 : QStringLiteral("%1 | %2 | %3").arg(family, age, city));
}

void ContentDetailCell::setIsPobo(const QVariant& isMyFriend, const QVariant& pwoid)
{
    if (!m_isFriendBut)
        return;
    // Members can't follow themselves, so the button disappears on their own items. It has to be
    // shown again below because the row may be reused for somebody else's item.
    if (toInteger(pwoid) == memberId()) {
        m_isFriendBut->setHidden(true);
        return;
    }
    m_isFriendBut->setHidden(false);
    m_isFriend = toInteger(isMyFriend) != 0;
    m_isFriendBut->setBackgroundImage(
        bundleImage(m_isFriend ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
}

// --- Follow ----------------------------------------------------------------------------

void ContentDetailCell::poboButton()
{
    if (!m_contentDetail)
        return;
    QPointer<ContentDetailCell> self(this);
    // Asks for the opposite of the state shown. m_isFriend itself changes when the answer arrives,
    // in showFollowed, so the tap alone does not alter the row.
    FollowToggle::toggle(this, VBUtility::stringFromNumber(m_contentDetail->woid), !m_isFriend, [self](bool followed) {
        self->showFollowed(followed);
    });
}

// The page keeps the item's follow state and reloads, which configures the
// button again.
void ContentDetailCell::showFollowed(bool followed)
{
    m_isFriend = followed;
    if (auto* d = delegate()) {
        if (followed)
            d->poboButtonPressed(this);
        else
            d->cancelPoboButtonPressed(this);
    }
}

// --- Media -----------------------------------------------------------------------------

void ContentDetailCell::setTVimage(const VBContentDetail& item, qreal appHeight)
{
    // Without a width there is no proportion to work with, and the media area stays as it was.
    if (toDouble(item.width) == 0 || !m_contentImageView)
        return;
    if (m_moviePlayer && !m_moviePlayer->contentUrl().isEmpty())
        return; // a video set up before keeps playing
    if (m_viewPlayIcon)
        m_viewPlayIcon->setAlpha(0);
    const qreal h = mediaHeight(&item, appHeight);
    // Kept for centring the spinner and the play icon, which happens later and without the item at
    // hand.
    m_mediaHeight = h;
    const bool video = item.itemtype == QLatin1String("video");
    m_contentImageView->setBackgroundColor(video ? Color::blackColor() : Color::clearColor());
    m_contentImageView->setFrame(QRectF(0, kMediaTop, 320, h));
    // Undoes the fade that tapOnContentImageViewAction leaves behind; otherwise a picture after a
    // played film would stay invisible.
    m_contentImageView->setAlpha(1);

    if (item.itemtype == QLatin1String("gif")) {
        startGif(item.path, h);
    } else if (item.itemtype == QLatin1String("pic")) {
        contentView()->bringSubviewToFront(m_contentImageView);
        // The picture already shown stays until the full one has arrived, so a reload does not
        // flash the default image.
        const Image placeholder = m_contentImageView->image().isNull()
                                      ? bundleImage(QStringLiteral("commonDefaultBaseImg"))
                                      : m_contentImageView->image();
        RemoteImage::setImageWithURL(m_contentImageView, QUrl(item.path), placeholder);
        m_contentImageView->setUserInteractionEnabled(true);
        // The recogniser is added once per row, not per item. A row that has shown both a picture
        // and a video carries this one and the one from initMoviePlayerView, and each handler
        // checks the item type so that a tap has one effect.
        if (!m_pictureTapInstalled) {
            m_pictureTapInstalled = true;
            new TapGestureRecognizer(m_contentImageView, [this](GestureRecognizer*) { contentImageTapped(); });
        }
        if (item.event && !item.event->icon.isEmpty())
            addEventBadge(item.event->icon, h);
    } else if (video) {
        const QString prefix = NetLayer_Publish::kVideoCloudPrefix;
        // An address with this prefix holds a file id in place of something playable: the rest
        // after the prefix is the id, and the real address has to be looked up first. Other
        // addresses are turned into a stream address on the spot.
        if (item.itemurl.startsWith(prefix)) {
            m_videoFileID = item.itemurl.mid(prefix.size());
            // The poster is set up before playback is asked for, in both branches. The other way
            // round, its alpha of 1 would undo the fade and cover the running film.
            initMoviePlayerView(item.path);
            lookUpVideoAddress(true);
        } else {
            initMoviePlayerView(item.path);
            m_videoURL = outsideStreamUrl(item.itemurl);
            // With no usable address the poster and its play icon simply stay.
            if (!m_videoURL.isEmpty())
                tapOnContentImageViewAction();
        }
    }
}

void ContentDetailCell::contentImageTapped()
{
    if (!m_contentDetail || m_contentDetail->itemtype != QLatin1String("pic"))
        return;
    if (auto* d = delegate())
        d->contentImagePressed(m_contentImageView);
}

void ContentDetailCell::addEventBadge(const QString& icon, qreal mediaHeight)
{
    // A provisional frame in the lower left corner, used until the icon has arrived and its own
    // size is known. As a subview of the picture the badge fades and moves with it.
    auto* badge = new ImageView(QRectF(0, mediaHeight - 27, 55, 27));
    badge->setBackgroundColor(Color::clearColor());
    m_contentImageView->addSubview(badge);
    m_eventImageViewArray << badge;
    m_eventImageView = badge;
    // The icon may arrive after clearEventBadges has deleted the badge; the guard is null by then.
    QPointer<ImageView> guard(badge);
    RemoteImage::setImageWithURL(
        badge, QUrl(icon), Image(),
        [guard, mediaHeight](const ImageRequest*, const HttpOperation*, const Image& image) {
            if (!guard || image.isNull())
                return;
            // The badge's natural size on this screen.
            const QSizeF size = image.size() * image.scale() / kMainScreenScale;
            guard->setFrame(QRectF(0, mediaHeight - size.height(), size.width(), size.height()));
            guard->setImage(image);
        },
        {});
}

void ContentDetailCell::clearEventBadges()
{
    for (const auto& badge : m_eventImageViewArray) {
        if (!badge)
            continue;
        // The request is cancelled while the view still exists. The view then leaves the picture
        // at once but is freed later, from the event loop.
        RemoteImage::cancelImageRequestOperation(badge);
        badge->removeFromSuperview();
        badge->deleteLater();
    }
    m_eventImageViewArray.clear();
    m_eventImageView = nullptr;
}

QList<ImageView*> ContentDetailCell::eventImageViews() const
{
    // Leaves out entries whose view has been destroyed in the meantime, so callers get no null
    // pointers.
    QList<ImageView*> out;
    for (const auto& b : m_eventImageViewArray)
        if (b)
            out << b;
    return out;
}

void ContentDetailCell::centreSpinnerOnMedia()
{
    // startGif and initMoviePlayerView bring their own views to the front, so the spinner has to
    // be raised again each time. 160 is the middle of the 320 wide media; a height of 240 puts the
    // centre 120 below kMediaTop.
    contentView()->bringSubviewToFront(m_activityIndicator);
    m_activityIndicator->setCenter(QPointF(160, kMediaTop + m_mediaHeight / 2));
}

// --- Video -----------------------------------------------------------------------------

void ContentDetailCell::initMoviePlayerView(const QString& path)
{
    // Poster first, play icon second: the view raised last lies on top, and the icon has to be
    // seen over the poster.
    contentView()->bringSubviewToFront(m_contentImageView);
    m_contentImageView->setAlpha(1);
    if (m_viewPlayIcon) {
        contentView()->bringSubviewToFront(m_viewPlayIcon);
        m_viewPlayIcon->setAlpha(1);
        m_viewPlayIcon->setCenter(QPointF(160, kMediaTop + m_mediaHeight / 2));
    }
    m_contentImageView->setUserInteractionEnabled(true);
    if (!m_posterTapInstalled) {
        m_posterTapInstalled = true;
        new TapGestureRecognizer(m_contentImageView, [this](GestureRecognizer*) {
            if (m_contentDetail && m_contentDetail->itemtype == QLatin1String("video"))
                tapOnContentImageViewAction();
        });
    }
    // The film takes the poster's exact frame, so nothing jumps when the poster fades away above
    // it.
    m_movieView->setFrame(m_contentImageView->frame());
    const Image placeholder = m_contentImageView->image().isNull()
                                  ? bundleImage(QStringLiteral("commonDefaultBaseImg"))
                                  : m_contentImageView->image();
    RemoteImage::setImageWithURL(m_contentImageView, QUrl(path), placeholder);
}

// Asks for the playable address of m_videoFileID and starts the film when it comes. With thenCheck
// a timer is also started to see whether the player got ready in time; setTVimage asks for that, a
// tap on the poster does not.
void ContentDetailCell::lookUpVideoAddress(bool thenCheck)
{
    if (m_videoFileID.isEmpty())
        return;
    const quint64 generation = m_videoGeneration;
    const QString fileId = m_videoFileID;
    QPointer<ContentDetailCell> self(this);
    VBVideoModel::singleton().videoURLFromFileID(
        fileId,
        [self, generation, fileId, thenCheck](const QString& playUrl) {
            // The row may have been destroyed, or given another item, while the answer was on its
            // way; in both cases the address is of no use here.
            if (!self || self->m_videoGeneration != generation)
                return;
            // Has to be set before the next call, which plays m_videoURL.
            self->m_videoURL = QUrl(playUrl);
            self->tapOnContentImageViewAction();
            if (thenCheck) {
                // A timer from an earlier lookup is stopped, so no more than one check is pending.
                if (self->m_videoTimeoutTimer)
                    self->m_videoTimeoutTimer->stop();
                ContentDetailCell* cell = self;
                self->m_videoTimeoutTimer =
                    Timer::singleShot(cell, kVideoTimeoutMs, [cell, fileId] { cell->videoTimeoutCheck(fileId); });
            }
        },
        [self, generation] {
            if (!self || self->m_videoGeneration != generation)
                return;
            // With both addresses empty, the next tap looks the address up again, and the next
            // configuration is not stopped by setTVimage's test for a film already set up.
            self->m_videoURL = QUrl();
            if (self->m_moviePlayer)
                self->m_moviePlayer->setContentUrl(QUrl());
        });
}

void ContentDetailCell::videoTimeoutCheck(const QString& fileId)
{
    // The one-shot timer has fired, so the pointer is dropped before anyone tries to stop it.
    m_videoTimeoutTimer = nullptr;
    // A film that is still not ready is reported under the id captured at lookup time, not under
    // whatever id the row holds now. The row itself keeps waiting; nothing on the screen changes.
    if (m_moviePlayer && !m_moviePlayer->isPreparedToPlay())
        NetLayer::timeoutVideosReportWithFileID(fileId, {}, {});
}

void ContentDetailCell::tapOnContentImageViewAction()
{
    // No address yet: the lookup is started and, when it succeeds, comes back here with the
    // address set. For a row without a file id the lookup returns at once.
    if (m_videoURL.isEmpty()) {
        lookUpVideoAddress(false);
        return;
    }
    // The same film with a frame ready just goes on, as after a pause by willMoveToWindow. Setting
    // the URL again would load it from the start.
    if (m_moviePlayer->readyForDisplay() && m_moviePlayer->contentUrl() == m_videoURL) {
        m_moviePlayer->play();
    } else {
        m_moviePlayer->setContentUrl(m_videoURL);
        m_moviePlayer->play();
        // The spinner runs until the player says it is prepared; the observer in cellInitOnce
        // stops it.
        centreSpinnerOnMedia();
        m_activityIndicator->start();
    }
    // The animation holds guarded pointers, not the row, since the views may be gone when it runs.
    QPointer<View> icon = m_viewPlayIcon.data();
    QPointer<View> poster = m_contentImageView.data();
    platform::animate(0.25, [icon, poster] {
        if (icon)
            icon->setAlpha(0);
        if (poster)
            poster->setAlpha(0);
    });
}

// --- GIF -------------------------------------------------------------------------------

void ContentDetailCell::startGif(const QString& path, qreal mediaHeight)
{
    // The GIF view is raised above the picture, which stays behind it, and the spinner is then
    // raised above both.
    contentView()->bringSubviewToFront(m_gifView);
    m_gifView->setFrame(QRectF(0, kMediaTop, 320, mediaHeight));
    centreSpinnerOnMedia();
    const ImageRequest request = ImageRequest::imageRequest(QUrl(path));
    // A reload of the row (a praise, a follow, a comment) leaves the same
    // address as it is: on its way, playing, or given up and said so.
    if (m_gifRequest == request
        && (m_gifConnection || m_gifView->isDecoding() || m_gifPlaying || m_gifFailedShown))
        return;
    m_percentLabel->setText(QString());
    m_activityIndicator->start();
    // Drops the old download before m_gifRequest changes, so that no bytes of the previous GIF are
    // filed under the new address. The counters and flags below belong to one address and start
    // afresh with it.
    cancelGif();
    m_gifRequest = request;
    m_gifRestarts = 0;
    m_gifFailedShown = false;
    m_gifPlaying = false;
    const QString cached = VBUtility::localCachePathFromURLRequest(request);
    QFile file(cached);
    // A cached file is shown without any request. If it can't be decoded it is deleted and the GIF
    // is fetched as if it had never been cached; the spinner keeps turning meanwhile.
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        QPointer<ContentDetailCell> self(this);
        startGifAnimationWithGifData(file.readAll(), [self, cached](bool decoded) {
            if (decoded || !self)
                return;
            QFile::remove(cached); // not a picture: fetch it again
            self->fetchGif();
        });
        return;
    }
    fetchGif();
}

void ContentDetailCell::fetchGif()
{
    // An address that is no web address ends in the failure prompt without a request being made.
    if (!VBUtility::isWebAddress(m_gifRequest.url)) {
        gifGaveUp();
        return;
    }
    startGifConnection();
}

// Used for the first try and for restarts alike. A restart loads the whole file again with the
// same headers; bytes from the broken try are not reused.
void ContentDetailCell::startGifConnection()
{
    auto op = HttpOperation::request("GET", m_gifRequest.url);
    for (const auto& h : m_gifRequest.headers)
        op->setHeader(h.first, h.second);
    QPointer<ContentDetailCell> self(this);
    HttpOperation* raw = op.get();
    op->setDownloadProgress([self, raw](qint64 done, qint64 total) {
        // The raw pointer is compared, not followed: an operation that is no longer the row's
        // current one must not touch the label or the state.
        if (!self || self->m_gifConnection.get() != raw)
            return;
        // The announced size stops an oversized file early; the received size catches a reply that
        // announces none or too little.
        if (total > kGifMaxBytes || done > kGifMaxBytes) {
            // Cancelled after this callback: cancelling drops the callback.
            QPointer<ContentDetailCell> cell = self;
            platform::asyncMain([cell, raw] {
                // Checked again because the row may have moved on to another GIF before this block
                // gets its turn. cancelGif gives no message, so gifGaveUp follows to stop the
                // spinner and tell the member.
                if (cell && cell->m_gifConnection.get() == raw) {
                    cell->cancelGif();
                    cell->gifGaveUp();
                }
            });
            return;
        }
        // The percentage needs a known total: 512000 of 2048000 bytes shows 25. Without one the
        // label keeps its text and only the spinner turns.
        if (total > 0)
            self->m_percentLabel->setText(QString::asprintf("%.0f", double(done) * 100.0 / double(total)));
    });
    op->setCompletion(
        [self](HttpOperation& o, const QByteArray& body) {
            if (self && self->m_gifConnection.get() == &o)
                self->gifFinished(o, body);
        },
        [self](HttpOperation& o, const HttpError& error) {
            if (self && self->m_gifConnection.get() == &o)
                self->gifFailed(o, error);
        });
    // Stored before the start, because the callbacks ignore any operation that is not
    // m_gifConnection.
    m_gifConnection = op;
    op->start();
}

// Decides what to do with a complete reply: too large gives up, a wrong length tries again, and
// the rest goes to the decoder. m_gifConnection is cleared on each way out, so that it stands for
// a download under way.
void ContentDetailCell::gifFinished(HttpOperation& op, const QByteArray& body)
{
    const qint64 expected = op.expectedContentLength();
    if (body.size() > kGifMaxBytes) {
        m_gifConnection.reset();
        gifGaveUp();
        return;
    }
    // A negative length means that none was announced, and then the size can't be checked.
    // Otherwise a differing size starts over until kGifMaxRestarts is used up; gifFailed draws on
    // the same count.
    if (expected >= 0 && body.size() != expected) {
        m_gifConnection.reset();
        if (m_gifRestarts < kGifMaxRestarts) {
            ++m_gifRestarts;
            startGifConnection();
        } else {
            gifGaveUp();
        }
        return;
    }
    m_gifConnection.reset();
    // Only bytes that hold a picture go into the cache.
    const QString path = VBUtility::localCachePathFromURLRequest(m_gifRequest);
    QPointer<ContentDetailCell> self(this);
    startGifAnimationWithGifData(body, [self, path, body](bool decoded) {
        if (!decoded) {
            if (self)
                self->gifGaveUp();
            return;
        }
        // Writing happens off the main thread and does not need the row: the path and the bytes
        // are captured by value, so the file is cached even if the row has gone.
        platform::asyncGlobal([path, body] {
            VBUtility::createImageCacheDirectoryIfNotExists();
            VBUtility::writeFileAtomically(path, body);
        });
    });
}

void ContentDetailCell::gifFailed(HttpOperation& op, const HttpError& error)
{
    m_gifConnection.reset();
    // A cancelled download ends silently, since it was given up on purpose and whoever cancelled
    // it sees to the spinner and the message.
    if (error.isCancellation())
        return;
    // A reply cut short of its announced length counts as a length mismatch.
    const qint64 expected = op.expectedContentLength();
    // With 100000 bytes announced and 60000 received the download starts over. A failure without
    // an announced length, or with one above the limit, goes straight to the prompt.
    if (expected > 0 && expected <= kGifMaxBytes && op.responseData().size() < expected &&
        m_gifRestarts < kGifMaxRestarts) {
        ++m_gifRestarts;
        startGifConnection();
        return;
    }
    gifGaveUp();
}

void ContentDetailCell::gifGaveUp()
{
    m_activityIndicator->stop();
    // The prompt appears once per address. The flag also keeps startGif from trying the same
    // address again on each reload; it is reset when another address comes.
    if (!m_gifFailedShown) {
        m_gifFailedShown = true;
        VBUtility::promptJustText(kGifFailed);
    }
}

void ContentDetailCell::startGifAnimationWithGifData(const QByteArray& data, std::function<void(bool)> decoded)
{
    // The spinner turns on while the frames are decoded off the main thread.
    QPointer<ContentDetailCell> self(this);
    // On success the spinner stops here. On failure it is left to the decoded callback, which
    // either fetches the file anew and needs the spinner, or gives up and stops it.
    m_gifView->setData(data, [self, decoded](bool ok) {
        if (self && ok)
            self->m_activityIndicator->stop();
        if (decoded)
            decoded(ok);
    });
    m_gifView->start();
    // Set as soon as the data is handed over, before it is known whether it decodes. It tells
    // startGif that this address has been dealt with.
    m_gifPlaying = true;
}

void ContentDetailCell::cancelGif()
{
    // The member is emptied before cancel is called, so a callback that arrives during the
    // cancelling no longer matches the current connection and does nothing.
    if (auto op = std::exchange(m_gifConnection, nullptr))
        op->cancel();
    // Frames still being decoded belong to the file given up.
    if (m_gifView && m_gifView->isDecoding())
        m_gifView->setFrameItems(nullptr);
}

// --- Description block -------------------------------------------------------------------

void ContentDetailCell::setDescripton(const VBContentDetail& item)
{
    if (!m_tvDesbgView)
        return;
    // Text first, then what hangs below it: the event button and the time label are placed from
    // the text's lower edge, and the block's height follows from the time label.
    m_emojiView->setEmojiString(item.info);
    m_emojiView->sizeToFit();
    // An empty text still has a fitted height, which would push the time label down; the height is
    // therefore set to 0.
    if (item.info.isEmpty())
        m_emojiView->setHeight(0);
    const qreal textBottom = m_emojiView->y() + m_emojiView->height();
    if (item.event) {
        m_eventBtn->setFrame(QRectF(20, textBottom, 140, 24));
        m_eventBtn->setHidden(false);
        m_eventTitleLab->setText(QStringLiteral("点击查看:%1").arg(item.event->tag));
    } else {
        m_eventBtn->setHidden(true);
    }
    // With text 40 high the text ends at 50, the time stands at 53 and the block is 53 + 21 + 7 =
    // 81 high. Without text it ends at 10, the time stands at 33 and the block is 61 high, which
    // leaves room for the event button at its left.
    const qreal y = textBottom + (item.info.isEmpty() ? 23 : 3);
    m_timeLabel->setFrame(QRectF(200, y, 120, 21));
    const double created = toDouble(item.createtime);
    // The time text is made anew only when the item's time differs from the one it was made for,
    // so reloads of the same item reuse it.
    if (!(created == m_timeTextFor)) {
        m_timeText = VBUtility::timeStringFromMillisecondTime(created);
        m_timeTextFor = created;
    }
    m_timeLabel->setText(m_timeText);
    m_tvDesbgView->setHeight(m_timeLabel->y() + m_timeLabel->height() + 7);
    if (m_tvdesbgAlphaView)
        m_tvdesbgAlphaView->setFrame(m_tvDesbgView->frame());
}

void ContentDetailCell::eventButtonPressed()
{
    // The item is read at the time of the tap, since the button is made once and serves whichever
    // item the row shows.
    if (!m_contentDetail || !m_contentDetail->event)
        return;
    if (auto* d = delegate())
        d->eventWapPagePressed(m_contentDetail->event->wapurl);
}

void ContentDetailCell::headImagePressed()
{
    if (!m_contentDetail)
        return;
    if (auto* d = delegate())
        d->headImagePressed(m_contentDetail->woid);
}

// --- Praise bar --------------------------------------------------------------------------

void ContentDetailCell::setPraiseAndShare(const VBContentDetail& item)
{
    const auto& log = item.piclog;
    struct Entry {
        ImageView* view;
        QVariant flag;
        const char* name;
    };
    const Entry entries[] = {{m_mengImageView, log ? log->meng : QVariant(), "meng"},
                             {m_shuaiImageView, log ? log->shuai : QVariant(), "shuai"},
                             {m_xihuanImageView, log ? log->love : QVariant(), "xihuan"}};
    for (const Entry& e : entries) {
        if (!e.view)
            continue;
        const int flag = int(toInteger(e.flag));
        // Picks the icon by name and state, for example "meng_detail_highlighted" for a flag other
        // than 0.
        e.view->setImage(bundleImage(QStringLiteral("%1_detail_%2")
                                          .arg(QLatin1String(e.name),
                                               flag != 0 ? QStringLiteral("highlighted") : QStringLiteral("normal"))));
        // The tag keeps the flag on the view, so the praise state can be read back from the icon.
        e.view->setTag(flag);
    }
    if (m_shareImageView)
        m_shareImageView->setImage(bundleImage(QStringLiteral("share_detail_highlighted.png")));
    setCounter(m_mengNumLab, item.mengtimes);
    setCounter(m_shuaiNumLab, item.dashingcount);
    setCounter(m_xihuanNumLab, item.lovetimes);
    setCounter(m_shareNumLab, item.sharetimes);
}

void ContentDetailCell::praised(Kind kind)
{
    // The row only passes the praise on. Its icons and counters stay as they are until it is
    // configured again with a changed item.
    PhotoPraiseTabledelegate* d = delegate();
    if (!d)
        return;
    switch (kind) {
    case Kind::Meng:
        d->mengButtonPressed(this);
        break;
    case Kind::Shuai:
        d->shuaiButtonPressed(this);
        break;
    case Kind::Xihuan:
        d->xihuanButtonPressed(this);
        break;
    }
}

void ContentDetailCell::shareButton()
{
    if (!m_contentDetail)
        return;
    // Sharing needs a signed-in member; anyone else gets the login view and the delegate is not
    // called.
    if (!VovePortal::share().isLogin()) {
        nologinView();
        return;
    }
    if (auto* d = delegate())
        d->shareButtonPressedWithCell(this, m_contentImageView ? m_contentImageView->image() : Image());
}

void ContentDetailCell::LoginSuccessed()
{
    // The member's picture can be shown at once, but the follow and praise states in the item were
    // loaded before the login, so the page is asked to request its data again.
    setMyheadImage();
    if (auto* d = delegate())
        d->photoDataReRequest();
}

// --- Praisers and comments ---------------------------------------------------------------

void ContentDetailCell::setPlist(const VBContentDetail& item)
{
    const bool none = item.praiseList.isEmpty();
    // At most six heads are shown, and none if the strip itself is missing from the layout.
    const int shown = none || !m_praisebgView ? 0 : int(std::min<qsizetype>(item.praiseList.size(), 6));
    // A reload after a praise shows nearly the same heads: the views stay and
    // take their new praiser, and only heads past the new count go.
    while (m_praiserHeads.size() > shown) {
        ImageView* v = m_praiserHeads.takeLast();
        RemoteImage::cancelImageRequestOperation(v);
        v->removeFromSuperview();
        v->deleteLater();
    }
    while (m_praiserMarkAt.size() > shown) {
        if (ImageView* v = m_praiserMarkAt.takeLast()) {
            v->removeFromSuperview();
            v->deleteLater();
        }
    }
    // m_praiserMarkAt has one place per head, null where the praiser has no mark, so index i
    // belongs to the same praiser in both lists. m_praiserMarks holds just the marks present and
    // is rebuilt below.
    m_praiserMarkAt.resize(shown);
    m_praiserMarks.clear();
    // layoutSubviewsToTV reads this hidden state to decide whether the strip takes up room.
    for (View* v : {m_praisebgView.data(), m_praisebgAlphaView.data(), m_praisebgAlpha6View.data()})
        if (v)
            v->setHidden(none);
    if (none) {
        if (m_tvDesbgView) {
            // With the strip hidden, this line separates the description from the comment count
            // instead. It relies on the height setDescripton has just set.
            m_lineView->setFrame(QRectF(10, m_tvDesbgView->height() - 1, 300, 0.5));
            m_lineView->setHidden(false);
        }
        return;
    }
    m_lineView->setHidden(true);
    const qint64 sum = item.praiseTotal();
    if (m_praiseNumlab)
        m_praiseNumlab->setText(QStringLiteral("%1条表扬").arg(sum));
    // The button to the full list appears from a total of 6 praises on; the total comes from the
    // item's counts, not from the number of heads.
    if (m_praiseListBtn)
        m_praiseListBtn->setHidden(sum < 6);
    if (!m_praisebgView)
        return;
    for (int i = 0; i < shown; ++i) {
        const auto& p = item.praiseList.at(i);
        ImageView* head = i < m_praiserHeads.size() ? m_praiserHeads.at(i) : nullptr;
        if (!head) {
            // Heads are 32 wide and 37 apart: the third, i = 2, starts at 18 + 74 = 92. Its mark
            // at 38 + 74 = 112 and y 59 overlaps the head's lower right corner.
            head = new ImageView(QRectF(18 + 37 * i, 39, 32, 32));
            head->setCornerRadius(16);
            head->setClipsToBounds(true);
            head->setShouldRasterize(true);
            head->setUserInteractionEnabled(true);
            m_praisebgView->addSubview(head);
            // The tag is read when the tap comes, so a head view that has been given another
            // praiser answers for the new one without a new recogniser.
            new TapGestureRecognizer(head, [this, head](GestureRecognizer*) {
                if (auto* d = delegate())
                    d->praiseheadImagePressed(head->tag());
            });
            m_praiserHeads << head;
        }
        head->setTag(int(toInteger(p->pwoid)));
        RemoteImage::setImageWithURL(head, QUrl(p->woIconUrl), bundleImage(QStringLiteral("commonDefaultBaseImg@2x.png")));
        QString markName;
        // One mark per head, even for someone who praised in several ways: meng comes before
        // shuai, and shuai before xihuan.
        if (toInteger(p->menttimes) == 1)
            markName = QStringLiteral("meng_mark_highlighted");
        else if (toInteger(p->dashingtimes) == 1)
            markName = QStringLiteral("shuai_mark_highlighted");
        else if (toInteger(p->lovetimes) == 1)
            markName = QStringLiteral("xihuan_mark_highlighted");
        QPointer<ImageView>& mark = m_praiserMarkAt[i];
        // A reused place may still hold the mark of the praiser shown there before, so it is
        // removed when the new one has none.
        if (markName.isEmpty()) {
            if (mark) {
                mark->removeFromSuperview();
                mark->deleteLater();
            }
            mark = nullptr;
            continue;
        }
        if (!mark) {
            mark = new ImageView(QRectF(38 + 37 * i, 59, 16, 16));
            mark->setUserInteractionEnabled(false);
            m_praisebgView->addSubview(mark);
        }
        mark->setImage(bundleImage(markName));
        mark->setObjectName(markName);
        m_praiserMarks << mark;
    }
}

void ContentDetailCell::setClist(const VBContentDetail& item)
{
    if (m_commentNumLab)
        m_commentNumLab->setText(item.commentList.isEmpty()
                                     ? QStringLiteral("0条评论")
                                     : QStringLiteral("%1条评论").arg(toInteger(item.commenttimes)));
    setMyheadImage();
}

void ContentDetailCell::setMyheadImage()
{
    if (!m_myHeadView)
        return;
    const Image placeholder = bundleImage(QStringLiteral("commonHeadDefaultView.png"));
    auto user = VovePortal::share().user();
    if (user)
        RemoteImage::setImageWithURL(m_myHeadView, QUrl(user->icon()), placeholder);
    else {
        // Without the cancel, a picture requested before the member signed out could still arrive
        // and replace the placeholder.
        RemoteImage::cancelImageRequestOperation(m_myHeadView);
        m_myHeadView->setImage(placeholder);
    }
}

void ContentDetailCell::praiseListButton()
{
    if (auto* d = delegate())
        d->praisesButtonPressed(this);
}

void ContentDetailCell::commentButtonPressed()
{
    if (!m_contentDetail)
        return;
    if (auto* d = delegate())
        d->cellComment(this);
}

// --- Stacking --------------------------------------------------------------------------

void ContentDetailCell::layoutSubviewsToTV()
{
    // Stacks the sections from top to bottom, each starting where the one above ends, so the steps
    // must keep this order. If one of these five views is missing nothing is moved at all.
    if (!m_contentImageView || !m_praiseButbgView || !m_tvDesbgView || !m_commentNumView || !m_commentbgView)
        return;
    const qreal mediaBottom = m_contentImageView->y() + m_contentImageView->height();
    // With the media ending at 300, a praise bar 44 high puts the description at 344, and a
    // description 81 high puts the next section at 425.
    m_praiseButbgView->setY(mediaBottom);
    for (View* v : {m_praiseButAlphaView.data(), m_praiseButAlpha6View.data()})
        if (v)
            v->setFrame(m_praiseButbgView->frame());
    m_tvDesbgView->setY(m_praiseButbgView->y() + m_praiseButbgView->height());
    if (m_tvdesbgAlphaView)
        m_tvdesbgAlphaView->setFrame(m_tvDesbgView->frame());
    const qreal descriptionBottom = m_tvDesbgView->y() + m_tvDesbgView->height();
    // A hidden strip takes no room: the comment count moves up to the description.
    if (!m_praisebgView || m_praisebgView->isHidden()) {
        m_commentNumView->setY(descriptionBottom);
    } else {
        if (m_praisebgAlphaView) {
            // Where a backdrop exists it leads: it is moved first and the strip takes over its
            // whole frame, height included, so the two can't come apart. The comment bar below
            // works the same way.
            m_praisebgAlphaView->setY(descriptionBottom);
            m_praisebgView->setFrame(m_praisebgAlphaView->frame());
        } else {
            m_praisebgView->setY(descriptionBottom);
        }
        if (m_praisebgAlpha6View)
            m_praisebgAlpha6View->setFrame(m_praisebgView->frame());
        m_commentNumView->setY(m_praisebgView->y() + m_praisebgView->height());
    }
    if (m_commentNumAlphaView)
        m_commentNumAlphaView->setFrame(m_commentNumView->frame());
    const qreal countBottom = m_commentNumView->y() + m_commentNumView->height();
    if (m_commentbgAlphaView) {
        m_commentbgAlphaView->setY(countBottom);
        m_commentbgView->setFrame(m_commentbgAlphaView->frame());
    } else {
        m_commentbgView->setY(countBottom);
    }
    if (m_commentbgAlpha6View)
        m_commentbgAlpha6View->setFrame(m_commentbgView->frame());
}

// --- The player's picture -------------------------------------------------------------------

DetailMovieView::DetailMovieView(MoviePlayer* player, QWidget* parent) : View(parent), m_player(player)
{
    setBackgroundColor(Color::blackColor());
    // Touches pass through to the views around it; starting the film is the business of the poster
    // above.
    setUserInteractionEnabled(false);
    // The player's own widget lives here so that it stops when the row leaves.
    MoviePlayerView* pv = player->view();
    pv->setParent(this);
    // The widget has no size because it is not meant to be seen; drawRect paints its current image
    // instead.
    pv->setGeometry(0, 0, 0, 0);
    // Frames are drawn here from the player's picture while it plays.
    m_repaint = new Timer(this);
    // A repaint every 40 ms makes 25 frames a second. The timer runs in the common mode so that
    // the film keeps moving while the page is scrolled.
    m_repaint->setInterval(40);
    m_repaint->setRepeating(true);
    m_repaint->setMode(RunLoopMode::Common);
    m_repaint->setHandler([this] { setNeedsDisplay(); });
    connect(player, &MoviePlayer::playbackStateChanged, this, [this](MoviePlayer::PlaybackState state) {
        if (state == MoviePlayer::PlaybackState::Playing)
            m_repaint->start();
        else
            m_repaint->stop();
        // One more repaint after any change of state, so that the last frame stays correct once
        // the timer has stopped.
        setNeedsDisplay();
    });
}

void DetailMovieView::layoutSubviews()
{
    View::layoutSubviews();
    setNeedsDisplay();
}

void DetailMovieView::drawRect(QPainter& painter, const QRectF& rect)
{
    // Black goes down first: it fills the bars beside the frame, and the whole view while there is
    // no frame yet.
    painter.fillRect(rect, Qt::black);
    if (!m_player)
        return;
    const QImage frame = m_player->view()->videoWidget()->currentImage();
    if (frame.isNull())
        return;
    QSizeF size = frame.size();
    // The frame is fitted whole and centred. A 1280 by 720 frame in a 320 by 320 view becomes 320
    // by 180 and starts at y = (320 - 180) / 2 = 70.
    size.scale(bounds().size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((bounds().width() - size.width()) / 2, (bounds().height() - size.height()) / 2), size);
    painter.drawImage(target, frame);
}
