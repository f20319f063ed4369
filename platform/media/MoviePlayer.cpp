/*
 * Plays one movie through a backend made by the media module, and takes still pictures from
 * movies. The backend's callbacks update the player's state, and changes go out first as a
 * NotificationCenter post, then as a Qt signal. The view is made on first demand and holds the
 * picture widget whose sink the backend plays into; full screen moves only that widget to a window
 * of its own. Thumbnail times wait in a queue and are grabbed one by one, each ended by an answer
 * or a time limit.
 */
#include "platform/media/MoviePlayer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/foundation/NotificationCenter.h"

namespace platform {

const QString MoviePlayer::kPreparedToPlayDidChangeNotification =
    QStringLiteral("MoviePlayerPreparedToPlayDidChangeNotification");
const QString MoviePlayer::kReadyForDisplayDidChangeNotification =
    QStringLiteral("MoviePlayerReadyForDisplayDidChangeNotification");
const QString MoviePlayer::kPlaybackStateDidChangeNotification =
    QStringLiteral("MoviePlayerPlaybackStateDidChangeNotification");
const QString MoviePlayer::kPlaybackDidFinishNotification = QStringLiteral("MoviePlayerPlaybackDidFinishNotification");
const QString MoviePlayer::kWillEnterFullscreenNotification =
    QStringLiteral("MoviePlayerWillEnterFullscreenNotification");
const QString MoviePlayer::kDidEnterFullscreenNotification = QStringLiteral("MoviePlayerDidEnterFullscreenNotification");
const QString MoviePlayer::kWillExitFullscreenNotification = QStringLiteral("MoviePlayerWillExitFullscreenNotification");
const QString MoviePlayer::kDidExitFullscreenNotification = QStringLiteral("MoviePlayerDidExitFullscreenNotification");
const QString MoviePlayer::kThumbnailImageRequestDidFinishNotification =
    QStringLiteral("MoviePlayerThumbnailImageRequestDidFinishNotification");
// Keys of the info maps: the three thumbnail keys go with the thumbnail notification, the error
// only when there is one, and kFinishReasonKey goes with the finish notification.
const QString MoviePlayer::kThumbnailImageKey = QStringLiteral("MoviePlayerThumbnailImageKey");
const QString MoviePlayer::kThumbnailTimeKey = QStringLiteral("MoviePlayerThumbnailTimeKey");
const QString MoviePlayer::kThumbnailErrorKey = QStringLiteral("MoviePlayerThumbnailErrorKey");
const QString MoviePlayer::kFinishReasonKey = QStringLiteral("MoviePlayerPlaybackDidFinishReasonUserInfoKey");

namespace {
constexpr int kThumbnailTimeoutMs = 15000;
}

// --- MovieFrameView ---

MovieFrameView::MovieFrameView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (MediaModule* module = mediaModule()) {
        // The widget is the sink's parent, so pictures arrive on its thread and the callback may
        // touch m_image directly.
        m_sink = module->createFrameSink(this, [this](const QImage& image) {
            m_image = image;
            update();
        });
    }
}

void MovieFrameView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    // Fits the picture without distortion and centres it: 1920x1080 in a 400x400 widget becomes
    // 400x225, placed at y = (400 - 225) / 2 = 87, with black above and below.
    const QSize size = m_image.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}

// --- MoviePlayerView ---

MoviePlayerView::MoviePlayerView(MoviePlayer* player, QWidget* parent) : QWidget(parent), m_player(player)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_video = new MovieFrameView(this);
    column->addWidget(m_video, 1);
    m_controls = new QWidget(this);
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(4, 2, 4, 2);
    m_playButton = new QToolButton(m_controls);
    m_fullscreenButton = new QToolButton(m_controls);
    m_fullscreenButton->setText(QStringLiteral("⛶"));
    row->addWidget(m_playButton);
    row->addStretch(1);
    row->addWidget(m_fullscreenButton);
    column->addWidget(m_controls);
    connect(m_playButton, &QToolButton::clicked, this, [this]() {
        // Null once the player's destructor has let go of the view.
        if (!m_player)
            return;
        if (m_player->playbackState() == MoviePlayer::PlaybackState::Playing)
            m_player->pause();
        else
            m_player->play();
    });
    connect(m_fullscreenButton, &QToolButton::clicked, this, [this]() {
        if (m_player)
            m_player->setFullscreen(!m_player->isFullscreen(), true);
    });
    updateControls();
}

void MoviePlayerView::setControlsVisible(bool visible)
{
    m_controls->setVisible(visible);
}

void MoviePlayerView::updateControls()
{
    const bool playing = m_player && m_player->playbackState() == MoviePlayer::PlaybackState::Playing;
    m_playButton->setText(playing ? QStringLiteral("❚❚") : QStringLiteral("▶"));
}

