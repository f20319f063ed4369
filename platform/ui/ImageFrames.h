#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

// The picture reader under Image::fromData, for callers that bound what a
// picture from outside may cost: a few kilobytes of GIF can describe
// thousands of full-size frames.
namespace platform {

struct DecodeLimits {
    // Each frame is scaled down (aspect kept) to fit; empty: full size.
    QSize fitPixels;
    // An animation of more frames, of more pixels in all once scaled, or of
    // more pixels in all to decode at full size (the reader paints each frame
    // on the whole canvas before scaling), is read as its first frame only.
    // 0 leaves a limit off.
    int maxFrames = 0;
    qint64 maxPixels = 0;
    qint64 maxDecodedPixels = 0;
};

// The frames of picture bytes (premultiplied): for an animated GIF every
// frame with its delay in seconds (a zero or missing delay reads as 0.1 s),
// for any other picture one frame and no delays; none when the bytes hold
// no picture. Safe on any thread.
struct DecodedFrames {
    QList<QImage> frames;
    QList<double> delays;
};
DecodedFrames decodeFrames(const QByteArray& data, const DecodeLimits& limits = {});

} // namespace platform
