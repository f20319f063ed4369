/*
 * Turns picture bytes into shared frame items and plays them on a display link. File names and
 * paths end up in setData, which decodes on a worker and hands the result back to the main thread;
 * ready frames come in through setFrameItems. Both routes meet in applyItems, which swaps the
 * source and decides whether play goes on. A wish to play is held in one of three flags: running
 * now, waiting for a window, or waiting for a decode. Code that changes the source or stops must
 * read those flags before it clears them.
 */
#include "widgets/BNGifView.h"

#include <QFile>
#include <utility>

#include "core/shell/ImageCategory.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ImageFrames.h"

using platform::DisplayLink;
using platform::Image;

BNGifView::BNGifView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    m_contentView = new platform::ImageView(bounds());
    m_contentView->setContentMode(platform::ContentMode::ScaleAspectFit);
    m_contentView->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    addSubview(m_contentView);
    setUserInteractionEnabled(false);
}

BNGifView::~BNGifView() = default;

// The four factories return a view without a parent, so the caller has to give it one or delete
// it.
BNGifView* BNGifView::initWithFileName(const QString& name)
{
    auto* view = new BNGifView;
    view->setFileName(name);
    return view;
}

BNGifView* BNGifView::initWithFilePath(const QString& path)
{
    auto* view = new BNGifView;
    view->setFilePath(path);
    return view;
}

BNGifView* BNGifView::initWithData(const QByteArray& data)
{
    auto* view = new BNGifView;
    view->setData(data);
    return view;
}

BNGifView* BNGifView::initWithFrameItems(const BNFrameItemsRef& items)
{
    auto* view = new BNGifView;
    view->setFrameItems(items);
    return view;
}

BNFrameItemsRef BNGifView::decode(const QByteArray& data, const QSize& fitPixels)
{
    const platform::DecodedFrames decoded = platform::decodeFrames(data, {fitPixels, kMaxFrames, kMaxPixels, kMaxDecodedPixels});
    if (decoded.frames.isEmpty())
        return nullptr;
    auto items = std::make_shared<BNFrameItems>();
    for (const QImage& frame : decoded.frames)
        items->frameImages << Image(frame);
    // Delays of 0.1 and 0.2 give starts 0, 0.1 and 0.3: frame i is due at entry i, and the extra
    // last entry is the end of the pass.
    if (decoded.frames.size() > 1) {
        items->mediaType = BNFrameItems::Animated;
        // The reader already gives a zero or missing delay as 0.1 s.
        float sum = 0;
        items->frameStartTimes << 0.0f;
        for (int i = 0; i < decoded.frames.size(); ++i) {
            sum += float(i < decoded.delays.size() && decoded.delays[i] > 0 ? decoded.delays[i] : 0.1);
            items->frameStartTimes << sum;
        }
    } else {
        items->mediaType = BNFrameItems::Still;
        items->frameStartTimes << 0.0f << FLT_MAX;
    }
    return items;
}

void BNGifView::setFileName(const QString& name)
{
    const QString path = name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)
                             ? platform::Bundle::pathForResource(name)
                             : platform::Bundle::pathForResource(name, QStringLiteral("gif"));
    setFilePath(path);
}

