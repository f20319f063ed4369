// Overlays that take turns show one at a time, and the keyboard's Escape
// closes the top-most overlay as its closing tap would, and nothing else.
#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Overlay.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// A view that keeps the keys it is given (the screen under the overlays).
class KeyLog : public View {
public:
    using View::View;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

class OverlayTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        spin(10);
    }
    // Escape pressed where the screen has the keyboard.
    void pressEscape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &press);
    }
    static View* overlay(const QString& name)
    {
        auto* v = new View(QRectF(0, 0, 320, 568));
        v->setObjectName(name);
        return v;
    }
    bool isUp(View* v) const { return v && v->superview() == window.get(); }
    // Closed as the overlays of the client close: off the window, released.
    static void close(View* v)
    {
        v->removeFromSuperview();
        v->deleteLater();
    }

    std::unique_ptr<View> window = std::make_unique<View>(QRectF(0, 0, 320, 568));
    KeyLog* screen = new KeyLog(QRectF(0, 0, 320, 568), window.get());
};

} // namespace

TEST_F(OverlayTest, OverlaysAskedAtDifferentMomentsShowInTheOrderAsked)
{
    View* tip = overlay("tip");
    View* hint = overlay("hint");
    View* guide = overlay("guide");
    layOverInTurn(window.get(), tip);
    EXPECT_TRUE(isUp(tip));
    spin(10);
    layOverInTurn(window.get(), hint);
    spin(10);
    layOverInTurn(window.get(), guide);
    EXPECT_FALSE(hint->superview());
    EXPECT_TRUE(isWaitingTurn(hint));
    EXPECT_TRUE(isWaitingTurn(guide));
    spin(50);
    EXPECT_EQ(window->subviews(), QList<View*>({screen, tip}));

    close(tip);
    ASSERT_TRUE(waitFor([&] { return isUp(hint); }));
    EXPECT_EQ(window->subviews(), QList<View*>({screen, hint}));
    hint->removeFromSuperview();  // taken off and kept counts as closed too
    ASSERT_TRUE(waitFor([&] { return isUp(guide); }));
    EXPECT_EQ(window->subviews(), QList<View*>({screen, guide}));
    delete hint;
    close(guide);
    spin(20);
    // Nothing up and nothing waiting: the next one shows at once.
    View* next = overlay("next");
    layOverInTurn(window.get(), next);
    EXPECT_TRUE(isUp(next));
}

TEST_F(OverlayTest, OverlaysAskedInOneMomentShowTopMostFirst)
{
    View* guide = overlay("guide");
    View* hint = overlay("hint");
    View* tip = overlay("tip");
    // As a screen's appearing would lay them: the last one asked lies on top.
    layOverInTurn(window.get(), guide);
    layOverInTurn(window.get(), hint);
    layOverInTurn(window.get(), tip);
    EXPECT_EQ(window->subviews(), QList<View*>({screen, tip}));
    EXPECT_TRUE(isWaitingTurn(hint));
    EXPECT_TRUE(isWaitingTurn(guide));
    close(tip);
    ASSERT_TRUE(waitFor([&] { return isUp(hint); }));
    EXPECT_FALSE(guide->superview());
    close(hint);
    ASSERT_TRUE(waitFor([&] { return isUp(guide); }));
    EXPECT_EQ(window->subviews(), QList<View*>({screen, guide}));
}

TEST_F(OverlayTest, AWaitingOverlayReleasedByItsOwnerNeverShowsAndOneWhoseWindowWentIsReleased)
{
    View* tip = overlay("tip");
    QPointer<View> dropped = overlay("dropped");
    QPointer<View> after = overlay("after");
    layOverInTurn(window.get(), tip);
    spin(10);
    layOverInTurn(window.get(), dropped);
    layOverInTurn(window.get(), after);
    delete dropped.data();
    close(tip);
    ASSERT_TRUE(waitFor([&] { return isUp(after); }));

    // The window goes with what is on it; what waited for it goes too.
    QPointer<View> orphan = overlay("orphan");
    spin(10);
    layOverInTurn(window.get(), orphan);
    EXPECT_TRUE(isWaitingTurn(orphan));
    window.reset();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return orphan.isNull();
    }));
}

TEST_F(OverlayTest, EscapeRunsTheTopMostOverlaysClosingAction)
{
    QStringList ran;
    View* guide = overlay("guide");
    View* tip = overlay("tip");
    View* decoration = overlay("decoration");  // no closing action: passed over
    layOver(window.get(), guide);
    layOver(window.get(), tip);
    layOver(window.get(), decoration);
    setEscapeAction(guide, [&] {
        ran << "guide";
        close(guide);
    });
    setEscapeAction(tip, [&] {
        ran << "tip";
        close(tip);
    });
    pressEscape();
    EXPECT_EQ(ran, QStringList({"tip"}));
    pressEscape();
    EXPECT_EQ(ran, QStringList({"tip", "guide"}));
    EXPECT_TRUE(screen->keys.isEmpty());
    // Nothing left to close: the key goes on to the screen, which stays.
    pressEscape();
    EXPECT_EQ(ran.size(), 2);
    EXPECT_EQ(screen->keys, QList<int>({Qt::Key_Escape}));
    EXPECT_EQ(screen->superview(), window.get());
    EXPECT_EQ(window->subviews(), QList<View*>({screen, decoration}));

    // A hidden overlay is not the top-most one.
    View* hidden = overlay("hidden");
    layOver(window.get(), hidden);
    setEscapeAction(hidden, [&] { ran << "hidden"; });
    hidden->setHidden(true);
    pressEscape();
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(OverlayTest, EscapeOnAnAlertIsItsCancelButtonAndOnASheetItsCancelButton)
{
    Animations::setCompletesImmediately(true);
    QList<int> clicked;
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要删除吗？"), nullptr,
                                QStringLiteral("取消"), {QStringLiteral("删除")});
    alert->onClick = [&](AlertView*, int i) { clicked << i; };
    alert->showFrom(screen);
    pressEscape();
    EXPECT_EQ(clicked, QList<int>({0}));
    auto* sheet = new ActionSheet(QString(), nullptr, QStringLiteral("取消"), QStringLiteral("删除"),
                                  {QStringLiteral("分享")});
    sheet->onClick = [&](ActionSheet*, int i) { clicked << i; };
    sheet->showFrom(screen);
    pressEscape();
    EXPECT_EQ(clicked, QList<int>({0, sheet->cancelButtonIndex()}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    Animations::setCompletesImmediately(false);
}
