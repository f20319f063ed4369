#pragma once
#include <QtNumeric>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/net/NetLayer.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ImageCache.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wall/detail/ItemRowCell.h"
#include "wall/detail/VBContentDetail.h"

class BNEmojiTextView_LITE;
class BNGifView;
class BNRotatingImageView;
class ContentDetailCell;
class DetailMovieView;
namespace platform {

class GestureRecognizer;
}

// What the head row of the item detail page tells its page, each after the
// row's own checks (login, a praise not given yet, the follow call started).
class PhotoPraiseTabledelegate {
public:
    virtual ~PhotoPraiseTabledelegate() = default;
    virtual void cellComment(ContentDetailCell* cell) = 0;
    virtual void mengButtonPressed(ContentDetailCell* cell) = 0;
    virtual void shuaiButtonPressed(ContentDetailCell* cell) = 0;
    virtual void xihuanButtonPressed(ContentDetailCell* cell) = 0;
    virtual void shareButtonPressedWithCell(ContentDetailCell* cell, const platform::Image& image) = 0;
    virtual void praisesButtonPressed(ContentDetailCell* cell) = 0;
    virtual void praiseheadImagePressed(qint64 woId) = 0;
    virtual void photoDataReRequest() = 0;
    virtual void headImagePressed(const QVariant& woId) = 0;
    virtual void eventWapPagePressed(const QString& wapurl) = 0;
    virtual void contentImagePressed(platform::ImageView* imageView) = 0;
    virtual void poboButtonPressed(ContentDetailCell* cell) = 0;
    virtual void cancelPoboButtonPressed(ContentDetailCell* cell) = 0;
};

// The head row of the item detail page: the author row with the follow
// button, the media (picture, GIF or inline video), the praise bar, the
// description with its event, the praisers, the comment count and the
// comment bar. Its height comes from heightForItem(), never from the cell.
class ContentDetailCell : public ItemRowCell {
    Q_OBJECT
public:
    static constexpr qreal kMediaTop = 61;
    static constexpr qreal kPraiseBarHeight = 40;
    static constexpr qreal kPraisersHeight = 85;
    static constexpr qreal kCommentCountHeight = 30;
    static constexpr qreal kCommentBarHeight = 50;
    // The GIF download's limits.
    static constexpr qint64 kGifMaxBytes = 8ll * 1024 * 1024;
    static constexpr int kGifMaxRestarts = 2;
    // Seconds after the automatic start before a video-cloud video that is
    // not prepared is reported.
    static constexpr int kVideoTimeoutMs = 5000;

    explicit ContentDetailCell(const QString& reuseIdentifier = QStringLiteral("ContentDetailCell"));
    ~ContentDetailCell() override;

    // The description's font and box, for measuring views of the same kind.
    static BNEmojiTextView_LITE* makeMeasuringView();
    // The media height of an item on a screen whose application area is
    // `appHeight` high: height x 320 / width, a video at most appHeight - 180;
    // 320 without an item or without a width.
    static qreal mediaHeight(const VBContentDetail* item, qreal appHeight);
    // The row height: description block + media + praisers + 119 (the other
    // bars, less one point). `hasObj`: the reply carried the item.
    static qreal heightForItem(const VBContentDetail* item, bool hasObj, qreal appHeight,
                               BNEmojiTextView_LITE* measure);
    // Where an outside video's stream is fetched: the "outside.videoStreamBase"
    // setting, else the outside stand-ins' address, else the service's.
    static QUrl outsideStreamUrl(const QString& itemurl);

    PhotoPraiseTabledelegate* delegate() const;
    void setDelegate(PhotoPraiseTabledelegate* delegate);

    void configWithDictionary(const std::shared_ptr<VBContentDetail>& item, const platform::Image& smallImage);

    const std::shared_ptr<VBContentDetail>& contentDetail() const { return m_contentDetail; }
    QVariant contentWoID() const { return m_contentWoID; }
    bool isFriend() const { return m_isFriend; }
    QString videoFileID() const { return m_videoFileID; }
    QUrl videoURL() const { return m_videoURL; }
    platform::MoviePlayer* moviePlayer() const { return m_moviePlayer; }
    platform::ImageView* eventImageView() const { return m_eventImageView; }
    QList<platform::ImageView*> eventImageViews() const;
    bool isVideoTimeoutPending() const { return m_videoTimeoutTimer && m_videoTimeoutTimer->isActive(); }
    bool noNeedPause() const { return m_noNeedPause; }

    // Views (laid out by "ContentDetailCell").
    platform::View* headIVBar() const { return m_headIVBar; }
    platform::ImageView* contentImageView() const { return m_contentImageView; }
    platform::Label* praiseNumlab() const { return m_praiseNumlab; }
    BNEmojiTextView_LITE* emojiView() const { return m_emojiView; }
    platform::Label* timeLabel() const { return m_timeLabel; }
    platform::Button* eventBtn() const { return m_eventBtn; }
    platform::Label* eventTitleLab() const { return m_eventTitleLab; }
    platform::View* lineView() const { return m_lineView; }
    BNGifView* gifView() const { return m_gifView; }
    BNRotatingImageView* activityIndicator() const { return m_activityIndicator; }
    platform::Label* percentLabel() const { return m_percentLabel; }
    DetailMovieView* movieView() const { return m_movieView; }
    // The praiser heads and kind marks now shown, in order.
    QList<platform::ImageView*> praiserHeads() const { return m_praiserHeads; }
    QList<platform::ImageView*> praiserMarks() const { return m_praiserMarks; }
    // The GIF download now running (null when none).
    platform::HttpOperationPtr gifConnection() const { return m_gifConnection; }

