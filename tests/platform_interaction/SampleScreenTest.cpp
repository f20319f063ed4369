// A small screen that uses the whole interaction layer together: a button
// that animates a panel in, a compose bar (from its layout file) whose text
// input raises the keyboard and rides above it, and an action sheet that
// reports the member's choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/interaction/TouchSynthesizer.h"

using namespace platform;

namespace {

class SampleScreen : public View {
public:
    SampleScreen() : View(QRectF(0, 0, 320, 568))
    {
        setBackgroundColor(Color::whiteColor());
        showButton = new Button(QRectF(10, 80, 100, 44), this);
        showButton->setTitle(QStringLiteral("展开"));
        showButton->addAction(ControlEventTouchUpInside, [this](Control*) { showPanel(); });

        panel = new View(QRectF(0, -200, 320, 200), this);
        panel->setBackgroundColor(colorWithHex(0xF96B61));
        // Swiping the panel up puts it away again.
        new SwipeGestureRecognizer(panel, SwipeDirectionUp, [this](GestureRecognizer*) {
            animate(0.25, [this] { panel->setY(-200); });
        });

        bar = qobject_cast<View*>(Layout::instantiate(QStringLiteral("DemoComposeBar"), &outlets));
        addSubview(bar);
        outlets.bind("inputField", input);
        outlets.bind("sendButton", send);
        send->addAction(ControlEventTouchUpInside, [this](Control*) { askWhereToSend(); });

        auto& center = NotificationCenter::defaultCenter();
        center.addObserver(this, kKeyboardWillShowNotification, [this](const Notification& n) { followKeyboard(n); });
        center.addObserver(this, kKeyboardWillHideNotification, [this](const Notification& n) { followKeyboard(n); });
    }

    void showPanel()
    {
        animate(0.3, 0, AnimationCurve::EaseOut, [this] { panel->setY(64); }, [this](bool f) { panelIn = f; });
    }

    void followKeyboard(const Notification& n)
    {
        const QRectF end = n.userInfo.value(kKeyboardFrameEndKey).toRectF();
        const double duration = n.userInfo.value(kKeyboardAnimationDurationKey).toDouble();
        const auto curve = AnimationCurve(n.userInfo.value(kKeyboardAnimationCurveKey).toInt());
        animate(duration, 0, curve, [this, end] { bar->setY(end.y() - bar->height()); });
    }

    void askWhereToSend()
    {
        endEditing(this);
        auto* sheet = new ActionSheet(QStringLiteral("发送到"), nullptr, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("啵友圈"), QStringLiteral("群组")});
        sheet->onClick = [this](ActionSheet* s, int index) {
            choice = index == s->cancelButtonIndex() ? QString() : s->buttonTitleAtIndex(index);
        };
        sheet->showInView(this);
        this->sheet = sheet;
    }

    Button* showButton = nullptr;
    View* panel = nullptr;
    View* bar = nullptr;
    QLineEdit* input = nullptr;
    Button* send = nullptr;
    Outlets outlets;
    QPointer<ActionSheet> sheet;
    bool panelIn = false;
    QString choice;
};

QPointF centerIn(View* v, View* root)
{
    return v->convertPointToView(v->bounds().center(), root);
}

} // namespace

TEST(SampleScreenTest, PanelKeyboardBarAndActionSheetWorkTogether)
{
    Animations::setManualClock(true);
    SampleScreen screen;
    ASSERT_NE(screen.bar, nullptr);
    ASSERT_TRUE(screen.input && screen.send);
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    TouchSynthesizer finger(&screen);

    // The button slides the panel in.
    finger.tap(centerIn(screen.showButton, &screen));
    Animations::advance(0.15);
    EXPECT_GT(screen.panel->y(), -200);
    EXPECT_LT(screen.panel->y(), 64);
    Animations::advance(0.2);
    EXPECT_EQ(screen.panel->frame(), QRectF(0, 64, 320, 200));
    EXPECT_TRUE(screen.panelIn);

    // A click into the text input raises the keyboard; the bar rides on it.
    EXPECT_EQ(screen.bar->frame(), QRectF(0, 524, 320, 44));
    QTest::mouseClick(screen.input, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(currentFirstResponder(), screen.input);
    Animations::advance(0.125);
    const qreal midway = screen.bar->y();
    EXPECT_LT(midway, 524);
    EXPECT_GT(midway, 308);
    EXPECT_NEAR(Keyboard::instance().host()->y() - screen.bar->height(), midway, 1.0);  // moving together
    Animations::advance(0.2);
    EXPECT_EQ(screen.bar->frame(), QRectF(0, 308, 320, 44));
    EXPECT_EQ(Keyboard::instance().host()->frame(), QRectF(0, 352, 320, 216));
    QTest::keyClicks(screen.input, QStringLiteral("wang"));
    EXPECT_EQ(screen.input->text(), QStringLiteral("wang"));

    // Send: the keyboard goes, the bar comes down, the sheet asks where to.
    finger.tap(centerIn(screen.send, &screen));
    ASSERT_FALSE(screen.sheet.isNull());
    Animations::advance(0.4);
    EXPECT_EQ(currentFirstResponder(), nullptr);
    EXPECT_EQ(screen.bar->frame(), QRectF(0, 524, 320, 44));
    Button* group = screen.sheet->buttonAtIndex(1);
    ASSERT_NE(group, nullptr);
    finger.tap(centerIn(group, &screen));
    EXPECT_EQ(screen.choice, QStringLiteral("群组"));
    Animations::advance(0.4);
    QList<View*> shown;
    for (View* v : screen.subviews())
        if (!v->isHidden())
            shown << v;
    // The sheet is gone and the keyboard hidden.
    EXPECT_EQ(shown, QList<View*>({screen.showButton, screen.panel, screen.bar}));

    // An upward swipe on the panel puts it away.
    finger.drag(QPointF(160, 200), QPointF(160, 100), 5, &screen);
    Animations::advance(0.3);
    EXPECT_EQ(screen.panel->y(), -200);
    Animations::setManualClock(false);
}