bool MoviePlayerView::event(QEvent* event)
{
    // Taken out of its window: playback stops, as it would on the phone.
    if (event->type() == QEvent::ParentChange && !parentWidget() && m_player)
        m_player->viewLeftWindow();
    return QWidget::event(event);
}

// --- MoviePlayer ---

MoviePlayer::MoviePlayer(const QUrl& contentUrl, QObject* parent) : QObject(parent)
{
    // Without the module m_backend stays null; each use below checks for that, and setContentUrl
    // reports the failure.
    if (MediaModule* module = mediaModule())
        m_backend = module->createMovie(this);
    setContentUrl(contentUrl);
}

MoviePlayer::~MoviePlayer()
{
    cancelAllThumbnailImageRequests();
    // The movie goes before the picture it plays into.
    m_backend.reset();
    // In full screen the picture widget is a child of this window and is deleted with it, which is
    // why the backend had to go first.
    if (m_fullscreenWindow)
        delete m_fullscreenWindow.data();
    if (m_view) {
        // Cleared before the delete, so that nothing the view does on its way out calls back into
        // a player being destroyed.
        m_view->m_player = nullptr;
        delete m_view.data();
    }
}

void MoviePlayer::movieStatusChanged(MovieBackendStatus status)
{
    switch (status) {
    case MovieBackendStatus::Loaded:
        setPrepared(true);
        break;
    case MovieBackendStatus::Ended:
        post(kPlaybackDidFinishNotification, {{kFinishReasonKey, int(FinishReason::PlaybackEnded)}});
        Q_EMIT playbackFinished(FinishReason::PlaybackEnded);
        break;
    case MovieBackendStatus::Unloaded:
        setPrepared(false);
        break;
    case MovieBackendStatus::Loading:
        // Leaves the prepared flag alone: a picture already shown may have set it while the
        // backend still says loading.
        break;
    }
}

void MoviePlayer::movieStateChanged(MovieBackendState state)
{
    const PlaybackState mapped = state == MovieBackendState::Playing ? PlaybackState::Playing
        : state == MovieBackendState::Paused                         ? PlaybackState::Paused
                                                                     : PlaybackState::Stopped;
    // Repeated reports of the same state end here, so the button and the listeners hear of real
    // changes only.
    if (mapped == m_state)
        return;
    m_state = mapped;
    if (m_view)
        m_view->updateControls();
    post(kPlaybackStateDidChangeNotification);
    Q_EMIT playbackStateChanged(mapped);
}

void MoviePlayer::movieFailed(const QString& error)
{
    fail(error);
}

void MoviePlayer::movieFrameShown()
{
    // Comes with every picture; after the first, setReadyForDisplay returns at once until a new
    // address resets the flag.
    setReadyForDisplay(true);
}

void MoviePlayer::fail(const QString& error)
{
    // The notification carries only the reason, so the text is stored before it goes out. It stays
    // until setContentUrl gets past its check for the same address.
    m_error = error;
    post(kPlaybackDidFinishNotification, {{kFinishReasonKey, int(FinishReason::PlaybackError)}});
    Q_EMIT playbackFinished(FinishReason::PlaybackError);
}

void MoviePlayer::post(const QString& name, const QVariantMap& info)
{
    NotificationCenter::defaultCenter().post(name, this, info);
}

void MoviePlayer::setPrepared(bool prepared)
{
    if (m_prepared == prepared)
        return;
    m_prepared = prepared;
    post(kPreparedToPlayDidChangeNotification);
    Q_EMIT preparedToPlayChanged(prepared);
}

void MoviePlayer::setReadyForDisplay(bool ready)
{
    if (m_readyForDisplay == ready)
        return;
    // A picture on screen means the movie is prepared, whatever the backend's
    // status says (streams may stay "loading" while they play).
    if (ready)
        setPrepared(true);
    // setPrepared has already run, so listeners hear "prepared" before "ready for display". Going
    // back to false leaves the prepared flag to the caller.
    m_readyForDisplay = ready;
    post(kReadyForDisplayDidChangeNotification);
    Q_EMIT readyForDisplayChanged(ready);
}

void MoviePlayer::setContentUrl(const QUrl& url)
{
    // Setting the same address again does not reload it, even after a failure. An empty address
    // always goes on, which stops and resets the player.
    if (url == m_url && !url.isEmpty())
        return;
    if (m_backend)
        m_backend->stop();
    m_url = url;
    m_error.clear();
    // Both flags drop before the new source is set; done afterwards, this would wipe out a status
    // the backend reports from inside setSource.
    setReadyForDisplay(false);
    setPrepared(false);
    if (m_backend) {
        m_backend->setSource(url);
    } else if (!url.isEmpty()) {
        // Reported after the caller has had the chance to listen, as a
        // movie that cannot be read is.
        QTimer::singleShot(0, this, [this, url] {
            // With address A followed at once by B two timers are pending; A's no longer matches
            // m_url, so only B is reported as failed.
            if (url == m_url)
                fail(mediaModuleMissingText());
        });
    }
}

