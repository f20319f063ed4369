/*
 * Fills one row of a pet video feed and works out how tall that row is. The page sets the row's
 * mode, tag and index path, then calls configCellWithTVArray, which prepares the views once,
 * copies the item into them and ends by stacking the panels from the poster down. That last step
 * yields the height read through cellHeight; in measuring mode the same path runs but skips work
 * that cannot change the height. Video plays in a player lying under the poster, and a reused row
 * must stop it before showing another item. Taps that concern the page go out through the
 * delegate, while follow state lives in flags shared between rows.
 */
#include "wall/tv/PoboTVCell.h"

#include "core/net/FollowToggle.h"
#include "core/session/CoreHooks.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/ContentDetailCell.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/BNRotatingImageView.h"

#include <QPainter>
#include <QtMath>

using namespace platform;

namespace {

const QColor kTvNameColour(0xD3, 0x44, 0x56);
const QColor kFamilyColour(0xB3, 0xB3, 0xB3);
const QColor kTvCounterColour(0xFD, 0x81, 0x88);
const QColor kTvTimeColour(0x7B, 0x7B, 0x7B);
const QColor kLineColour(0xB7, 0xB7, 0xB7);
const QColor kDarkGrey(85, 85, 85);
const QColor kTvGrey183(183, 183, 183);
// Limit in points for each of the two names of a reply, which stand on one line with the reply
// label between them.
constexpr qreal kNameCap = 65;

// Labels come from the layout and may be missing, so a null one is skipped.
void setTvCounter(Label* label, const QVariant& value)
{
    if (label)
        label->setText(VBUtility::stringFromNumber(value));
}

// Lower edge in the parent's coordinates. A missing view counts as 0, so layout sums still work
// without it.
qreal bottom(const View* v) { return v ? v->y() + v->height() : 0; }

// Heads show as circles cut from their picture once: a view clipped to a
// rounded shape is painted through an offscreen picture at every frame,
// which a scrolling feed of many heads cannot afford.
Image circleHead(const Image& picture, qreal side)
{
    // A null picture has no pixels to scale; it goes back unchanged.
    if (picture.isNull())
        return picture;
    const QImage pixels = picture.uprightPixels();
    // Points become device pixels, rounded up so that a fractional size does not lose an edge. At
    // a scale of 2, a side of 32 gives 64 pixels.
    const int px = qCeil(side * kMainScreenScale);
    // One cache for all rows, keyed by the pixels' identity and the size, so one picture shown at
    // 26 and at 45 points has two entries. It has no lock: calls must stay on one thread.
    static QHash<QPair<qint64, int>, Image> cut;
    const QPair<qint64, int> key(pixels.cacheKey(), px);
    if (auto it = cut.constFind(key); it != cut.constEnd())
        return *it;
    QImage out(px, px, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Expanding covers the square on both axes and leaves the excess on the longer one: a 200 x
    // 100 picture cut for 64 pixels becomes 128 x 64.
    const QImage fill = pixels.scaled(QSize(px, px), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QBrush brush(fill);
    // Shifts the brush by half of the excess so the circle shows the middle of the picture; for
    // 128 x 64 on 64 pixels that is 32 to the left and 0 up.
    brush.setTransform(QTransform::fromTranslate(-(fill.width() - px) / 2.0, -(fill.height() - px) / 2.0));
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(QRectF(0, 0, px, px));
    p.end();
    // Each new cut adds two entries, so the cache is emptied once it has passed 256. This happens
    // before the inserts, which keeps the cut just made.
    if (cut.size() > 256)
        cut.clear();
    const Image round(out, kMainScreenScale);
    cut.insert(key, round);
    // The result is also filed under its own pixels, so a circle handed back in at the same size
    // is found instead of being cut again.
    cut.insert(QPair<qint64, int>(out.cacheKey(), px), round);
    return round;
}

// Shows the placeholder and then the loaded picture, both cut by circleHead. The side must match
// the view's size in points, because it decides how many pixels the circle gets.
void setHead(ImageView* view, const QString& url, const QString& placeholder, qreal side)
{
    if (!view)
        return;
    // The request can outlive the view, for instance when praise heads are rebuilt, so the
    // callback holds a pointer that turns null with it.
    QPointer<ImageView> guard(view);
    RemoteImage::setImageWithURL(
        view, QUrl(url), circleHead(Image::named(placeholder), side),
        [guard, side](const ImageRequest*, const HttpOperation*, const Image& image) {
            if (guard)
                guard->setImage(circleHead(image, side));
        },
        {});
}

// The label's width for its text, cut back to `cap`.
void fitWidth(Label* label, qreal cap)
{
    // Measured against 1000 points so the text is not squeezed first. With a cap of 65, a text 40
    // wide gives 40 and one 80 wide gives 65.
    const qreal w = label->sizeThatFits(QSizeF(1000, label->height())).width();
    label->setWidth(std::min(w, cap));
}

} // namespace

// --- Addresses and sizes ----------------------------------------------------------------

QUrl PoboTVCell::streamUrlForItemUrl(const QString& itemurl) { return ContentDetailCell::outsideStreamUrl(itemurl); }

// Scales the video's height to the row's width of 320 points: 640 x 360 gives 360 * 320 / 640 =
// 180.
qreal PoboTVCell::posterHeight(const QVariant& width, const QVariant& height)
{
    const qint64 w = toInteger(width);
    // Guards the division below; an item without a width gets a square poster.
    if (w == 0)
        return 320;
    return qreal(float(double(toInteger(height)) * 320.0 / double(w)));
}

// --- Life -------------------------------------------------------------------------------

PoboTVCell::PoboTVCell(const QString& reuseIdentifier) : ItemRowCell(reuseIdentifier) {}

// Ends what could still call into the row: the observers registered in cellInitOnce capture this,
// and the player and image loads run on their own.
PoboTVCell::~PoboTVCell()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_moviePlayer) {
        m_moviePlayer->stop();
        m_moviePlayer->setContentUrl(QUrl());
    }
    // The outlets are guarded pointers and may already be null here, hence the check on each.
    for (ImageView* v : {m_headImageView.data(), m_videoPoster.data(), m_commentHeadImageView.data(), m_myHeadView.data()})
        if (v)
            RemoteImage::cancelImageRequestOperation(v);
}