void BNGifView::setFilePath(const QString& path)
{
    QFile file(path);
    // A file that can't be opened becomes empty data, which clears the view instead of keeping the
    // old picture.
    setData(!path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void BNGifView::setData(const QByteArray& data, std::function<void(bool)> decoded)
{
    // The earlier source goes at once; whether to play carries over to the new one.
    const bool play = m_isAnimating || m_canRestart || m_startWhenDecoded;
    const quint64 ticket = ++m_decodeTicket;
    applyItems(nullptr);
    m_decoding = false;
    m_startWhenDecoded = false;
    // With no bytes there is nothing to wait for, so the callback runs before this call returns.
    if (data.isEmpty()) {
        if (decoded)
            decoded(false);
        return;
    }
    m_decoding = true;
    m_startWhenDecoded = play;
    // The size is taken here, on the calling thread, because the worker must not touch the view.
    const qreal scale = BrindleAdd::screenScale();
    const QSize fit(qRound(width() * scale), qRound(height() * scale));
    // A holder shared by both closures: the worker fills it, and the main-thread step reads it
    // afterwards.
    auto items = std::make_shared<BNFrameItemsRef>();
    QPointer<BNGifView> self(this);
    platform::asyncGlobalThenMain([items, data, fit] { *items = decode(data, fit); },
                                  [self, ticket, items, decoded] {
                                      // The view may be gone, or a newer source may have raised
                                      // the ticket; either way the frames and the callback are
                                      // dropped.
                                      if (!self || ticket != self->m_decodeTicket)
                                          return;
                                      self->m_decoding = false;
                                      self->applyItems(*items);
                                      if (std::exchange(self->m_startWhenDecoded, false) && *items)
                                          self->start();
                                      if (decoded)
                                          decoded(bool(*items));
                                  });
}

void BNGifView::setFrameItems(const BNFrameItemsRef& items)
{
    // A decode still running is no longer wanted.
    ++m_decodeTicket;
    // A start that was waiting for the abandoned decode becomes a waiting restart, which
    // applyItems picks up for the new frames.
    if (std::exchange(m_decoding, false) && std::exchange(m_startWhenDecoded, false))
        m_canRestart = true;
    applyItems(items && !items->frameImages.isEmpty() && !items->frameStartTimes.isEmpty() ? items : nullptr);
}

void BNGifView::applyItems(const BNFrameItemsRef& items)
{
    // Both flags are saved first, since the lines below reset the state they describe.
    const bool playing = m_isAnimating;
    const bool waiting = m_canRestart;
    dropLink();
    m_isAnimating = false;
    m_items = items;
    m_nextIndex = 0;
    if (!m_items) {
        // Nothing to show: no frames, no picture of the old source.
        m_canRestart = false;
        m_shownIndex = -1;
        m_contentView->setImage(Image());
        return;
    }
    // Only a still is shown here; an animation gets its first picture from start().
    if (isStill())
        showFrame(0);
    if (playing || waiting) {
        m_canRestart = false;
        start();
    }
}

float BNGifView::duration() const
{
    return m_items && !m_items->frameStartTimes.isEmpty() ? m_items->frameStartTimes.last() : 0.0f;
}

void BNGifView::setRunLoopMode(platform::RunLoopMode mode)
{
    m_runLoopMode = mode;
    if (m_link)
        m_link->setMode(mode);
}

QList<Image> BNGifView::frameImages() const
{
    return m_items ? m_items->frameImages : QList<Image>();
}

QList<float> BNGifView::frameStartTimes() const
{
    return m_items ? m_items->frameStartTimes : QList<float>();
}

bool BNGifView::isPreparedToPlay() const
{
    return m_items && !m_items->frameImages.isEmpty() && !m_items->frameStartTimes.isEmpty();
}

// Resumes a paused link where it stood, but restarts from the first frame when the link is already
// running. While bytes are being decoded it only notes the wish; with no frames and no decode it
// does nothing.
void BNGifView::start()
{
    if (!isPreparedToPlay()) {
        if (m_decoding)
            m_startWhenDecoded = true;
        return;
    }
    if (isStill()) {
        showFrame(0);
        return;
    }
    if (m_link && m_link->isPaused() && isInWindow()) {
        m_link->setPaused(false);
        m_isAnimating = true;
        return;
    }
    if (!isInWindow()) {
        // Show the first frame now; the frames run once a window holds us.
        dropLink();
        m_isAnimating = false;
        showFrame(0);
        // Frame 0 is already on screen, so the next one due is 1.
        m_nextIndex = 1;
        m_canRestart = true;
        return;
    }
    beginPlaying();
}

void BNGifView::beginPlaying()
{
    m_canRestart = false;
    m_playTime = 0;
    // A count of -1 is copied too, but frameStep never counts it down.
    m_passesLeft = m_repeatCount;
    showFrame(0);
    m_nextIndex = 1;
    // An earlier link must go first, or two links would both advance the play time.
    dropLink();
    m_link = new DisplayLink(this, [this](double) { frameStep(); }, m_runLoopMode);
    m_link->start();
    m_isAnimating = true;
}

// Shows at most one frame per tick. With starts 0, 0.1 and 0.3, frame 1 appears at 0.1; at 0.3 the
// index 2 equals the frame count, so the pass ends and frame 0 returns with the time back at zero.
void BNGifView::frameStep()
{
    if (!m_link || !m_items)
        return;
    m_playTime += double(m_link->frameInterval()) / DisplayLink::kFramesPerSecond;
    const QList<float>& starts = m_items->frameStartTimes;
    int i = m_nextIndex;
    const float due = i < starts.size() ? starts[i] : starts.last();
    if (m_playTime < double(due))
        return;
    if (i >= frameCount()) {
        if (m_repeatCount != -1) {
            // With a count of 2, the first pass end leaves 1 and play goes on; the second leaves 0
            // and stops.
            --m_passesLeft;
            if (m_passesLeft <= 0) {
                stop();
                // stop() has dropped the link and may have cleared the picture, so no frame may be
                // shown after it.
                return;
            }
        }
        i = 0;
        m_playTime = 0;
    }
    showFrame(i);
    m_nextIndex = i + 1;
}

void BNGifView::showFrame(int index)
{
    if (!m_items || index < 0 || index >= m_items->frameImages.size())
        return;
    m_shownIndex = index;
    m_contentView->setImage(m_items->frameImages[index]);
}

void BNGifView::dropLink()
{
    if (m_link) {
        m_link->stop();
        // Deleted later because this can run inside the link's own callback, when frameStep ends
        // the last pass through stop().
        m_link->deleteLater();
    }
    m_link = nullptr;
}

void BNGifView::stop()
{
    m_canRestart = false;
    m_startWhenDecoded = false;
    if (!isStill()) {
        dropLink();
        m_isAnimating = false;
    }
    // Applies to stills as well, although they have no link to drop.
    if (m_clearWhenStop) {
        m_shownIndex = -1;
        m_contentView->setImage(Image());
    }
}

void BNGifView::pause()
{
    if (isStill() || !m_link)
        return;
    // The link, play time and next index all stay, which is what lets start() carry on from here.
    m_link->setPaused(true);
    m_isAnimating = false;
}

void BNGifView::didMoveToWindow()
{
    View::didMoveToWindow();
    if (!isInWindow()) {
        if (m_isAnimating) {
            stop();
            // Set after stop(), which clears it; back in a window, play begins again from the
            // first frame. A paused view is not animating, so it skips this and isn't restarted by
            // the move.
            m_canRestart = true;
        }
        return;
    }
    if (m_canRestart && isPreparedToPlay() && !isStill())
        beginPlaying();
}

QString BNGifView::description() const
{
    QString items = QStringLiteral("(null)");
    if (m_items) {
        QStringList starts;
        for (float t : m_items->frameStartTimes)
            starts << QString::number(double(t));
        items = QStringLiteral("{KEY_BN_MEDIA_TYPE = %1; KEY_FRAME_IMAGES = %2 images; KEY_FRAME_START_TIMES = (%3)}")
                    .arg(m_items->mediaType)
                    .arg(m_items->frameImages.size())
                    .arg(starts.join(QStringLiteral(", ")));
    }
    return QStringLiteral("repeat count = %1, frame count = %2, frame items = %3")
        .arg(m_repeatCount)
        .arg(frameCount())
        .arg(items);
}
