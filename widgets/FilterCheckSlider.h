#pragma once
#include "widgets/SteppedSlider.h"

// Lower step index and the number of steps up to the upper one.
struct SliderRange {
    unsigned location = 0;
    unsigned length = 0;
    bool operator==(const SliderRange&) const = default;
};

// A slider with a lower and an upper thumb over a list of steps (the store
// list's price filter), kept at least a step width apart. Each thumb snaps
// to its nearest step when a finger lifts; minThumb() and maxThumb() are
// the texts of those steps.
class FilterCheckSlider : public SteppedSlider {
    Q_OBJECT
public:
    explicit FilterCheckSlider(const QRectF& frame, QWidget* parent = nullptr);

    QString minThumb() const { return m_minThumb; }
    QString maxThumb() const { return m_maxThumb; }
    // Keep the text only; the next list or animated setter places the thumb.
    void setMinThumb(const QString& text);
    void setMaxThumb(const QString& text);
    // Keep the text and move the thumb to its step.
    void setMinThumb(const QString& text, bool animated);
    void setMaxThumb(const QString& text, bool animated);
    QStringList arrayCheck() const { return steps(); }
    // Keeps the steps and puts both thumbs back on the texts they hold.
    void setArrayCheck(const QStringList& steps);
    SliderRange sliderRange() const { return m_sliderRange; }
    // A range of length 0 is ignored; else both thumbs go to its ends at once.
    void setSliderRange(const SliderRange& range);

    platform::ImageView* minThumbView() const { return m_minThumbView; }
    platform::ImageView* maxThumbView() const { return m_maxThumbView; }

protected:
    void fitFill() override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    void snap();

    QString m_minThumb;
    QString m_maxThumb;
    SliderRange m_sliderRange;
    platform::ImageView* m_minThumbView = nullptr;
    platform::ImageView* m_maxThumbView = nullptr;
};
