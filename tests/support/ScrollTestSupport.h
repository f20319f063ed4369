#pragma once
// A finger on a scroll view, moved a point at a time until the content
// offset reaches what the test wants (tests that include this link
// platform_interaction and platform_screens).
#include <functional>

#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/ScrollView.h"

namespace testing_support {

class ScrollFinger {
public:
    explicit ScrollFinger(platform::ScrollView* scroll) : m_scroll(scroll), m_touch(scroll) {}
    ~ScrollFinger()
    {
        if (m_down)
            lift();
    }

    // Puts the finger down at a point of the window.
    void press(const QPointF& at)
    {
        m_at = at;
        m_touch.press(0, at);
        m_down = true;
    }
    // Moves the finger `step` points down (negative: up) at a time until
    // `reached(contentOffset.y)` holds; false when it never does.
    bool moveUntil(qreal step, const std::function<bool(qreal y)>& reached, int maxSteps = 3000)
    {
        for (int i = 0; i < maxSteps; ++i) {
            if (reached(m_scroll->contentOffset().y()))
                return true;
            m_at.ry() += step;
            m_touch.move(0, m_at);
        }
        return reached(m_scroll->contentOffset().y());
    }
    // Pulls the content down until its offset is at or below `y`.
    bool pullTo(qreal y) { return moveUntil(1, [y](qreal o) { return o <= y; }); }
    // Pushes the content up until its offset is at or beyond `y`.
    bool pushTo(qreal y) { return moveUntil(-1, [y](qreal o) { return o >= y; }); }
    void lift()
    {
        m_touch.release(0);
        m_down = false;
    }
    QPointF position() const { return m_at; }

private:
    platform::ScrollView* m_scroll;
    platform::TouchSynthesizer m_touch;
    QPointF m_at;
    bool m_down = false;
};

} // namespace testing_support