    // Actions of the buttons and taps.
    void poboButton() override;
    void shareButton() override;
    void praiseListButton() override;
    void commentButtonPressed() override;
    void eventButtonPressed();
    void headImagePressed();
    void tapOnContentImageViewAction();
    void contentImageTapped();
    void LoginSuccessed() override;

protected:
    void awakeFromLayout() override;
    void willMoveToWindow(bool entering) override;

private:
    using Kind = wall::PraiseKind;
    void cellInitOnce();
    void setIsMale(const QVariant& sex);
    void setFamilyAndAgeAndCity(const QString& family, const QVariant& agemonth, const QString& city);
    void setIsPobo(const QVariant& isMyFriend, const QVariant& pwoid);
    void setTVimage(const VBContentDetail& item, qreal appHeight);
    void setDescripton(const VBContentDetail& item);
    void setPraiseAndShare(const VBContentDetail& item);
    void setPlist(const VBContentDetail& item);
    void setClist(const VBContentDetail& item);
    void setMyheadImage();
    void layoutSubviewsToTV();
    void addEventBadge(const QString& icon, qreal mediaHeight);
    void clearEventBadges();
    void initMoviePlayerView(const QString& path);
    void lookUpVideoAddress(bool thenCheck);
    void videoTimeoutCheck(const QString& fileId);
    void ensureMoviePlayer();
    void startGif(const QString& path, qreal mediaHeight);
    void fetchGif();
    void startGifConnection();
    void gifFinished(platform::HttpOperation& op, const QByteArray& body);
    void gifFailed(platform::HttpOperation& op, const platform::HttpError& error);
    void gifGaveUp();
    // Hands the bytes to the GIF view; `decoded` hears whether they held a picture.
    void startGifAnimationWithGifData(const QByteArray& data, std::function<void(bool decoded)> decoded = {});
    void cancelGif();
    void centreSpinnerOnMedia();
    bool hasItem() const override { return m_contentDetail != nullptr; }
    QVariant itemOwner() const override { return m_contentWoID; }
    void praised(Kind kind) override;
    void showFollowed(bool followed);
    // A bundle picture, looked up on disk once for this row: a row is
    // configured again on every reload of its page.
    const platform::Image& bundleImage(const QString& name);

    PhotoPraiseTabledelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;

    std::shared_ptr<VBContentDetail> m_contentDetail;
    platform::Image m_smallImage;
    QVariant m_contentWoID;
    bool m_isFriend = false;
    QString m_videoFileID;
    QUrl m_videoURL;
    QPointer<platform::MoviePlayer> m_moviePlayer;
    DetailMovieView* m_movieView = nullptr;
    QPointer<platform::Timer> m_videoTimeoutTimer;
    bool m_noNeedPause = false;
    QPointer<platform::ImageView> m_eventImageView;
    QList<QPointer<platform::ImageView>> m_eventImageViewArray;
    bool m_inited = false;
    bool m_pictureTapInstalled = false;
    bool m_posterTapInstalled = false;
    qreal m_mediaHeight = 320;
    // The time text of the item shown, written again only for another time:
    // the row is configured again on every reload of its page.
    double m_timeTextFor = qQNaN();
    QString m_timeText;
    // Look-ups of the play address that still count (a new item supersedes).
    quint64 m_videoGeneration = 0;

    // The GIF download.
    platform::HttpOperationPtr m_gifConnection;
    ImageRequest m_gifRequest;
    int m_gifRestarts = 0;
    bool m_gifFailedShown = false;
    bool m_gifPlaying = false; // m_gifRequest's file is on the GIF view

    // Layout outlets of this row alone.
    QPointer<platform::View> m_headIVBar;
    QPointer<platform::ImageView> m_contentImageView;
    QPointer<platform::View> m_praiseSepLineView;
    QPointer<platform::Label> m_praiseNumlab;

    // Made in code.
    BNEmojiTextView_LITE* m_emojiView = nullptr;
    platform::Label* m_timeLabel = nullptr;
    platform::Button* m_eventBtn = nullptr;
    platform::Label* m_eventTitleLab = nullptr;
    platform::View* m_lineView = nullptr;
    BNGifView* m_gifView = nullptr;
    BNRotatingImageView* m_activityIndicator = nullptr;
    platform::Label* m_percentLabel = nullptr;
    QList<platform::ImageView*> m_praiserHeads;
    QList<platform::ImageView*> m_praiserMarks;
    // The kind mark over each head, when its praise has one.
    QList<QPointer<platform::ImageView>> m_praiserMarkAt;
    QHash<QString, platform::Image> m_bundleImages;
};

// The inline player's picture inside the cell's views: the player's current
// frame drawn over black.
class DetailMovieView : public platform::View {
    Q_OBJECT
public:
    explicit DetailMovieView(platform::MoviePlayer* player, QWidget* parent = nullptr);
    platform::MoviePlayer* player() const { return m_player; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;

private:
    QPointer<platform::MoviePlayer> m_player;
    platform::Timer* m_repaint = nullptr;
};
