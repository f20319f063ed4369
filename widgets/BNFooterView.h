#pragma once
// The load-more footer below a paged list's last row. When the member
// scrolls past the end it asks its delegate (the list) for the next page and
// lets a little dog run to and fro until the page has arrived.

#include <QPointer>

#include "platform/media/WeakDelegate.h"
#include "platform/ui/View.h"
#include "widgets/BNAnimationView.h"

namespace platform {
class ScrollView;
}

class BNFooterViewDelegate {
public:
    virtual ~BNFooterViewDelegate();
    virtual void BNFooterViewDidTriggerNextPageLoading() = 0;
};

class BNFooterView : public platform::View {
    Q_OBJECT
public:
    enum Direction : qint32 { Left = 1, Right = 2 };
    // Seconds for one run across the screen.
    static constexpr double kRunDuration = 4.0;
    static inline const QString kAnimLeft = QStringLiteral("KEY_ANIM_LEFT");
    static inline const QString kAnimRight = QStringLiteral("KEY_ANIM_RIGHT");

    explicit BNFooterView(const QRectF& frame, QWidget* parent = nullptr);
    ~BNFooterView() override;

    BNFooterViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(BNFooterViewDelegate* delegate) { m_delegate.set(delegate); }

    BNAnimationView* dogRunningIV() const { return m_dog; }
    qint32 direct() const { return m_direct; }
    bool isDogRunning() const { return m_isDogRunning; }

    void startDogRunning();
    void stopDogRunning();
    // Below the last row, or below the visible area when the content is shorter.
    void footerFrameReset();

    // Calls from the list, with its table.
    void fatherScrollViewDidScroll(platform::ScrollView* scrollView);
    void fatherScrollViewDidEndDragging(platform::ScrollView* scrollView);
    void fatherScrollViewDidEndNextPageLoading(platform::ScrollView* scrollView);

protected:
    void didMoveToWindow() override;

private:
    void run(Direction direction);
    void runDidStop(bool finished);

    platform::WeakDelegate<BNFooterViewDelegate> m_delegate;
    QPointer<BNAnimationView> m_dog;
    qint32 m_direct = 0;
    bool m_isDogRunning = false;
};
