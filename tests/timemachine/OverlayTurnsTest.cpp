// The own timeline after a post published from its tray: the tip and the
// delete hint show one after the other, never together, and a mouse closes
// each at its own pace: Escape for the tip, a slow drag for the hint.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/session/DataCenter.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Overlay.h"
#include "publish/PublishNotes.h"
#include "timemachine/drawer/MyTimelineGuides.h"

using namespace platform;
using namespace timeline_screens_test;
using testing_support::spin;
using testing_support::waitFor;

namespace {

class OverlayTurnsTest : public TimelineScreensTest {
protected:
    MyTimeMachineVC* openMine()
    {
        const int before = count(QStringLiteral("timeline/mine"));
        auto* mine = open(new MyTimeMachineVC);
        EXPECT_TRUE(loadsEnded(mine->timeline(), QStringLiteral("timeline/mine"), before + 1));
        return mine;
    }
    // Overlays (tips, hints) over the screens: subviews above the root screen.
    int overlaysUp() const
    {
        return int(onWindow<VBPoboTipsView>().size()) + (m_hint && m_hint->superview() ? 1 : 0);
    }
    void pressEscape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &press);
    }
    // The left button held across the window from right to left, slowly:
    // ten steps 80 ms apart.
    void slowMouseDragLeft(qreal y)
    {
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, m_window->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.get(), &e);
        };
        const QPointF from(280, y), to(80, y);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            spin(80);
            send(QEvent::MouseMove, from + (to - from) * i / 10.0, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    QPointer<View> m_hint;
};

} // namespace

TEST_F(OverlayTurnsTest, TheDeleteHintAndTheTipTakeTurnsAndAMouseClosesBoth)
{
    // The first-use guide seen before (it would take the first turn).
    for (const char* key : {MyTimelineGuides::kMemberAddDone, MyTimelineGuides::kDrawerDone, MyTimelineGuides::kPublishDone})
        UserDefaults::standard().setBool(QString::fromLatin1(key), true);
    logIn(1001);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    // A post published from the tray: the tip, and the list scrolled down to
    // the new point, which asks for the delete hint in the same moment. The
    // hint would lie over the tip: it shows first, the tip waits.
    DataCenter::singleton().setPublishEntrance(1);
    DataCenter::singleton().setPublishType(2);
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    m_hint = mine->hintView();
    ASSERT_TRUE(m_hint);
    EXPECT_EQ(m_hint->superview(), m_window.get());
    EXPECT_TRUE(onWindow<VBPoboTipsView>().isEmpty());
    EXPECT_EQ(overlaysUp(), 1);

    // A slow mouse drag to the left is the hint's swipe; the tip follows alone.
    slowMouseDragLeft(300);
    ASSERT_TRUE(waitFor([&] { return !mine->hintView(); }));
    EXPECT_TRUE(list->isCellDeleteButtonVisible());
    ASSERT_TRUE(waitFor([&] { return onWindow<VBPoboTipsView>().size() == 1; }));
    EXPECT_EQ(onWindow<VBPoboTipsView>().first()->tipsLab()->text(),
              QStringLiteral("    您发布的帖子会同步在群组模块哦~"));
    EXPECT_EQ(overlaysUp(), 1);

    // Escape closes the tip as its tap does, and leaves the screen.
    pressEscape();
    ASSERT_TRUE(waitFor([&] { return onWindow<VBPoboTipsView>().isEmpty(); }));
    EXPECT_EQ(overlaysUp(), 0);
    EXPECT_EQ(top(), mine);
}