MoviePlayerView* MoviePlayer::view()
{
    if (!m_view) {
        m_view = new MoviePlayerView(this);
        m_view->setControlsVisible(m_controlStyle != ControlStyle::None);
        // A new view brings a new sink, and the backend has to be pointed at it or its pictures
        // have nowhere to go.
        attachSink();
    }
    return m_view;
}

void MoviePlayer::attachSink()
{
    if (m_view && m_backend)
        m_backend->setVideoSink(m_view->videoWidget()->videoSink());
}

void MoviePlayer::setControlStyle(ControlStyle style)
{
    // Kept even without a view: view() applies it when it makes one.
    m_controlStyle = style;
    if (m_view)
        m_view->setControlsVisible(style != ControlStyle::None);
}

void MoviePlayer::prepareToPlay()
{
    // Loading starts with the address; nothing more to do.
    if (m_backend && m_backend->source() != m_url)
        m_backend->setSource(m_url);
}

void MoviePlayer::play()
{
    if (m_url.isEmpty())
        return;
    if (!m_view) {
        // Frames go somewhere even before the view is placed.
        view();
    }
    // The playback state is not set here; it follows when the backend reports through
    // movieStateChanged.
    if (m_backend)
        m_backend->play();
}

void MoviePlayer::pause()
{
    if (m_backend)
        m_backend->pause();
}

void MoviePlayer::stop()
{
    if (m_backend)
        m_backend->stop();
}

double MoviePlayer::currentPlaybackTime() const
{
    // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5 s, where whole-number division
    // would give 1.
    return m_backend ? m_backend->positionMs() / 1000.0 : 0.0;
}

double MoviePlayer::duration() const
{
    return m_backend ? m_backend->durationMs() / 1000.0 : 0.0;
}

void MoviePlayer::viewLeftWindow()
{
    // In full screen the picture has its own window, so playback goes on when the view is taken
    // out of its parent.
    if (!isFullscreen())
        stop();
}

void MoviePlayer::setFullscreen(bool fullscreen, bool)
{
    if (fullscreen == isFullscreen())
        return;
    // Makes the view if there is none yet, since its picture widget is what moves.
    MoviePlayerView* v = view();
    if (fullscreen) {
        post(kWillEnterFullscreenNotification);
        Q_EMIT willEnterFullscreen();
        auto* window = new QWidget(nullptr, Qt::Window);
        // Closing only hides the window. If it deleted itself, the picture widget inside would go
        // with it and could not return to the view.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setWindowTitle(QStringLiteral("啵啵窝"));
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, Qt::black);
        window->setPalette(pal);
        window->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The picture moves to the full-screen window; the view stays in place.
        layout->addWidget(v->videoWidget());
        m_fullscreenWindow = window;
        window->showFullScreen();
        post(kDidEnterFullscreenNotification);
        Q_EMIT didEnterFullscreen();
    } else {
        post(kWillExitFullscreenNotification);
        Q_EMIT willExitFullscreen();
        MovieFrameView* video = v->videoWidget();
        // The picture must leave the window before the window is deleted, or it would be destroyed
        // as its child.
        video->setParent(v);
        // Position 0 with stretch 1 is the place it had in the view's constructor, above the
        // controls.
        static_cast<QVBoxLayout*>(v->layout())->insertWidget(0, video, 1);
        // setParent hides a widget, so it has to be shown again.
        video->show();
        delete m_fullscreenWindow.data();
        post(kDidExitFullscreenNotification);
        Q_EMIT didExitFullscreen();
    }
}

// --- Thumbnails ---

void MoviePlayer::requestThumbnailImagesAtTimes(const QList<double>& times, ThumbnailOption option)
{
    // One option serves the whole queue: a new request also changes it for times still waiting
    // from earlier ones.
    m_thumbOption = option;
    m_thumbTimes.append(times);
    // A running grab moves on to the next time by itself when it finishes. Otherwise the start
    // goes through the event loop, so no answer comes from inside this call.
    if (m_thumbCurrent < 0)
        QTimer::singleShot(0, this, &MoviePlayer::startNextThumbnail);
}

void MoviePlayer::cancelAllThumbnailImageRequests()
{
    // Cancelled requests get no notification. The grabber goes too, and the next request makes a
    // new one.
    m_thumbTimes.clear();
    m_thumbCurrent = -1;
    if (m_thumbTimeout)
        m_thumbTimeout->stop();
    m_thumbnailer.reset();
}

