#include "posts/cells/FloorCell.h"

#include "accounts/social/MemberRows.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "publish/VBVideoModel.h"
#include "wall/detail/ContentDetailCell.h"

#include <QUrl>
#include <algorithm>

using namespace platform;

namespace {

const QColor kGreen(124, 209, 108);
const QColor kGrey123(123, 123, 123);
const QColor kGrey183(183, 183, 183);
const QString kPlaceholder = QStringLiteral("commonDefaultBaseImg@2x.png");

} // namespace

int FloorCell::mediaHeight(const VBPostPicture& picture, qreal width, qreal appHeight)
{
    const int w = int(width);
    int h = picture.width > 0 ? int(qint64(picture.height) * w / picture.width) : 0;
    if (h <= 0)
        h = w;
    if (picture.isVideo())
        h = std::min(h, int(appHeight) - 180);
    return std::max(h, 0);
}

QString FloorCell::floorText(int floor) { return QStringLiteral(" %1楼").arg(floor); }

FloorCell::FloorCell(const QString& reuseIdentifier, const Look& look) : BNNibCell(reuseIdentifier), m_look(&look) {}

FloorCell::~FloorCell()
{
    stopVideo();
    for (ImageView* view : {m_headerIV.data(), m_postImageView.data()})
        if (view)
            RemoteImage::cancelImageRequestOperation(view);
}

