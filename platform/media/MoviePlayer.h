#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "platform/media/MediaBackend.h"

class QVideoSink;
class QTimer;
class QToolButton;

namespace platform {

class MoviePlayer;

// Draws the frames of a video sink in software, so the picture shows on any
// platform, the offscreen one included. The sink comes from the media module;
// without the module there is none and the view stays black.
class MovieFrameView : public QWidget {
    Q_OBJECT
public:
    explicit MovieFrameView(QWidget* parent = nullptr);
    QVideoSink* videoSink() const { return m_sink; }
    QImage currentImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoSink* m_sink = nullptr;
    QImage m_image;
};

// The player's picture: place it in a layout like any widget. When it leaves
// its window (taken out of its parent) the player stops.
class MoviePlayerView : public QWidget {
    Q_OBJECT
public:
    explicit MoviePlayerView(MoviePlayer* player, QWidget* parent = nullptr);
    MovieFrameView* videoWidget() const { return m_video; }
    void setControlsVisible(bool visible);

protected:
    bool event(QEvent* event) override;

private:
    friend class MoviePlayer;
    void updateControls();
    QPointer<MoviePlayer> m_player;
    MovieFrameView* m_video = nullptr;
    QWidget* m_controls = nullptr;
    QToolButton* m_playButton = nullptr;
    QToolButton* m_fullscreenButton = nullptr;
};

// Plays a movie from a file, an http address or an HLS playlist, and takes
// still pictures from it. Each change is posted through the notification
// centre with the player as object, and also emitted as a signal. Without the
// media module a movie finishes at once with a playback error and every
// thumbnail comes back empty with the reason.
class MoviePlayer : public QObject, private MovieBackendHost {
    Q_OBJECT
public:
    enum class PlaybackState { Stopped, Playing, Paused };
    enum class ControlStyle { None, Embedded, Fullscreen };
    enum class ThumbnailOption { NearestKeyFrame, Exact };
    enum class FinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

    // Notification names and user-info keys.
    static const QString kPreparedToPlayDidChangeNotification;
    static const QString kReadyForDisplayDidChangeNotification;
    static const QString kPlaybackStateDidChangeNotification;
    static const QString kPlaybackDidFinishNotification;
    static const QString kWillEnterFullscreenNotification;
    static const QString kDidEnterFullscreenNotification;
    static const QString kWillExitFullscreenNotification;
    static const QString kDidExitFullscreenNotification;
    static const QString kThumbnailImageRequestDidFinishNotification;
    static const QString kThumbnailImageKey;     // QImage
    static const QString kThumbnailTimeKey;      // double, seconds asked for
    static const QString kThumbnailErrorKey;     // text, when no picture came
    static const QString kFinishReasonKey;       // int FinishReason

    explicit MoviePlayer(const QUrl& contentUrl = QUrl(), QObject* parent = nullptr);
    ~MoviePlayer() override;

    QUrl contentUrl() const { return m_url; }
    // A new address stops the player; an empty one clears it.
    void setContentUrl(const QUrl& url);

    // The view, made on first use; the player deletes it when it goes.
    MoviePlayerView* view();
    void setControlStyle(ControlStyle style);
    ControlStyle controlStyle() const { return m_controlStyle; }

    void prepareToPlay();
    void play();
    void pause();
    void stop();
    bool isPreparedToPlay() const { return m_prepared; }
    bool readyForDisplay() const { return m_readyForDisplay; }
    PlaybackState playbackState() const { return m_state; }
    double currentPlaybackTime() const;
    double duration() const;
    QString lastError() const { return m_error; }

    void setFullscreen(bool fullscreen, bool animated = false);
    bool isFullscreen() const { return m_fullscreenWindow != nullptr; }

    // One picture per time (seconds), each delivered with
    // kThumbnailImageRequestDidFinishNotification, in order.
    void requestThumbnailImagesAtTimes(const QList<double>& times, ThumbnailOption option);
    void cancelAllThumbnailImageRequests();

Q_SIGNALS:
    void preparedToPlayChanged(bool prepared);
    void readyForDisplayChanged(bool ready);
    void playbackStateChanged(platform::MoviePlayer::PlaybackState state);
    void playbackFinished(platform::MoviePlayer::FinishReason reason);
    void willEnterFullscreen();
    void didEnterFullscreen();
    void willExitFullscreen();
    void didExitFullscreen();
    void thumbnailFinished(const QImage& image, double time, const QString& error);

private:
    friend class MoviePlayerView;
    void post(const QString& name, const QVariantMap& info = {});
    void setPrepared(bool prepared);
    void setReadyForDisplay(bool ready);
    void fail(const QString& error);
    void attachSink();
    void viewLeftWindow();
    void startNextThumbnail();
    void finishThumbnail(const QImage& image, const QString& error);

    void movieStatusChanged(MovieBackendStatus status) override;
    void movieStateChanged(MovieBackendState state) override;
    void movieFailed(const QString& error) override;
    void movieFrameShown() override;

    QUrl m_url;
    std::unique_ptr<MovieBackend> m_backend; // null without the media module
    QPointer<MoviePlayerView> m_view;
    QPointer<QWidget> m_fullscreenWindow;
    ControlStyle m_controlStyle = ControlStyle::Embedded;
    PlaybackState m_state = PlaybackState::Stopped;
    bool m_prepared = false;
    bool m_readyForDisplay = false;
    QString m_error;

    // Thumbnails are taken one at a time, apart from playback.
    std::unique_ptr<ThumbnailBackend> m_thumbnailer;
    QTimer* m_thumbTimeout = nullptr;
    QList<double> m_thumbTimes;
    ThumbnailOption m_thumbOption = ThumbnailOption::NearestKeyFrame;
    double m_thumbCurrent = -1;
};

// A still of a movie: the frame at half its length, handed to `done` on the
// main thread while `context` lives; a null picture when none can be made
// (no movie, no media module, no frame within the thumbnail time limit).
void movieStillAtHalfLength(const QUrl& url, QObject* context, std::function<void(const QImage&)> done);

} // namespace platform
