/*
 * Shows alerts and action sheets in a phone-sized window, taps their buttons with synthetic
 * touches and checks button indexes, layout and the order of callbacks. Time moves only when a
 * test advances the manual clock, so a test shows the box, steps past its entrance, taps, and
 * steps again before it expects the dismissal. Callbacks are observed through a logging delegate
 * or through the onClick hook.
 */
#include <gtest/gtest.h>

#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// Serves as delegate for both kinds of box and writes the callbacks into one list, so a single
// comparison checks which came, in what order and with which index.
class Recorder : public QObject, public AlertViewDelegate, public ActionSheetDelegate {
public:
    QStringList log;
    // Starts as true, so finding it false proves that the callback ran while the alert had no
    // superview.
    bool onWindowWhenTold = true;
    // Optional hook that runs inside willPresentActionSheet, the moment at which a screen can
    // still restyle the buttons.
    std::function<void(ActionSheet*)> restyle;
    void willPresentAlertView(AlertView* a) override
    {
        log << "willPresent";
        onWindowWhenTold = a->superview() != nullptr;
    }
    void alertViewClickedButtonAtIndex(AlertView*, int i) override { log << QString("clicked %1").arg(i); }
    void alertViewDidDismissWithButtonIndex(AlertView*, int i) override { log << QString("dismissed %1").arg(i); }
    void willPresentActionSheet(ActionSheet* s) override
    {
        log << "willPresent";
        if (restyle)
            restyle(s);
    }
    void actionSheetClickedButtonAtIndex(ActionSheet*, int i) override { log << QString("clicked %1").arg(i); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet*, int i) override
    {
        log << QString("dismissed %1").arg(i);
    }
};

class AlertsTest : public ::testing::Test {
protected:
    // The clock setting is shared by all animations, so TearDown has to put it back for tests that
    // follow.
    void SetUp() override { Animations::setManualClock(true); }
    void TearDown() override { Animations::setManualClock(false); }
    // Taps the middle of a view with a finger.
    void tapOn(View* v)
    {
        // The buttons lie inside nested views, so the middle is converted to window coordinates,
        // the ones the touch is given in.
        TouchSynthesizer(&window).tap(v->convertPointToView(v->bounds().center(), &window), &window);
    }
    View window{QRectF(0, 0, 320, 568)};
};

} // namespace

TEST_F(AlertsTest, AlertTellsTheTappedIndex)
{
    Recorder delegate;
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要删除吗？"), &delegate,
                                QStringLiteral("取消"), {QStringLiteral("删除")});
    // Turns null when the alert is deleted, which the raw pointer could not show.
    QPointer<AlertView> guard(alert);
    EXPECT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    alert->showFrom(&window);
    EXPECT_EQ(delegate.log, QStringList({"willPresent"}));
    EXPECT_FALSE(delegate.onWindowWhenTold);  // told before it is presented
    EXPECT_EQ(alert->superview(), &window);
    EXPECT_EQ(alert->frame(), QRectF(0, 0, 320, 568));
    // Steps past the entrance so that positions and taps are checked on the box at rest.
    Animations::advance(0.4);
    // Two buttons sit side by side, cancel on the left.
    Button* cancel = alert->buttonAtIndex(0);
    Button* other = alert->buttonAtIndex(1);
    ASSERT_TRUE(cancel && other);
    EXPECT_LT(cancel->x(), other->x());
    EXPECT_EQ(cancel->y(), other->y());
    EXPECT_EQ(alert->contentView()->width(), 270);
    EXPECT_EQ(other->currentTitle(), QStringLiteral("删除"));
    tapOn(other);
    // The click is reported at the tap itself, the dismissal only once the closing animation has
    // run.
    EXPECT_EQ(delegate.log, QStringList({"willPresent", "clicked 1"}));
    Animations::advance(0.4);
    EXPECT_EQ(delegate.log, QStringList({"willPresent", "clicked 1", "dismissed 1"}));
    EXPECT_TRUE(window.subviews().isEmpty());
    // No event loop runs in the test, so a pending deleteLater() takes effect only when its event
    // is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());  // an alert goes away by itself
}

