/*
 * Moves pictures through a graph of producers and consumers by direct calls: deliver calls
 * receiveFrame on each target, and a filter renders there and delivers its own result, so a frame
 * has run down the chain by the time the first deliver returns. Every link is stored twice, in the
 * producer's m_targets and the consumer's m_inputs, as plain pointers. addTarget and removeTarget
 * update both sides, and both destructors unlink, so either end may go first.
 */
#include "platform/imaging/FilterPipeline.h"

#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace platform::imaging {

ImageConsumer::~ImageConsumer()
{
    // Producers must not call a consumer that is gone.
    const auto inputs = m_inputs;
    // removeTarget erases from m_inputs, so the loop needs the copy.
    for (const auto& [index, producer] : inputs)
        producer->removeTarget(this);
}

// The lowest free input: with three inputs and 0 and 2 taken, the answer is 1. It is -1 when all
// are taken.
int ImageConsumer::nextFreeInput() const
{
    for (int i = 0; i < inputCount(); ++i)
        if (!m_inputs.count(i))
            return i;
    return -1;
}

ImageProducer::~ImageProducer() { removeAllTargets(); }

int ImageProducer::addTarget(ImageConsumer* target)
{
    if (!target)
        return -1;
    const int index = target->nextFreeInput();
    if (index < 0)
        return -1;
    addTarget(target, index);
    return index;
}

void ImageProducer::addTarget(ImageConsumer* target, int inputIndex)
{
    if (!target || inputIndex < 0)
        return;
    auto old = target->m_inputs.find(inputIndex);
    // An input has one producer at a time, so the former one lets go before the new link is
    // stored.
    if (old != target->m_inputs.end() && old->second != this)
        old->second->removeTarget(target);
    for (const Target& t : m_targets)
        if (t.consumer == target && t.input == inputIndex)
            return;
    m_targets.append({target, inputIndex});
    target->m_inputs[inputIndex] = this;
    // Comes last, because a PictureSource sends its picture from here and both sides must already
    // be linked.
    targetAdded(target, inputIndex);
}

void ImageProducer::removeTarget(ImageConsumer* target)
{
    // Runs backwards, since removeAt shifts the entries behind it. A consumer linked to several
    // inputs loses all of them.
    for (qsizetype i = m_targets.size() - 1; i >= 0; --i) {
        if (m_targets[i].consumer != target)
            continue;
        auto it = target->m_inputs.find(m_targets[i].input);
        if (it != target->m_inputs.end() && it->second == this)
            target->m_inputs.erase(it);
        m_targets.removeAt(i);
    }
}

void ImageProducer::removeAllTargets()
{
    while (!m_targets.isEmpty())
        removeTarget(m_targets.first().consumer);
}

QList<ImageConsumer*> ImageProducer::targets() const
{
    QList<ImageConsumer*> out;
    for (const Target& t : m_targets)
        out << t.consumer;
    return out;
}

void ImageProducer::deliver(const QImage& frame)
{
    // A target may detach others while it renders; walk a copy.
    const auto targets = m_targets;
    // A target removed during the walk may already be destroyed. Only its address is compared
    // here, and it is called only if the live list still holds it.
    for (const Target& t : targets) {
        bool stillThere = false;
        for (const Target& now : m_targets)
            stillThere = stillThere || (now.consumer == t.consumer && now.input == t.input);
        if (stillThere)
            t.consumer->receiveFrame(frame, t.input);
    }
}

PictureSource::PictureSource(const QImage& picture) : m_picture(picture) {}

// An unreadable file still gives a source, but one with a null picture that delivers nothing. The
// auto transform applies the orientation stored in the file.
std::unique_ptr<PictureSource> PictureSource::fromFile(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return std::make_unique<PictureSource>(reader.read());
}

void PictureSource::processImage()
{
    if (!m_picture.isNull())
        deliver(m_picture);
}

// A target added later gets the picture at once, without another processImage.
void PictureSource::targetAdded(ImageConsumer* target, int inputIndex)
{
    if (!m_picture.isNull())
        target->receiveFrame(m_picture, inputIndex);
}

PictureFilter::PictureFilter(int lookupCount, Render render)
    : m_lookupCount(std::max(0, lookupCount)), m_render(std::move(render)), m_lookups(m_lookupCount)
{
}

PictureFilter::~PictureFilter() = default;

// Input 0 is the picture, inputs 1 to m_lookupCount are lookups. A lookup is only stored and
// starts no rendering, and a picture that comes before all lookups are there is dropped, so it
// must be sent again afterwards.
void PictureFilter::receiveFrame(const QImage& frame, int inputIndex)
{
    if (inputIndex > 0 && inputIndex <= m_lookupCount) {
        m_lookups[inputIndex - 1] = frame;
        return;
    }
    if (inputIndex != 0 || frame.isNull())
        return;
    for (const QImage& lookup : m_lookups)
        if (lookup.isNull())
            return;
    m_lastOutput = process(frame, m_lookups);
    if (!m_lastOutput.isNull())
        deliver(m_lastOutput);
}

// Can be called without any links, with the lookups passed in; the stored ones are not used.
QImage PictureFilter::process(const QImage& picture, const QList<QImage>& lookups) const
{
    if (picture.isNull() || lookups.size() < m_lookupCount || !m_render)
        return QImage();
    return m_render(picture, lookups);
}

PictureView::PictureView(QWidget* parent) : platform::View(parent) {}

void PictureView::receiveFrame(const QImage& frame, int inputIndex)
{
    if (inputIndex != 0)
        return;
    m_frame = frame;
    ++m_frames;
    setNeedsDisplay();
}

void PictureView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_frame.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame is stretched to fill the view, whatever its proportions.
    painter.drawImage(bounds(), m_frame);
    painter.restore();
}

QImage RotationFilter::rotate(const QImage& frame, int mode)
{
    if (mode != 1 || frame.isNull())
        return frame;
    const QImage turned = frame.transformed(QTransform().rotate(90), Qt::FastTransformation);
    // Three quarters of the long side, never less than the short one.
    const int longSide = std::max(turned.width(), turned.height());
    // A 1920 x 1080 frame turns into 1080 x 1920; three quarters of 1920 is 1440, so the middle
    // 1080 x 1440 is cut out from y = 240. For 1000 x 900 the 750 would be less than the short
    // side, so 900 is kept.
    const int keep = std::max(std::min(turned.width(), turned.height()), longSide * 3 / 4);
    if (turned.height() >= turned.width())
        return turned.copy(0, (turned.height() - keep) / 2, turned.width(), keep);
    return turned.copy((turned.width() - keep) / 2, 0, keep, turned.height());
}

void RotationFilter::receiveFrame(const QImage& frame, int inputIndex)
{
    if (inputIndex != 0 || frame.isNull())
        return;
    deliver(rotate(frame, m_mode));
}

void FrameSink::receiveFrame(const QImage& frame, int inputIndex)
{
    if (inputIndex == 0 && m_onFrame)
        m_onFrame(frame);
}

} // namespace platform::imaging
