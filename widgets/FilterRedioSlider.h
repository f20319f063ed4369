#pragma once
#include "widgets/SteppedSlider.h"

// A slider with one thumb over a list of steps (the store list's distance
// filter). The thumb follows the finger and snaps to the nearest step when
// the finger lifts; filterRadio() is that step's text.
class FilterRedioSlider : public SteppedSlider {
    Q_OBJECT
public:
    explicit FilterRedioSlider(const QRectF& frame, QWidget* parent = nullptr);

    QString filterRadio() const { return m_filterRadio; }
    // Keeps the text only; the next list or animated setter places the thumb.
    void setFilterRadio(const QString& text);
    // Keeps the text and moves the thumb to its step.
    void setFilterRadio(const QString& text, bool animated);
    QStringList arrayRadio() const { return steps(); }
    // Keeps the steps and puts the thumb back on the text it holds.
    void setArrayRadio(const QStringList& steps);

    platform::ImageView* thumbView() const { return m_thumbView; }

protected:
    void fitFill() override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    void snap();

    QString m_filterRadio;
    platform::ImageView* m_thumbView = nullptr;
};