TEST_F(AlertsTest, AlertBlocksTheScreenBelowAndStacksThreeButtons)
{
    // Fills the whole window, so a tap at (10, 10) would reach it if the alert let touches
    // through.
    auto* below = new Button(QRectF(0, 0, 320, 568), &window);
    int taps = 0;
    below->addAction(ControlEventTouchUpInside, [&](Control*) { ++taps; });
    auto* alert = new AlertView(QStringLiteral("选择"), QString(), nullptr, QStringLiteral("取消"),
                                {QStringLiteral("一"), QStringLiteral("二")});
    int clicked = -1;
    // With a null delegate the click arrives through onClick alone.
    alert->onClick = [&](AlertView*, int i) { clicked = i; };
    alert->showFrom(&window);
    Animations::advance(0.4);
    TouchSynthesizer(&window).tap(QPointF(10, 10), &window);
    EXPECT_EQ(taps, 0);
    // Stacked: the other buttons first, cancel at the bottom.
    EXPECT_LT(alert->buttonAtIndex(1)->y(), alert->buttonAtIndex(2)->y());
    EXPECT_LT(alert->buttonAtIndex(2)->y(), alert->buttonAtIndex(0)->y());
    // Position and index differ here: cancel is lowest on the screen but keeps index 0.
    tapOn(alert->buttonAtIndex(0));
    EXPECT_EQ(clicked, 0);
    Animations::advance(0.4);
    // The same tap gets through after the dismissal, so the earlier miss was due to the alert and
    // not to the point chosen.
    TouchSynthesizer(&window).tap(QPointF(10, 10), &window);
    EXPECT_EQ(taps, 1);
}

TEST_F(AlertsTest, ActionSheetIndexesAndRestyledTitles)
{
    Recorder delegate;
    // Relies on the buttons existing before the sheet is presented, and on showing it not
    // resetting their colours.
    delegate.restyle = [](ActionSheet* s) {
        for (int i = 0; i < s->numberOfButtons(); ++i)
            if (Button* b = s->buttonAtIndex(i))
                b->setTitleColor(QColor(0xF9, 0x6B, 0x61));
    };
    auto* sheet = new ActionSheet(QStringLiteral("分享到"), &delegate, QStringLiteral("取消"),
                                  QStringLiteral("删除"), {QStringLiteral("微信"), QStringLiteral("新浪微博")});
    // Indexes run destructive 0, others 1 and 2, cancel 3. Unlike in an alert, cancel comes last,
    // so code that handles both must ask for the index.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), QStringLiteral("新浪微博"));
    sheet->showInView(&window);
    Animations::advance(0.4);
    EXPECT_EQ(sheet->buttonAtIndex(2)->currentTitleColor(), QColor(0xF9, 0x6B, 0x61));
    // The sheet rests at the bottom, cancel last and lowest.
    View* box = sheet->contentView();
    EXPECT_DOUBLE_EQ(box->frame().bottom(), 568 - ActionSheet::kMargin);
    const QRectF cancelInWindow =
        sheet->buttonAtIndex(3)->convertRectToView(sheet->buttonAtIndex(3)->bounds(), &window);
    // The button's own frame is relative to its parent, hence the conversion; its lower edge sits
    // 8 above the window's 568.
    EXPECT_NEAR(cancelInWindow.bottom(), 560, 0.01);
    tapOn(sheet->buttonAtIndex(2));
    Animations::advance(0.4);
    EXPECT_EQ(delegate.log, QStringList({"willPresent", "clicked 2", "dismissed 2"}));
}

TEST_F(AlertsTest, ActionSheetWithoutDestructiveOrCancel)
{
    // Empty titles add no button. Both special indexes become -1 and the other buttons start at 0
    // instead of 1.
    auto* sheet = new ActionSheet(QString(), nullptr, QString(), QString(),
                                  {QStringLiteral("拍照"), QStringLiteral("从相册选择")});
    EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
    EXPECT_EQ(sheet->cancelButtonIndex(), -1);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 0);
    int chosen = -1;
    sheet->onClick = [&](ActionSheet*, int i) { chosen = i; };
    sheet->showInView(&window);
    Animations::advance(0.4);
    tapOn(sheet->buttonAtIndex(1));
    EXPECT_EQ(chosen, 1);
}
