#pragma once
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/View.h"

namespace platform::imaging {

class ImageProducer;

// Something that takes pictures on numbered inputs (0 is the picture itself,
// later inputs are lookup pictures).
class ImageConsumer {
public:
    virtual ~ImageConsumer();
    // Called by a producer on the thread that drives the chain.
    virtual void receiveFrame(const QImage& frame, int inputIndex) = 0;
    // How many inputs the consumer reads (at least 1).
    virtual int inputCount() const { return 1; }
    // The next input that no producer feeds yet; -1 when all are taken.
    int nextFreeInput() const;

private:
    friend class ImageProducer;
    std::map<int, ImageProducer*> m_inputs;
};

// Something that hands pictures to its targets, in the order they were added.
class ImageProducer {
public:
    virtual ~ImageProducer();
    // Attaches a target on its next free input; returns the input used, or -1.
    int addTarget(ImageConsumer* target);
    // Attaches a target on a given input (replacing that input's producer).
    void addTarget(ImageConsumer* target, int inputIndex);
    void removeTarget(ImageConsumer* target);
    void removeAllTargets();
    QList<ImageConsumer*> targets() const;

protected:
    void deliver(const QImage& frame);
    // Called after a target was attached on the given input.
    virtual void targetAdded(ImageConsumer* target, int inputIndex) {}

private:
    friend class ImageConsumer;
    struct Target {
        ImageConsumer* consumer;
        int input;
    };
    QList<Target> m_targets;
};

// A still picture as a source: hands its picture to a target as soon as the
// target is attached, and to every target again on processImage().
class PictureSource : public ImageProducer {
public:
    explicit PictureSource(const QImage& picture);
    // Loads a picture file; an unreadable file gives an empty source.
    static std::unique_ptr<PictureSource> fromFile(const QString& path);
    void processImage();
    const QImage& picture() const { return m_picture; }
    bool isEmpty() const { return m_picture.isNull(); }

protected:
    void targetAdded(ImageConsumer* target, int inputIndex) override;

private:
    QImage m_picture;
};

// One filter of the set: a picture plus its lookup pictures make one output.
// It renders when its picture input (0) receives a frame and every lookup
// input holds a picture; lookup inputs only store what they get.
class PictureFilter : public ImageProducer, public ImageConsumer {
public:
    using Render = std::function<QImage(const QImage& picture, const QList<QImage>& lookups)>;
    PictureFilter(int lookupCount, Render render);
    ~PictureFilter() override;

    void receiveFrame(const QImage& frame, int inputIndex) override;
    int inputCount() const override { return 1 + m_lookupCount; }
    int lookupCount() const { return m_lookupCount; }

    // The last frame this filter produced (read-back); null before the first.
    QImage imageFromCurrentFrame() const { return m_lastOutput; }
    // Filters one picture directly with lookups given in input order.
    QImage process(const QImage& picture, const QList<QImage>& lookups) const;

private:
    int m_lookupCount;
    Render m_render;
    QList<QImage> m_lookups;
    QImage m_lastOutput;
};

// A view that shows the latest frame it received, scaled to fill itself.
// It is a view of the view layer, so it stacks and clips with its siblings.
class PictureView : public platform::View, public ImageConsumer {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void receiveFrame(const QImage& frame, int inputIndex) override;
    QImage currentFrame() const { return m_frame; }
    int framesShown() const { return m_frames; }
    // Pixels per point of the backing picture (the layer's contents scale).
    void setContentsScale(qreal scale) { m_contentsScale = scale; }
    qreal contentsScale() const { return m_contentsScale; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QImage m_frame;
    int m_frames = 0;
    qreal m_contentsScale = 1.0;
};

// Turns camera frames upright between the camera and a filter. Mode 1 is a
// quarter turn clockwise keeping three quarters of the frame's long side
// (centred), so that a 4:3 camera frame becomes a square; mode 0 passes
// frames unchanged.
class RotationFilter : public ImageProducer, public ImageConsumer {
public:
    explicit RotationFilter(int mode = 1) : m_mode(mode) {}
    void receiveFrame(const QImage& frame, int inputIndex) override;
    int mode() const { return m_mode; }
    static QImage rotate(const QImage& frame, int mode);

private:
    int m_mode;
};

// Hands frames on to a callback (tests, movie writers).
class FrameSink : public ImageConsumer {
public:
    explicit FrameSink(std::function<void(const QImage&)> onFrame) : m_onFrame(std::move(onFrame)) {}
    void receiveFrame(const QImage& frame, int inputIndex) override;

private:
    std::function<void(const QImage&)> m_onFrame;
};

} // namespace platform::imaging
