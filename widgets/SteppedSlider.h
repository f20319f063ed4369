#pragma once
#include <QPointer>
#include <QStringList>

#include "platform/ui/ImageView.h"

// What the one- and two-thumb stepped sliders share: a track from x 20 to
// x width - 20 at y 18, steps spread evenly along it and labelled under the
// thumbs, thumbs 40 x 40 that rest with their centre on a step, and the fill
// along the track. The value is a step's text, never a number; the slider
// reports nothing itself, its owner reads the value when it needs it.
class SteppedSlider : public platform::View {
    Q_OBJECT
public:
    static constexpr qreal kInset = 20;       // track ends, and half a thumb
    static constexpr qreal kThumbSide = 40;
    static constexpr qreal kTrackY = 18;
    static constexpr qreal kTrackHeight = 3;
    static constexpr qreal kLabelGap = 6;     // between the thumbs and the labels

    explicit SteppedSlider(const QRectF& frame, QWidget* parent = nullptr);

    // The track and the fill (a child of the track).
    platform::ImageView* backgroundView() const { return m_backgroundView; }
    platform::ImageView* viewSlider() const { return m_viewSlider; }
    // The step width truncated to whole points.
    int interval() const { return m_interval; }

    // Along the track, in the slider's coordinates: length, step width, the
    // x of step i (centre of a thumb resting there).
    qreal trackLength() const;
    qreal stepWidth() const;
    qreal stepX(int index) const;
    // The step a thumb whose centre is at `centerX` snaps to (half-way goes
    // up), within 0 .. count - 1.
    int snapIndex(qreal centerX) const;
    // The index of a step text; the first step for a text that is none.
    int indexOfStep(const QString& text) const;
    QString stepText(int index) const;
    const QStringList& steps() const { return m_steps; }

    // Where the labels are drawn (left, top) and their font, for tests and
    // for measuring.
    QRectF labelRect(int index) const;

protected:
    // The steps changed: keeps them, sets the interval, asks for labels.
    void storeSteps(const QStringList& steps);
    platform::ImageView* makeThumb();
    // Puts a thumb's centre on a step, at once or over 0.2 s, then `fit`.
    void placeThumb(platform::ImageView* thumb, int index, bool animated);
    // Fits the fill to the thumbs (each slider knows which).
    virtual void fitFill() = 0;
    // Bottom of the thumb the labels stand under.
    virtual qreal labelsTop() const;

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QPointer<platform::ImageView> m_backgroundView;
    QPointer<platform::ImageView> m_viewSlider;
    QStringList m_steps;
    int m_interval = 0;
};
