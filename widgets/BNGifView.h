#pragma once
// A view that plays an animated GIF, or shows a still picture, from a bundle
// file, a file path, raw bytes or frames decoded elsewhere (the emoji table).
//
// Playback follows the display link: each delivered frame adds the link's
// frame duration to the time played, so a view whose link stood still (a
// scroll in the default mode, a pause) resumes where it was instead of
// jumping ahead by the wall clock. Frames only run while the view is in a
// window: started outside one it shows its first frame and waits.
//
// Bytes (a file's or the service's) are decoded on a worker thread, each
// frame scaled down to the view's size in pixels, within a budget of frames
// and pixels: an animation past it shows its first frame as a still
// picture, so a small file that expands to gigabytes costs one frame.

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <cfloat>
#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

// A decoded picture, shared by every view that plays it: the frames, the
// start times (N + 1 running sums of the delays, summed in single precision;
// 0 and FLT_MAX for a still) and the media type.
struct BNFrameItems {
    enum MediaType : unsigned { Animated = 0, Still = 1 };
    QList<platform::Image> frameImages;
    QList<float> frameStartTimes;
    unsigned mediaType = Animated;
};
using BNFrameItemsRef = std::shared_ptr<const BNFrameItems>;

class BNGifView : public platform::View {
    Q_OBJECT
public:
    explicit BNGifView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~BNGifView() override;

    static BNGifView* initWithFileName(const QString& name);
    static BNGifView* initWithFilePath(const QString& path);
    static BNGifView* initWithData(const QByteArray& data);
    static BNGifView* initWithFrameItems(const BNFrameItemsRef& items);

    // Sources. A source that holds no picture leaves the view without frames
    // (not prepared). On a playing view a new source restarts it from its
    // first frame; a stopped view stays stopped.
    // Bytes and files are decoded off the main thread: until their frames
    // are in, the view holds none (nothing of the earlier source shows), and
    // a start asked for meanwhile plays them when they come. `decoded`, when
    // given, hears whether the bytes held a picture, once, while the view
    // lives and these bytes are still its latest source.
    // A bundle picture: "name" or "name.gif".
    void setFileName(const QString& name);
    void setFilePath(const QString& path);
    void setData(const QByteArray& data, std::function<void(bool decoded)> decoded = {});
    // Bytes still being decoded.
    bool isDecoding() const { return m_decoding; }
    // Frames decoded elsewhere, taken as they are.
    void setFrameItems(const BNFrameItemsRef& items);
    // The view's frames as one shared value (null when not prepared).
    BNFrameItemsRef frameItems() const { return m_items; }

    // The budget of one decode: an animation of more frames, of more pixels
    // in all once scaled (what it keeps), or of more pixels in all at full
    // size (the work of decoding it), is read as its first frame only.
    static constexpr int kMaxFrames = 400;
    static constexpr qint64 kMaxPixels = 32ll * 1024 * 1024;
    static constexpr qint64 kMaxDecodedPixels = 8 * kMaxPixels;

    // Decodes GIF (or any picture) bytes into frame items within the budget,
    // each frame scaled down to fit `fitPixels` when that is set; null when
    // the bytes hold no picture. A missing or zero delay counts as 0.1 s.
    // Safe on any thread.
    static BNFrameItemsRef decode(const QByteArray& data, const QSize& fitPixels = QSize());

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Passes to play; -1 without end.
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count) { m_repeatCount = count; }
    // One pass in seconds (the last start time; FLT_MAX for a still).
    float duration() const;
    platform::Image image() const { return m_contentView->image(); }
    void setImage(const platform::Image& image) { m_contentView->setImage(image); }
    platform::RunLoopMode runLoopMode() const { return m_runLoopMode; }
    void setRunLoopMode(platform::RunLoopMode mode);
    bool clearWhenStop() const { return m_clearWhenStop; }
    void setClearWhenStop(bool clear) { m_clearWhenStop = clear; }
    bool isAnimating() const { return m_isAnimating; }
    platform::ImageView* contentView() const { return m_contentView; }
    QList<platform::Image> frameImages() const;
    QList<float> frameStartTimes() const;

    void start();
    void stop();
    void pause();
    bool isPreparedToPlay() const;
    // The index of the frame on screen (-1 for none), for hosts and tests.
    int shownFrameIndex() const { return m_shownIndex; }

    QString description() const;

protected:
    void didMoveToWindow() override;

private:
    void applyItems(const BNFrameItemsRef& items);
    void frameStep();
    void showFrame(int index);
    void beginPlaying();
    void dropLink();
    int frameCount() const { return m_items ? int(m_items->frameImages.size()) : 0; }
    bool isStill() const { return m_items && m_items->mediaType == BNFrameItems::Still; }

    platform::ImageView* m_contentView = nullptr;
    BNFrameItemsRef m_items;
    QString m_name;
    int m_repeatCount = -1;
    platform::RunLoopMode m_runLoopMode = platform::RunLoopMode::Default;
    // The latest decode asked for; a result of an earlier one is dropped.
    quint64 m_decodeTicket = 0;
    bool m_decoding = false;
    // A start asked for (or a play cut short by the new source) while decoding.
    bool m_startWhenDecoded = false;
    bool m_clearWhenStop = true;
    bool m_isAnimating = false;
    QPointer<platform::DisplayLink> m_link;
    double m_playTime = 0;
    int m_nextIndex = 0;
    int m_passesLeft = -1;
    int m_shownIndex = -1;
    // Set when the view should play but is out of a window.
    bool m_canRestart = false;
};
