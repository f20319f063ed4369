#pragma once
// Pictures: pixels with a scale (pixels a point) and an orientation, like the
// platform's image type. Values are cheap to copy (the pixels are shared).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform {

enum class ImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

enum class InterpolationQuality { None, Low, Medium, High, Default };

enum class ResizingMode { Tile, Stretch };

class Image {
public:
    Image() = default;
    explicit Image(const QImage& pixels, qreal scale = 1.0, ImageOrientation orientation = ImageOrientation::Up);

    // A picture of the application bundle by name ("foo", "foo.png",
    // "foo@2x.png"); a "@2x" file gives scale 2. Null when there is none.
    static Image named(const QString& name);
    // While one is alive on a thread, a name `named` answered there within
    // the last two seconds answers the same again without looking at the
    // disk: a list building its rows asks for the same few pictures for
    // every row it builds.
    class NamedAnswersHeld {
    public:
        NamedAnswersHeld();
        ~NamedAnswersHeld();
        NamedAnswersHeld(const NamedAnswersHeld&) = delete;
        NamedAnswersHeld& operator=(const NamedAnswersHeld&) = delete;
    };
    // Folders searched by `named` besides the bundle's, first added first.
    static void addSearchPath(const QString& folder);
    // The pixel scale of the screen: `named` takes the "@2x" file first at 2
    // and the plain one first at 1, falling back to the other (default 2).
    static void setPreferredScale(qreal scale);
    static qreal preferredScale();
    // Starts decoding bundle pictures in the background; `named` then takes
    // them from there (waiting for one still being decoded). Pictures it
    // had to decode are kept decoded in the caches folder once the first
    // frame is up; the next start reads those pixels instead.
    static void prefetchNamed(const QStringList& names);
    // Forgets the decoded bundle pictures, as a new start would.
    static void dropNamedCache();
    // On: a bundle PNG asked for before the first frame is up is sized from
    // its file and decoded when its pixels are first used, or on a worker
    // once that frame is up (the door splash covers the first screens).
    static void setDecodeAfterFirstFrame(bool on);
    static Image fromFile(const QString& path);
    // PNG, JPEG, GIF (all frames, as an animated picture) and the rest Qt
    // reads; null for anything else.
    static Image fromData(const QByteArray& data, qreal scale = 1.0);
    // A 1 x 1 picture of the colour (alpha kept).
    static Image fromColor(const QColor& color);
    // Frames shown one after another over `duration` seconds.
    static Image animated(const QList<Image>& frames, double duration);

    bool isNull() const;
    // Size in points, as shown (left and right orientations swap it).
    QSizeF size() const;
    qreal width() const { return size().width(); }
    qreal height() const { return size().height(); }
    qreal scale() const { return m_scale; }
    ImageOrientation orientation() const { return m_orientation; }
    // The stored bitmap, not turned by the orientation.
    const QImage& pixels() const
    {
        resolve();
        return m_pixels;
    }
    // The bitmap turned upright.
    QImage uprightPixels() const;
    // The picture resampled to `placed` (device pixels) inside a box of
    // `box` pixels, cut to the box's rounded corners with smooth edges; kept
    // with the pixels, so every view showing the picture at that size shares
    // one copy.
    QImage roundedForDrawing(const QSize& box, const QRect& placed, qreal radiusX, qreal radiusY) const;
    Image withScale(qreal scale) const;
    Image withOrientation(ImageOrientation orientation) const;

    // Animation frames (empty for a still picture) and their total time. A
    // picture still being decoded is a PNG, a still one: it is not waited for.
    const QList<Image>& frames() const { return m_frames; }
    double duration() const
    {
        resolve();
        return m_duration;
    }
    // Per-frame delays in seconds as read from a GIF.
    const QList<double>& frameDelays() const
    {
        resolve();
        return m_delays;
    }

    // Stretchable pictures: the caps keep their size, the middle stretches
    // (or tiles).
    Image resizableImage(const EdgeInsets& capInsets, ResizingMode mode = ResizingMode::Stretch) const;
    // The older form: a one-point middle at (leftCap, topCap).
    Image stretchableImage(int leftCapWidth, int topCapHeight) const;
    EdgeInsets capInsets() const { return m_capInsets; }
    bool isResizable() const { return m_resizable; }
    // Every pixel fully opaque (looked at once per picture); false for a
    // null or animated picture.
    bool isOpaque() const;

    // Draws the picture upright into `rect` (points), honouring cap insets.
    void draw(QPainter& painter, const QRectF& rect, qreal opacity = 1.0) const;
    void drawAt(QPainter& painter, const QPointF& point) const { draw(painter, QRectF(point, size())); }

    // Encoders.
    QByteArray jpegData(qreal quality) const;
    QByteArray pngData() const;

    // Operations; each returns a new picture.
    Image resized(const QSizeF& pixelSize, InterpolationQuality quality = InterpolationQuality::Default) const;
    Image rotatedByDegrees(qreal degrees) const;
    Image cropped(const QRectF& pixelRect) const;
    Image upright() const;

    // Tinted copy (alpha of the picture kept) for template-style icons.
    Image tinted(const QColor& color) const;

    bool operator==(const Image& other) const;
    // The same picture, told without decoding one still being decoded (such
    // a picture is the same only as copies of itself that are not decoded yet).
    bool isSameAs(const Image& other) const;

private:
    static Image namedFromDisk(const QString& name);
    struct DrawCache;
    struct Pending;
    // A picture still being decoded in the background takes its pixels when
    // first used; its size is known from the file's header before that.
    void resolve() const { if (m_pending) resolvePending(); }
    void resolvePending() const;
    void drawPiece(QPainter& painter, const QRectF& target, const QImage& source, const QRectF& sourceRect) const;
    QImage drawnPixels() const;
    QImage scaledForDrawing(const QImage& upright, const QSize& size) const;

    mutable QImage m_pixels;
    mutable qreal m_scale = 1.0;
    ImageOrientation m_orientation = ImageOrientation::Up;
    mutable QList<Image> m_frames;
    mutable QList<double> m_delays;
    mutable double m_duration = 0;
    mutable std::shared_ptr<Pending> m_pending;
    EdgeInsets m_capInsets;
    bool m_resizable = false;
    ResizingMode m_resizingMode = ResizingMode::Stretch;
    // Shared by every copy of a picture made from the same pixels: the
    // upright bitmap and one copy resampled to the size last drawn.
    mutable std::shared_ptr<DrawCache> m_drawCache;
};

// A pattern colour from a picture.
Color colorWithPatternImage(const Image& image);

} // namespace platform