void MoviePlayer::startNextThumbnail()
{
    // Several starts may be pending, as after two requests in a row; the first takes a time, and
    // the others return here while it is being grabbed or when nothing is left.
    if (m_thumbCurrent >= 0 || m_thumbTimes.isEmpty())
        return;
    // Doubles as the busy mark: -1 means no grab is under way.
    m_thumbCurrent = m_thumbTimes.takeFirst();
    if (m_url.isEmpty()) {
        finishThumbnail(QImage(), QStringLiteral("no movie"));
        return;
    }
    if (!m_thumbnailer) {
        MediaModule* module = mediaModule();
        if (!module) {
            finishThumbnail(QImage(), mediaModuleMissingText());
            return;
        }
        m_thumbnailer = module->createThumbnailer([this](const QImage& image, const QString& error) {
            // An answer that comes when no request is open is dropped.
            if (m_thumbCurrent >= 0)
                finishThumbnail(image, error);
        });
    }
    if (!m_thumbTimeout) {
        m_thumbTimeout = new QTimer(this);
        m_thumbTimeout->setSingleShot(true);
        connect(m_thumbTimeout, &QTimer::timeout, this, [this]() {
            if (m_thumbCurrent < 0)
                return;
            // Cancelled before finishing, or a late answer could be taken for the next time in the
            // queue.
            m_thumbnailer->cancel();
            finishThumbnail(QImage(), QStringLiteral("timed out"));
        });
    }
    // Started before the grab: an answer given at once stops the timer in finishThumbnail, while
    // the other order would leave it running with nothing to time.
    m_thumbTimeout->start(kThumbnailTimeoutMs);
    // May answer at once; nothing here is touched after.
    m_thumbnailer->grab(m_url, m_thumbCurrent, m_thumbOption == ThumbnailOption::Exact);
}

void MoviePlayer::finishThumbnail(const QImage& image, const QString& error)
{
    // Saved and cleared before anyone is told, so a listener asking for more times finds the
    // player free.
    const double time = m_thumbCurrent;
    m_thumbCurrent = -1;
    if (m_thumbTimeout)
        m_thumbTimeout->stop();
    QVariantMap info{{kThumbnailImageKey, image}, {kThumbnailTimeKey, time}};
    if (!error.isEmpty())
        info.insert(kThumbnailErrorKey, error);
    // A listener may delete the player, so this is checked after each announcement before a member
    // is touched.
    QPointer<MoviePlayer> self(this);
    post(kThumbnailImageRequestDidFinishNotification, info);
    if (!self)
        return;
    Q_EMIT thumbnailFinished(image, time, error);
    if (self && !m_thumbTimes.isEmpty())
        QTimer::singleShot(0, this, &MoviePlayer::startNextThumbnail);
}

namespace {

// One still: its own grabber, ended by the answer or by the time limit.
class MovieStill : public QObject {
public:
    MovieStill(QObject* context, std::function<void(const QImage&)> done) : m_context(context), m_done(std::move(done))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(QImage()); });
    }
    void start(const QUrl& url)
    {
        MediaModule* module = url.isEmpty() ? nullptr : mediaModule();
        if (!module) {
            // Even a certain failure is answered later, so done does not run inside the caller's
            // own call.
            QTimer::singleShot(0, this, [this] { answer(QImage()); });
            return;
        }
        m_grabber = module->createThumbnailer([this](const QImage& image, const QString&) { answer(image); });
        // Runs before the grab, so that an immediate answer can stop it.
        m_timer.start(kThumbnailTimeoutMs);
        m_grabber->grabAtHalfLength(url);
    }

private:
    void answer(const QImage& image)
    {
        // The grabber and the timer may both get here, and the object outlives its first answer
        // until deleteLater takes effect; only the first one counts.
        if (m_answered)
            return;
        m_answered = true;
        m_timer.stop();
        // Once the context is gone, what done refers to may be gone too, so it is not called; the
        // object still frees itself.
        if (m_context && m_done)
            m_done(image);
        // The grabber may be the one calling: it goes with this, later.
        deleteLater();
    }

    QPointer<QObject> m_context;
    std::function<void(const QImage&)> m_done;
    std::unique_ptr<ThumbnailBackend> m_grabber;
    QTimer m_timer;
    bool m_answered = false;
};

} // namespace

// Each call makes its own MovieStill, which nobody else holds and which deletes itself after
// answering. done gets a null picture for an empty address, a missing module, a failed grab or the
// time limit. The context must not be null, as done would then not be called.
void movieStillAtHalfLength(const QUrl& url, QObject* context, std::function<void(const QImage&)> done)
{
    (new MovieStill(context, std::move(done)))->start(url);
}

} // namespace platform