TVPraiseTabledelegate* PoboTVCell::delegate() const
{
    // A delegate that is a QObject is reported as null once it has been destroyed. One that is not
    // cannot be watched, so it must outlive the row or be cleared with setDelegate(nullptr).
    return (!m_delegateIsObject || m_delegateGuard) ? m_delegate : nullptr;
}

void PoboTVCell::setDelegate(TVPraiseTabledelegate* delegate)
{
    m_delegate = delegate;
    // The cast gives null for a null delegate as well as for one that is not a QObject; in both
    // cases delegate() returns the stored pointer as it is.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

// Fetches the outlets that belong to this row alone; the others used here, such as
// m_headImageView, are inherited. The base class goes first.
void PoboTVCell::awakeFromLayout()
{
    ItemRowCell::awakeFromLayout();
    m_videoPoster = outlet<ImageView>("videoPoster");
    m_praiseLineView = outlet<View>("praiseLineView");
    m_praiseNumLab = outlet<Label>("praiseNumLab");
    m_commentHeadImageView = outlet<ImageView>("commentHeadImageView");
    m_commentName = outlet<Label>("commentName");
    m_commentTime = outlet<Label>("commentTime");
    m_hufuLab = outlet<Label>("hufuLab");
    m_hufuNameLab = outlet<Label>("hufuNameLab");
    m_hufuButton = outlet<Button>("hufuButton");
    m_commentNullLab = outlet<Label>("commentNullLab");
    // The tap area over the shown comment answers nothing.
    if (m_hufuButton)
        m_hufuButton->addTarget(this, [](Control*) {}, ControlEventTouchUpInside);
}

// Builds the player and the views made in code, and styles the outlets. It runs at the first
// configuration and not in the constructor, because it needs the outlets; one still missing at
// that time is left unstyled, since the flag prevents a second pass.
void PoboTVCell::cellInitOnce()
{
    if (m_isCellInited)
        return;
    m_isCellInited = true;
    // No row seen yet: the first configuration with a tag other than -1 then takes the reset path.
    m_lastTag = -1;
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setClipsToBounds(true);

    // The player lies right below the poster: the poster fades to uncover it.
    m_moviePlayer = new MoviePlayer(QUrl(), this);
    m_moviePlayer->setControlStyle(MoviePlayer::ControlStyle::Embedded);
    m_movieView = new DetailMovieView(m_moviePlayer);
    // A first size only; configTVimage gives the movie view the poster's frame for each item.
    m_movieView->setFrame(QRectF(0, kPosterTop, 320, 180));
    if (m_videoPoster) {
        m_videoPoster->setClipsToBounds(true);
        m_videoPoster->setContentMode(ContentMode::ScaleAspectFill);
        m_videoPoster->setUserInteractionEnabled(true);
        new TapGestureRecognizer(m_videoPoster, [this](GestureRecognizer*) { tapVideoImageView(); });
        contentView()->insertSubviewBelow(m_movieView, m_videoPoster);
    } else {
        contentView()->addSubview(m_movieView);
    }
    // The spinner is a child of the movie view, so the poster covers it until the fade.
    m_activityIndicator = new BNRotatingImageView(QRectF(0, 0, 80, 80));
    m_activityIndicator->setImage(Image::named(QStringLiteral("loading")));
    m_activityIndicator->setUserInteractionEnabled(false);
    m_movieView->addSubview(m_activityIndicator);
    m_activityIndicator->stop();
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, MoviePlayer::kPreparedToPlayDidChangeNotification, m_moviePlayer,
                       [this](const Notification&) {
                           // The notification tells of a change in either direction, so the state
                           // is asked for before the spinner stops.
                           if (m_moviePlayer && m_moviePlayer->isPreparedToPlay())
                               m_activityIndicator->stop();
                       });
    // A stream that fails gives the poster back.
    centre.addObserver(this, MoviePlayer::kPlaybackDidFinishNotification, m_moviePlayer,
                       [this](const Notification& note) {
                           // Other finish reasons, such as reaching the end, leave the views as
                           // they are.
                           if (note.userInfo.value(MoviePlayer::kFinishReasonKey).toInt() ==
                               int(MoviePlayer::FinishReason::PlaybackError))
                               showPoster();
                       });
    if (m_viewPlayIcon) {
        // The icon lies over the poster and takes no input itself, since playing starts from the
        // poster's own tap recognizer.
        m_viewPlayIcon->setImage(Image::named(QStringLiteral("detailVideoPlay")));
        m_viewPlayIcon->setUserInteractionEnabled(false);
    }

    if (m_commentButton) {
        // Its white background is drawn rounded; nothing in it needs clipping.
        m_commentButton->setCornerRadius(7);
        m_commentButton->setTintColor(kTvGrey183);
        m_commentButton->setTitleColor(kTvGrey183);
        m_commentButton->titleLabel()->setFont(Font::helveticaLight(15));
    }

    // Description panel.
    m_desView = new BNEmojiTextView_LITE(QRectF(20, 10, 280, 0));
    // The text views start with height 0 and get their real height from sizeToFit when an item is
    // filled in.
    m_desView->setFont(Font::helveticaLight(15));
    m_desView->setTextColor(kDarkGrey);
    m_desView->setUserInteractionEnabled(false);
    m_timeLabel = new Label(QRectF(160, 10, 140, 21));
    m_timeLabel->setFont(Font::helveticaLight(12));
    m_timeLabel->setTextColor(kTvTimeColour);
    m_timeLabel->setTextAlignment(TextAlignment::Right);
    m_timeLabel->setBackgroundColor(Color::clearColor());
    m_desLineView = new View(QRectF(10, 0, 300, 0.5));
    m_desLineView->setBackgroundColor(Color(kLineColour));
    if (m_tvDesbgView) {
        m_tvDesbgView->addSubview(m_desView);
        m_tvDesbgView->addSubview(m_timeLabel);
        m_tvDesbgView->addSubview(m_desLineView);
    }

    // Comment panel.
    m_commentTextView = new BNEmojiTextView_LITE(QRectF(54, 78, 240, 0));
    m_commentTextView->setFont(Font::helveticaLight(15));
    m_commentTextView->setTextColor(kDarkGrey);
    m_commentTextView->setUserInteractionEnabled(false);
    m_allCommentsBtn = new Button(ButtonType::Custom);
    m_allCommentsBtn->setFrame(QRectF(10, 0, 300, 21));
    m_allCommentsBtn->setTitleColor(kDarkGrey);
    m_allCommentsBtn->titleLabel()->setFont(Font::helveticaLight(15));
    m_allCommentsBtn->setBackgroundColor(Color::clearColor());
    m_allCommentsBtn->addTarget(this, [this](Control*) { commentBtnPressed(); }, ControlEventTouchUpInside);
    m_commentLineView = new View(QRectF(10, 48, 300, 0.5));
    m_commentLineView->setBackgroundColor(Color(kLineColour));
    if (m_commentbgView) {
        m_commentbgView->addSubview(m_commentTextView);
        m_commentbgView->addSubview(m_allCommentsBtn);
        m_commentbgView->addSubview(m_commentLineView);
        // The views added just above would otherwise cover this button, which layoutSubviewsToTV
        // stretches over the comment text.
        if (m_hufuButton)
            m_commentbgView->bringSubviewToFront(m_hufuButton);
    }

    // Text styles.
    for (Label* l : {m_petNameLab.data(), m_commentName.data(), m_hufuNameLab.data()}) {
        if (l) {
            l->setFont(Font::helveticaLight(15));
            l->setTextColor(kTvNameColour);
        }
    }
    if (m_petFamilyAndAgeLab) {
        m_petFamilyAndAgeLab->setFont(Font::helveticaLight(12));
        m_petFamilyAndAgeLab->setTextColor(kFamilyColour);
    }
    for (Label* l : {m_mengNumLab.data(), m_shuaiNumLab.data(), m_xihuanNumLab.data(), m_shareNumLab.data()}) {
        if (l) {
            l->setFont(Font::helveticaLight(15));
            l->setTextColor(kTvCounterColour);
        }
    }
    if (m_commentTime) {
        m_commentTime->setFont(Font::helveticaLight(12));
        m_commentTime->setTextColor(kTvTimeColour);
        m_commentTime->setTextAlignment(TextAlignment::Right);
    }
    if (m_hufuLab) {
        m_hufuLab->setFont(Font::helveticaLight(13));
        m_hufuLab->setTextColor(kTvTimeColour);
        m_hufuLab->setTextAlignment(TextAlignment::Center);
    }
    for (Label* l : {m_praiseNumLab.data(), m_commentNumLab.data()})
        if (l)
            l->setFont(Font::helveticaLight(14));
    if (m_praiseListBtn) {
        m_praiseListBtn->titleLabel()->setFont(Font::helveticaLight(14));
        m_praiseListBtn->setTitleColor(kTvTimeColour);
    }
    if (m_commentNullLab) {
        m_commentNullLab->setFont(Font::helveticaLight(15));
        m_commentNullLab->setTextColor(kLineColour);
        m_commentNullLab->setTextAlignment(TextAlignment::Center);
    }
    for (View* v : {m_oneBtnLineVIew.data(), m_twoBtnLineView.data(), m_threeBtnLineView.data(),
                    m_fourBtnLineView.data(), m_praiseLineView.data()})
        if (v)
            v->setBackgroundColor(Color(kLineColour));
    if (m_headImageView) {
        // Half of the 45 points at which configCellWithTVArray loads this head. The two small
        // heads below use 13 for their 26 in the same way.
        m_headImageView->setCornerRadius(22.5);
        m_headImageView->setUserInteractionEnabled(true);
        new TapGestureRecognizer(m_headImageView, [this](GestureRecognizer*) { headImagePressed(); });
    }
    for (ImageView* v : {m_commentHeadImageView.data(), m_myHeadView.data()})
        if (v)
            v->setCornerRadius(13);
}