void FloorCell::awakeFromLayout()
{
    m_bgView = outlet<View>("bgView");
    m_headerBGIV = outlet<ImageView>("headerBGIV");
    m_headerIV = outlet<ImageView>("headerIV");
    m_sex = outlet<ImageView>("sexImageView");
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
    if (m_postImageView) {
        m_postImageView->setClipsToBounds(true);
        m_postImageView->setContentMode(ContentMode::ScaleAspectFill);
        m_postImageView->setHidden(true);
        // The review strip along the picture's bottom 25 points.
        m_review = new View(QRectF(0, 0, m_look->mediaWidth, 25));
        m_review->setBackgroundColor(Color::blackColor());
        m_review->setCornerRadius(6);
        m_review->setHidden(true);
        auto* mark = new ImageView(QRectF(m_look->reviewMarkX, 5, 20, 15));
        mark->setImage(Image::named(QStringLiteral("reviewVideomark@2x.png")));
        m_review->addSubview(mark);
        auto* words = new Label(QRectF(m_look->reviewMarkX + 20, 2, 50, 20));
        words->setText(QStringLiteral("审核中"));
        words->setFont(Font::helveticaLight(13));
        words->setTextColor(colorWithHex(0x36D0FC));
        words->setTextAlignment(TextAlignment::Left);
        words->setBackgroundColor(Color::clearColor());
        m_review->addSubview(words);
        m_postImageView->addSubview(m_review);
    }
    if (m_viewPlayIcon)
        m_viewPlayIcon->setHidden(true);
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
    if (m_headerIV && !m_measuring) {
        const Image placeholder = m_look->headPlaceholder ? Image::named(kPlaceholder) : Image();
        if (author.icon.isEmpty()) {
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
    if (key == m_itemKey)
        return;
    m_itemKey = key;
    ++m_generation;
    stopVideo();
    m_videoURL = QUrl();
    m_videoFileID.clear();
    m_type = 0;
}

int FloorCell::layoutMedia(const VBPostPicture* picture, qreal y)
{
    if (!m_postImageView)
        return 0;
    if (!picture) {
        m_postImageView->setHidden(true);
        if (m_viewPlayIcon)
            m_viewPlayIcon->setHidden(true);
        if (m_movieView)
            m_movieView->setHidden(true);
        return 0;
    }
    const int h = mediaHeight(*picture, m_look->mediaWidth, DataCenter::appSize().height());
    const bool video = picture->isVideo();
    m_postImageView->setHidden(false);
    m_postImageView->setBackgroundColor(video ? Color::blackColor() : Color::clearColor());
    m_postImageView->setFrame(QRectF(m_look->mediaX, y, m_look->mediaWidth, h));
    if (m_review) {
        m_review->setY(h - 25);
        m_review->setHidden(!video || !m_look->reviewStatuses.contains(picture->status));
    }
    if (m_viewPlayIcon)
        m_viewPlayIcon->setHidden(!video);
    if (m_movieView)
        m_movieView->setHidden(!video);
    if (!video) {
        if (!m_measuring)
            RemoteImage::setImageWithURL(m_postImageView, QUrl(picture->path), Image::named(kPlaceholder));
        m_postImageView->setUserInteractionEnabled(false);
        return h;
    }
    if (!picture->itemurl.startsWith(QLatin1String("iqiyi"))) {
        // Only a video of the video cloud can play.
        m_postImageView->setImage(Image());
        m_postImageView->setUserInteractionEnabled(false);
        return h;
    }
    m_type = 4;
    m_videoFileID = picture->itemurl.mid(6);
    if (!m_measuring) {
        preparePlayer(picture->path);
        // Asked while the floor is laid out: no prompt per row.
        if (m_videoURL.isEmpty())
            lookUpAddress(false, false);
    }
    return h;
}

void FloorCell::ensurePlayer()
{
    if (m_player)
        return;
    m_player = new MoviePlayer(QUrl(), this);
    m_player->setControlStyle(MoviePlayer::ControlStyle::Embedded);
    m_movieView = new DetailMovieView(m_player);
    contentView()->insertSubviewBelow(m_movieView, m_postImageView);
}

void FloorCell::preparePlayer(const QString& stillPath)
{
    ensurePlayer();
    // A floor laid out again while it plays keeps playing.
    if (!isPlaying()) {
        contentView()->bringSubviewToFront(m_postImageView);
        m_postImageView->setAlpha(1);
        if (m_viewPlayIcon) {
            contentView()->bringSubviewToFront(m_viewPlayIcon);
            m_viewPlayIcon->setAlpha(1);
        }
    }
    if (m_viewPlayIcon)
        m_viewPlayIcon->setCenter(m_postImageView->frame().center());
    m_postImageView->setUserInteractionEnabled(true);
    if (!m_tapInstalled) {
        m_tapInstalled = true;
        new TapGestureRecognizer(m_postImageView, [this](GestureRecognizer*) {
            if (m_type == 4)
                tapOnContentImageViewAction();
        });
    }
    m_movieView->setFrame(m_postImageView->frame());
    const Image placeholder =
        m_postImageView->image().isNull() ? Image::named(QStringLiteral("commonDefaultBaseImg")) : m_postImageView->image();
    RemoteImage::setImageWithURL(m_postImageView, QUrl(stillPath), placeholder);
}

void FloorCell::lookUpAddress(bool prompt, bool thenPlay)
{
    if (m_videoFileID.isEmpty())
        return;
    const quint64 generation = m_generation;
    QPointer<FloorCell> self(this);
    auto found = [self, generation, thenPlay](const QString& address) {
        // A late answer for an earlier floor of this cell is dropped.
        if (!self || self->m_generation != generation)
            return;
        self->m_videoURL = QUrl(address);
        if (thenPlay)
            self->play();
    };
    auto failed = [self, generation] {
        if (!self || self->m_generation != generation)
            return;
        self->m_videoURL = QUrl();
        if (self->m_player)
            self->m_player->setContentUrl(QUrl());
    };
    if (prompt)
        VBVideoModel::singleton().videoURLFromFileID(m_videoFileID, found, failed);
    else
        VBVideoModel::singleton().videoURLFromFileIDSilently(m_videoFileID, found, failed);
}

void FloorCell::tapOnContentImageViewAction()
{
    if (m_type != 4)
        return;
    if (m_videoURL.isEmpty()) {
        lookUpAddress(true, true);
        return;
    }
    play();
}

void FloorCell::play()
{
    ensurePlayer();
    if (m_player->readyForDisplay() && m_player->contentUrl() == m_videoURL) {
        m_player->play();
    } else {
        m_player->setContentUrl(m_videoURL);
        m_player->play();
    }
    QPointer<View> icon = m_viewPlayIcon.data();
    QPointer<View> still = m_postImageView.data();
    animate(0.25, [icon, still] {
        if (icon)
            icon->setAlpha(0);
        if (still)
            still->setAlpha(0);
    });
}

bool FloorCell::isPlaying() const
{
    return m_player && m_player->playbackState() == MoviePlayer::PlaybackState::Playing;
}

void FloorCell::stopVideo()
{
    if (m_player && m_player->playbackState() != MoviePlayer::PlaybackState::Stopped)
        m_player->stop();
    if (m_postImageView)
        m_postImageView->setAlpha(1);
    if (m_viewPlayIcon)
        m_viewPlayIcon->setAlpha(1);
}

Image FloorCell::shownPicture() const
{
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
    qreal bottom = y + 40;
    if (m_replayButton) {
        m_replayButton->setY(y + 5);
        bottom = m_replayButton->y() + m_replayButton->height() + 10;
    }
    if (m_bgView)
        m_bgView->setHeight(bottom - m_bgView->y());
    return bottom + kRowGap;
}

// --- Login -------------------------------------------------------------------------------------

void FloorCell::replyPressed()
{
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    reportReply();
}

void FloorCell::commonPoboTipsView()
{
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
