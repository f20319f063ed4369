#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "groups/models/VBPostPicture.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "widgets/ReviewStrip.h"

class DetailMovieView;

// The first picture or video of a floor (or a record page) shown under its
// still: the media height, the review strip, the play icon, the player laid
// just below the still, the play address asked when the item is laid out and
// again on a tap, and the 0.25 s fade that uncovers the player. The pages
// that show one differ only in the look.
class FloorMedia : public QObject {
    Q_OBJECT
public:
    struct Look {
        qreal mediaX;
        qreal mediaWidth;
        QList<int> reviewStatuses; // statuses that show "审核中"
        qreal reviewMarkX;         // the review picture's x in the strip
    };

    // The media height of a picture at `width`: height x width / pixel width
    // in whole points, `width` when that is 0 or there is no width; a video
    // at most `appHeight` - 180.
    static int mediaHeight(const VBPostPicture& picture, qreal width, qreal appHeight);

    // `host` holds the still and the play icon; the player's view goes into
    // it just below the still. The strip is made in the still at once.
    FloorMedia(const Look& look, platform::View* host, platform::ImageView* still, platform::ImageView* playIcon,
               QObject* parent);
    ~FloorMedia() override;

    const Look& look() const { return m_look; }

    // Starts a layout for the item `key`: another item than the last stops
    // the video and forgets its address.
    void beginItem(const QString& key);
    // Lays the picture out at `y` (none: hidden) and answers its height (0
    // without one). Measuring loads no picture and asks for no address.
    int layout(const VBPostPicture* picture, qreal y, bool measuring);
    // The still's tap: plays the known address, else asks for it (with the
    // prompt on failure) and plays it once it comes.
    void tapOnContentImageViewAction();
    // The player started and not stopped since.
    bool isPlaying() const;
    // Stops the video; the still and the play icon come back.
    void stopVideo();
    // Also drops the player's content (a page that goes).
    void stopAndDropVideo();

    QString videoFileID() const { return m_videoFileID; }
    QUrl videoURL() const { return m_videoURL; }
    int type() const { return m_type; }
    platform::MoviePlayer* moviePlayer() const { return m_player; }
    DetailMovieView* movieView() const { return m_movieView; }
    platform::View* review() const { return m_review; }
    platform::ImageView* still() const { return m_still; }
    platform::ImageView* playIcon() const { return m_playIcon; }

private:
    void ensurePlayer();
    void preparePlayer(const QString& stillPath);
    void lookUpAddress(bool prompt, bool thenPlay);
    void play();

    Look m_look;
    QPointer<platform::View> m_host;
    QPointer<platform::ImageView> m_still, m_playIcon;
    QPointer<ReviewStrip> m_review;
    QString m_itemKey;
    QString m_videoFileID;
    QUrl m_videoURL;
    int m_type = 0;
    // Lookups that still count: another item supersedes them.
    quint64 m_generation = 0;
    bool m_tapInstalled = false;
    QPointer<platform::MoviePlayer> m_player;
    DetailMovieView* m_movieView = nullptr; // the host's child
};