// --- Configuration ------------------------------------------------------------------------

void PoboTVCell::configCellWithTVArray(const QList<std::shared_ptr<VBPoboTV>>& array,
                                       const std::shared_ptr<TvFollowFlags>& isFriendDic, int index)
{
    // The caller must have set simulate and the tag by now, as the lines below depend on both.
    cellInitOnce();
    // With an unchanged tag the player is left alone, so a reload of the table, such as the one
    // after a follow tap, does not stop a playing video.
    if (!m_simulate && tag() != m_lastTag) {
        // Handed out for another row: its video is not this row's.
        m_moviePlayer->stop();
        showPoster();
        m_lastTag = tag();
    }
    // Checked after the reset above: a bad index or null item keeps the row's former texts and
    // height, but with its video stopped if the tag changed.
    if (index < 0 || index >= array.size() || !array.at(index))
        return;
    m_isFriendDic = isFriendDic;
    m_index = index;
    m_poboTv = array.at(index);
    // The reference stays valid because m_poboTv shares ownership of the item.
    const VBPoboTV& item = *m_poboTv;
    // The author row has a fixed height above kPosterTop, so measuring does not need it.
    if (!m_simulate) {
        setHead(m_headImageView, item.woIconUrl, QStringLiteral("commonDefaultBaseImg"), 45);
        if (m_petNameLab) {
            m_petNameLab->setText(item.nickName);
            if (m_petSexImageView) {
                // The icon follows the name by 4 points, and the counted width stops at 150: a
                // name 80 wide puts it 84 points from the label's left edge, a name 190 wide 154.
                const qreal textWidth = std::min<qreal>(m_petNameLab->sizeThatFits(QSizeF(200, 21)).width(), 150);
                m_petSexImageView->setX(m_petNameLab->x() + textWidth + 4);
            }
        }
        configSex(item.sex);
        configFamilyAndAge(item.familyName, item.agemonth);
        // Without shared flags the author counts as not followed.
        configIsPobo(isFriendDic && isFriendDic->isFollowed(toInteger(item.woid)));
    }
    // These steps must come before layoutSubviewsToTV, which reads the heights and hidden states
    // they set.
    configTVimage(item);
    configDescripton(item);
    if (!m_simulate)
        configPraiseAndShare(item);
    configPlist(item);
    configClist(item);
    layoutSubviewsToTV();
}

// Only 1 selects the male icon; any other value shows the female one.
void PoboTVCell::configSex(const QVariant& sex)
{
    if (m_petSexImageView)
        m_petSexImageView->setImage(
            Image::named(toInteger(sex) == 1 ? QStringLiteral("userSexMale") : QStringLiteral("userSexFemale")));
}

void PoboTVCell::configFamilyAndAge(const QString& family, const QVariant& agemonth)
{
    // Both parts go in through one arg call, so a family name that itself contains "%2" is not
    // replaced a second time.
    if (m_petFamilyAndAgeLab)
        m_petFamilyAndAgeLab->setText(
            QStringLiteral("%1 | %2").arg(family, VBUtility::petBirthdarWithAgemonth(toInteger(agemonth))));
}

void PoboTVCell::configIsPobo(bool followed)
{
    // Kept for poboButton, which asks for the opposite of this state.
    m_isFriend = followed;
    if (m_isFriendBut)
        m_isFriendBut->setBackgroundImage(
            Image::named(followed ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
}

void PoboTVCell::configTVimage(const VBPoboTV& item)
{
    if (!m_videoPoster)
        return;
    // The poster's frame is needed in measuring mode too, since the panels below hang from its
    // lower edge.
    m_videoPoster->setFrame(QRectF(0, kPosterTop, 320, posterHeight(item.width, item.height)));
    if (m_simulate)
        return;
    if (m_viewPlayIcon)
        m_viewPlayIcon->setCenter(m_videoPoster->frame().center());
    m_movieView->setFrame(m_videoPoster->frame());
    // The spinner is placed in the movie view's own coordinates, hence half its size and not the
    // poster's centre.
    m_activityIndicator->setCenter(QPointF(m_movieView->width() / 2, m_movieView->height() / 2));
    RemoteImage::setImageWithURL(m_videoPoster, QUrl(item.path), Image::named(QStringLiteral("commonDefaultBaseImg")));
    // The address is only stored here. The player gets it at the tap, so scrolling past rows opens
    // no stream.
    m_videoURL = streamUrlForItemUrl(item.itemurl);
}

// Undoes what tapVideoImageView did to the views. It does not stop the player; a caller that wants
// silence must do that itself.
void PoboTVCell::showPoster()
{
    if (m_activityIndicator)
        m_activityIndicator->stop();
    if (m_viewPlayIcon)
        m_viewPlayIcon->setAlpha(1);
    if (m_videoPoster)
        m_videoPoster->setAlpha(1);
}

void PoboTVCell::tapVideoImageView()
{
    // An item whose address gives no video id has nothing to play.
    if (m_videoURL.isEmpty() || !m_moviePlayer)
        return;
    // The address goes in before play, and the spinner turns until the player reports itself
    // prepared or showPoster stops it.
    m_moviePlayer->setContentUrl(m_videoURL);
    m_activityIndicator->start();
    m_moviePlayer->play();
    // The animation may still run when the row is gone, so it captures guarded pointers to the two
    // views instead of this.
    QPointer<View> icon = m_viewPlayIcon.data();
    QPointer<View> poster = m_videoPoster.data();
    animate(0.25, [icon, poster] {
        if (icon)
            icon->setAlpha(0);
        if (poster)
            poster->setAlpha(0);
    });
}

// The text must be set and sized before its height is read for the time label. A text 40 high at y
// 10 puts the label at 50; its frame is set in measuring mode too, because the panel's height
// follows from it.
void PoboTVCell::configDescripton(const VBPoboTV& item)
{
    m_desView->setEmojiString(item.info);
    m_desView->sizeToFit();
    m_timeLabel->setFrame(QRectF(160, m_desView->y() + m_desView->height(), 140, 21));
    if (!m_simulate)
        m_timeLabel->setText(VBUtility::timeStringFromMillisecondTime(toDouble(item.createtime)));
}

void PoboTVCell::configPraiseAndShare(const VBPoboTV& item)
{
    const auto& log = item.piclog;
    struct Entry {
        ImageView* view;
        QVariant flag;
        const char* name;
    };
    // An item without a praise log gets empty flags.
    const Entry entries[] = {{m_mengImageView, log ? log->meng : QVariant(), "meng"},
                             {m_shuaiImageView, log ? log->shuai : QVariant(), "shuai"},
                             {m_xihuanImageView, log ? log->love : QVariant(), "xihuan"}};
    for (const Entry& e : entries) {
        if (!e.view)
            continue;
        const int flag = int(toInteger(e.flag));
        // Builds names such as "meng_detail_highlighted"; any flag other than 0 picks the
        // highlighted picture.
        e.view->setImage(Image::named(QStringLiteral("%1_detail_%2")
                                          .arg(QLatin1String(e.name),
                                               flag != 0 ? QStringLiteral("highlighted") : QStringLiteral("normal"))));
        // The view's tag carries the flag along with the picture.
        e.view->setTag(flag);
    }
    if (m_shareImageView)
        m_shareImageView->setImage(Image::named(QStringLiteral("share_detail_highlighted.png")));
    setTvCounter(m_mengNumLab, item.mengtimes);
    setTvCounter(m_shuaiNumLab, item.dashingcount);
    setTvCounter(m_xihuanNumLab, item.lovetimes);
    setTvCounter(m_shareNumLab, item.sharetimes);
    for (View* v : {m_oneBtnLineVIew.data(), m_twoBtnLineView.data(), m_threeBtnLineView.data()})
        if (v)
            v->setWidth(0.5);
    if (m_fourBtnLineView) {
        // Half a point high from 39.5, so the line ends exactly at 40.
        m_fourBtnLineView->setY(39.5);
        m_fourBtnLineView->setHeight(0.5);
    }
}

// Rebuilds the praisers' panel from nothing for each item. Whether it ends up hidden also decides,
// in layoutSubviewsToTV, if the panel takes any room.
void PoboTVCell::configPlist(const VBPoboTV& item)
{
    const bool none = item.praiseList.isEmpty();
    for (View* v : {m_praisebgView.data(), m_praisebgAlphaView.data(), m_praisebgAlpha6View.data()})
        if (v)
            v->setHidden(none);
    for (View* v : m_praiseheadImageArray) {
        // The old heads' loads are cancelled before the views go. Deletion is deferred, because
        // this can run while one of those heads is still handling its tap.
        for (auto* head : v->findChildren<ImageView*>())
            RemoteImage::cancelImageRequestOperation(head);
        v->removeFromSuperview();
        v->deleteLater();
    }
    m_praiseheadImageArray.clear();
    if (none) {
        // With no praisers' panel below it, the description needs its own closing line; at the end
        // of the method the line is hidden again.
        m_desLineView->setHidden(false);
        return;
    }
    const qint64 sum = item.praiseTotal();
    if (m_praiseNumLab)
        m_praiseNumLab->setText(QStringLiteral("%1条表扬").arg(sum));
    // The button to the full list appears from a total of 6 on: 5 hides it, 6 shows it.
    if (m_praiseListBtn)
        m_praiseListBtn->setHidden(sum < 6);
    // The heads do not change the row's height: the measuring pass makes none.
    if (m_praisebgView && !m_simulate) {
        // At most six heads, 37 points apart: the first box starts at 18 and the sixth at 18 + 37
        // * 5 = 203, ending at 235.
        for (int i = 0; i < item.praiseList.size() && i < 6; ++i) {
            const auto& p = item.praiseList.at(i);
            auto* box = new View(QRectF(18 + 37 * i, 39, 32, 32));
            auto* head = new ImageView(QRectF(0, 0, 32, 32));
            head->setUserInteractionEnabled(true);
            head->setCornerRadius(16);
            // The tag carries the id that the tap below hands to the delegate.
            head->setTag(int(toInteger(p->pwoid)));
            setHead(head, p->woIconUrl, QStringLiteral("commonDefaultBaseImg@2x.png"), 32);
            new TapGestureRecognizer(head, [this, head](GestureRecognizer*) {
                // The delegate is looked up at the tap, not when the head is made, so a changed or
                // destroyed one is respected.
                if (auto* d = delegate())
                    d->praiseheadImagePressed(head->tag());
            });
            box->addSubview(head);
            QString markName;
            // The first counter equal to 1 wins, in this order, so a praiser with several shows a
            // single mark. With none, the mark view stays without a picture.
            if (toInteger(p->menttimes) == 1)
                markName = QStringLiteral("meng_mark_highlighted");
            else if (toInteger(p->dashingtimes) == 1)
                markName = QStringLiteral("shuai_mark_highlighted");
            else if (toInteger(p->lovetimes) == 1)
                markName = QStringLiteral("xihuan_mark_highlighted");
            // The mark spans 20 to 36 and so reaches 4 points past the 32-point box. It is a child
            // of the box and not of the head, whose rounded corners would otherwise apply to it.
            auto* mark = new ImageView(QRectF(20, 20, 16, 16));
            mark->setObjectName(markName);
            mark->setUserInteractionEnabled(false);
            if (!markName.isEmpty())
                mark->setImage(Image::named(markName));
            box->addSubview(mark);
            m_praisebgView->addSubview(box);
            m_praiseheadImageArray << box;
        }
    }
    m_desLineView->setHidden(true);
}

// Shows the first comment of the list, or an invitation to write one. Texts and sizes are set in
// measuring mode too, since the comment's height is part of the row's.
void PoboTVCell::configClist(const VBPoboTV& item)
{
    const bool has = !item.commentList.isEmpty();
    // The casts give the list one element type; without them it would not compile.
    for (View* v : {(View*)m_commentLineView, (View*)m_allCommentsBtn, (View*)m_commentTextView,
                    (View*)m_commentHeadImageView.data(), (View*)m_commentName.data(), (View*)m_commentTime.data(),
                    (View*)m_hufuButton.data()})
        if (v)
            v->setHidden(!has);
    if (m_commentNullLab) {
        m_commentNullLab->setHidden(has);
        m_commentNullLab->setText(has ? QString() : QStringLiteral("快来抢沙发喽"));
    }
    if (!has) {
        for (View* v : {(View*)m_hufuLab.data(), (View*)m_hufuNameLab.data()})
            if (v)
                v->setHidden(true);
        if (m_commentNumLab)
            m_commentNumLab->setText(QStringLiteral("0条评论"));
    } else {
        const auto& c = item.commentList.first();
        // The count comes from the item's own total, not from the list's size.
        if (m_commentNumLab)
            m_commentNumLab->setText(QStringLiteral("%1条评论").arg(VBUtility::stringFromNumber(item.commenttimes)));
        if (!m_simulate)
            setHead(m_commentHeadImageView, c->woIconUrl, QStringLiteral("commonHeadDefaultView.png"), 26);
        // A reply shows two names with the reply label between them, so the writer's name shrinks
        // to its text; a plain comment keeps a fixed 100 points.
        const bool reply = c->isReply();
        if (m_commentName) {
            m_commentName->setText(c->nickName);
            if (reply)
                fitWidth(m_commentName, kNameCap);
            else
                m_commentName->setWidth(100);
        }
        for (View* v : {(View*)m_hufuLab.data(), (View*)m_hufuNameLab.data()})
            if (v)
                v->setHidden(!reply);
        if (reply && m_hufuNameLab) {
            m_hufuNameLab->setText(c->oriNickName);
            fitWidth(m_hufuNameLab, kNameCap);
        }
        if (m_commentTime)
            m_commentTime->setText(VBUtility::timeStringFromMillisecondTime(toDouble(c->createtime)));
        m_commentTextView->setEmojiString(c->content);
        // Sizing follows the new text, because layoutSubviewsToTV reads this height for the button
        // and the panel.
        m_commentTextView->sizeToFit();
        m_allCommentsBtn->setTitle(QStringLiteral("查看全部评论"));
    }
    if (!m_simulate)
        setMyheadImage();
}

// Shows the logged-in member's head, or the placeholder with an empty address when there is no
// user. It runs at configuration and again after a login.
void PoboTVCell::setMyheadImage()
{
    if (!m_myHeadView)
        return;
    auto user = VovePortal::share().user();
    setHead(m_myHeadView, user ? user->icon() : QString(), QStringLiteral("commonHeadDefaultView.png"), 26);
}

// Stacks the panels from top to bottom, each at the lower edge of the one before, so the order of
// the steps matters. Background views copy a panel's frame only after that panel has its final
// place and height.
void PoboTVCell::layoutSubviewsToTV()
{
    // If one of these is missing nothing is placed, and cellHeight keeps its former value, 0 in a
    // new row.
    if (!m_videoPoster || !m_praiseButbgView || !m_tvDesbgView || !m_commentNumView || !m_commentbgView)
        return;
    // Praise and share bar under the poster.
    if (m_praiseButAlphaView) {
        m_praiseButAlphaView->setY(bottom(m_videoPoster));
        m_praiseButbgView->setFrame(m_praiseButAlphaView->frame());
        if (m_praiseButAlpha6View)
            m_praiseButAlpha6View->setFrame(m_praiseButAlphaView->frame());
    } else {
        m_praiseButbgView->setY(bottom(m_videoPoster));
    }
    // Description.
    m_tvDesbgView->setY(bottom(m_praiseButbgView));
    // The time label is the panel's last content: with its lower edge at 71 the panel becomes 85
    // high.
    m_tvDesbgView->setHeight(bottom(m_timeLabel) + 14);
    if (m_tvdesbgAlphaView)
        m_tvdesbgAlphaView->setFrame(m_tvDesbgView->frame());
    // Praisers.
    qreal next = bottom(m_tvDesbgView);
    // A hidden praisers' panel is skipped, and the comment count moves up to the description.
    if (m_praisebgView && !m_praisebgView->isHidden()) {
        m_praisebgView->setY(next);
        for (View* v : {m_praisebgAlphaView.data(), m_praisebgAlpha6View.data()})
            if (v)
                v->setFrame(m_praisebgView->frame());
        next = bottom(m_praisebgView);
    }
    // Comment count and comment.
    m_commentNumView->setY(next);
    if (m_commentNumAlphaView)
        m_commentNumAlphaView->setFrame(m_commentNumView->frame());
    m_commentbgView->setY(bottom(m_commentNumView));
    // The commenter's head stands for the whole comment here: configClist hides or shows it
    // together with the other comment views.
    const bool shown = m_commentHeadImageView && !m_commentHeadImageView->isHidden();
    if (!shown) {
        if (m_commentNullLab) {
            m_commentNullLab->setY(bottom(m_myHeadView) + 10);
            m_commentbgView->setHeight(bottom(m_commentNullLab) + 10);
        }
    } else {
        // For a text at y 78 and 20 high the button lands at 98 + 17 = 115 and ends at 136, which
        // makes the panel 149 high.
        const qreal textBottom = bottom(m_commentTextView);
        m_allCommentsBtn->setFrame(QRectF(10, textBottom + 17, 300, 21));
        if (m_hufuButton)
            m_hufuButton->setFrame(QRectF(m_commentTextView->x(), m_commentTextView->y() - 10, m_hufuButton->width(),
                                          m_commentTextView->height() + 15));
        m_commentbgView->setHeight(bottom(m_allCommentsBtn) + 13);
        if (m_hufuLab && !m_hufuLab->isHidden() && m_commentName) {
            // Relies on configClist having already fitted the writer's name, as its width places
            // the reply label and then the second name.
            m_hufuLab->setX(m_commentName->x() + m_commentName->width() + 2);
            if (m_hufuNameLab)
                m_hufuNameLab->setX(m_hufuLab->x() + m_hufuLab->width());
        }
    }
    for (View* v : {m_commentbgAlphaView.data(), m_commentbgAlpha6View.data()})
        if (v)
            v->setFrame(m_commentbgView->frame());
    m_desLineView->setFrame(QRectF(10, m_tvDesbgView->height() - 1, 300, 0.5));
    // The comment panel is the lowest one, so its lower edge is the height of the row.
    m_cellHeight = bottom(m_commentbgView);
}

// --- Follow --------------------------------------------------------------------------------

void PoboTVCell::poboButton()
{
    if (!m_poboTv)
        return;
    // Following needs a member; without one the row shows its login tips and sends nothing.
    if (!VovePortal::share().isLogin()) {
        nologinView();
        return;
    }
    std::shared_ptr<TvFollowFlags> flags = m_isFriendDic;
    if (!flags)
        return;
    // The flag is shared by every row of the author; the page's table shows it.
    const qint64 author = toInteger(m_poboTv->woid);
    // The answer can arrive after the page has gone; weak references let it be dropped then
    // without keeping the flags or the table alive.
    std::weak_ptr<TvFollowFlags> weak = flags;
    QPointer<TableView> table = m_tableView;
    // The table is preferred as context because this row may be reused or destroyed before the
    // answer. For the same reason the callback captures the author's id and never this.
    QObject* context = m_tableView ? static_cast<QObject*>(m_tableView) : this;
    FollowToggle::toggle(context, VBUtility::stringFromNumber(m_poboTv->woid), !m_isFriend,
                         [weak, table, author](bool followed) {
                             // Also notes how many feed requests were sent by now. If that is 3, a
                             // reply to request 3 no longer changes this author's flag, while a
                             // reply to request 4 does.
                             if (auto f = weak.lock())
                                 f->setFromTap(author, followed);
                             // Reloading configures the rows again from the shared flags, so other
                             // rows of the same author change too.
                             if (table)
                                 table->reloadData();
                         });
}

// --- Praise and share --------------------------------------------------------------------

// The item's owner is the other party of the praise award.
QVariant PoboTVCell::itemOwner() const { return m_poboTv ? m_poboTv->woid : QVariant(); }

// Passes the chosen kind of praise on to the page, handing over the row itself; no counter or
// picture is changed here.
void PoboTVCell::praised(Kind kind)
{
    TVPraiseTabledelegate* d = delegate();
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

void PoboTVCell::shareButton()
{
    if (!VovePortal::share().isLogin()) {
        nologinView();
        return;
    }
    // The page gets the poster view along with the index path, which it must have set through
    // setCurIndexPath beforehand.
    if (auto* d = delegate())
        d->shareButtonPressed(m_videoPoster, m_curIndexPath);
}

// The member's head is updated at once from the new session, before the page is asked to fetch its
// data again.
void PoboTVCell::LoginSuccessed()
{
    setMyheadImage();
    if (auto* d = delegate())
        d->tvDataReRequest();
}

// --- Lists and members -------------------------------------------------------------------

void PoboTVCell::praiseListButton()
{
    if (auto* d = delegate())
        d->tvPraiseTableCellIndexPath(m_curIndexPath, 3);
}

// Reached from the button under the shown comment, which cellInitOnce connects; type 4 asks for
// the comment list.
void PoboTVCell::commentBtnPressed()
{
    if (auto* d = delegate())
        d->tvPraiseTableCellIndexPath(m_curIndexPath, 4);
}

void PoboTVCell::commentButtonPressed()
{
    // Hands over the row instead of an index path, so the page can read the item through poboTv().
    if (auto* d = delegate())
        d->tvCellComment(this);
}

// Called by the tap recognizer that cellInitOnce puts on the author's head.
void PoboTVCell::headImagePressed()
{
    if (auto* d = delegate())
        d->tvHeadImagePressed(m_curIndexPath);
}
