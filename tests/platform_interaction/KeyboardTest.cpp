/*
 * Checks who holds the text focus, where the on-screen keyboard stands and which notifications it
 * posts on the way. The fixture records the four show and hide notifications in the order they
 * come, and a manual animation clock lets a test stop in mid-slide or jump past the end. The
 * keyboard is one shared instance, so each test must leave it lowered, which the teardown sees to.
 * Tests that need real window focus show a window and wait for it to become active, since the
 * manual clock does not govern that.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/Window.h"
#include "platform/ui/TextInput.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// The payload is copied out of the notification, so it can be checked after the keyboard has moved
// on.
struct Seen {
    QString name;
    QRectF begin, end;
    double duration;
    int curve;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on animations move only through Animations::advance, so frames and
        // notification order do not depend on how fast the machine is.
        Animations::setManualClock(true);
        for (const QString& name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                    kKeyboardWillHideNotification, kKeyboardDidHideNotification})
            NotificationCenter::defaultCenter().addObserver(&owner, name, [this](const Notification& n) {
                // A key missing from userInfo would read as an empty rectangle or zero, so the
                // frame and duration checks also catch a payload left out.
                seen.append({n.name, n.userInfo.value(kKeyboardFrameBeginKey).toRectF(),
                             n.userInfo.value(kKeyboardFrameEndKey).toRectF(),
                             n.userInfo.value(kKeyboardAnimationDurationKey).toDouble(),
                             n.userInfo.value(kKeyboardAnimationCurveKey).toInt()});
            });
    }
    void TearDown() override
    {
        // The order matters: resign first, then run the hide animation to its end, and only then
        // give the clock back. Otherwise a half-finished slide would pass into the next test
        // through the shared keyboard.
        resignFirstResponder(window.get());
        Animations::advance(1.0);
        Animations::setManualClock(false);
    }
    QStringList names() const
    {
        QStringList out;
        for (const Seen& s : seen)
            out << s.name;
        return out;
    }

    QObject owner;
    QList<Seen> seen;
    // Declared last and therefore destroyed first, so a notification posted while the window goes
    // still finds seen and owner alive.
    std::unique_ptr<View> window = std::make_unique<View>(QRectF(0, 0, 320, 568));
};

} // namespace

TEST_F(KeyboardTest, TextInputRaisesThePanelAndPostsFrames)
{
    auto* field = new QLineEdit(window.get());
    field->setGeometry(10, 300, 200, 30);
    auto* label = new View(QRectF(0, 0, 10, 10), window.get());
    EXPECT_FALSE(becomeFirstResponder(label));  // takes no text
    // Everything from here to the first advance happens at time zero: the responder has changed
    // and the will-show is posted, but the slide has not finished.
    ASSERT_TRUE(becomeFirstResponder(field));
    EXPECT_TRUE(isFirstResponder(field));
    EXPECT_EQ(currentFirstResponder(), field);
    Keyboard& kb = Keyboard::instance();
    ASSERT_NE(kb.host(), nullptr);
    EXPECT_EQ(kb.host()->superview(), window.get());
    ASSERT_EQ(names(), QStringList({kKeyboardWillShowNotification}));
    // The panel starts just below the window, at y = 568, and ends at 568 - 216 = 352.
    EXPECT_EQ(seen[0].begin, QRectF(0, 568, 320, 216));
    EXPECT_EQ(seen[0].end, QRectF(0, 352, 320, 216));
    EXPECT_DOUBLE_EQ(seen[0].duration, 0.25);
    EXPECT_EQ(seen[0].curve, int(AnimationCurve::EaseInOut));
    // Half of the 0.25 s, so the host must be strictly between its two positions. The curve makes
    // the exact value uninteresting.
    Animations::advance(0.125);
    EXPECT_GT(kb.host()->y(), 352);
    EXPECT_LT(kb.host()->y(), 568);
    // Brings the total to 0.325 s, past the end of the slide, which is what releases the did-show.
    Animations::advance(0.2);
    EXPECT_EQ(kb.host()->frame(), QRectF(0, 352, 320, 216));
    EXPECT_EQ(names(), QStringList({kKeyboardWillShowNotification, kKeyboardDidShowNotification}));
    EXPECT_EQ(seen[1].end, QRectF(0, 352, 320, 216));
    // Becoming first responder again changes nothing.
    becomeFirstResponder(field);
    Animations::advance(0.3);
    // Still the two from the first time: neither a second will-show nor a second did-show.
    EXPECT_EQ(seen.size(), 2);

    ASSERT_TRUE(resignFirstResponder(field));
    EXPECT_FALSE(isFirstResponder(field));
    Animations::advance(0.3);
    // Guards the access to seen[2] and seen[3]; the hide adds its own pair to the two of the show.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2].name, kKeyboardWillHideNotification);
    EXPECT_EQ(seen[2].begin, QRectF(0, 352, 320, 216));
    EXPECT_EQ(seen[2].end, QRectF(0, 568, 320, 216));
    EXPECT_EQ(seen[3].name, kKeyboardDidHideNotification);
    EXPECT_TRUE(kb.host()->isHidden());
    EXPECT_FALSE(resignFirstResponder(field));  // nothing left to resign
}

TEST_F(KeyboardTest, TypingGoesIntoTheFocusedInput)
{
    auto* field = new QLineEdit(window.get());
    field->setGeometry(10, 300, 200, 30);
    ASSERT_TRUE(becomeFirstResponder(field));
    Animations::advance(0.3);
    // Sent straight to the field, as from a hardware keyboard, without going through the panel.
    QTest::keyClicks(field, QStringLiteral("pet"));
    // A key of the panel types as well.
    KeyboardPanel* panel = Keyboard::instance().panel();
    ASSERT_NE(panel, nullptr);
    QRectF q;
    // Looks the key up by its text, so the test does not depend on where the panel draws it. If
    // there is no such key, q stays empty and the assertion below stops the test.
    for (const auto& key : panel->keys())
        if (key.text == "q")
            q = key.rect;
    ASSERT_FALSE(q.isEmpty());
    // The key's rectangle is in the panel's own coordinates. The field must stay first responder
    // through the tap, or the letter would have nowhere to go.
    TouchSynthesizer(panel).tap(q.center(), panel);
    EXPECT_EQ(field->text(), QStringLiteral("petq"));
    // The input method's commit string lands there too (Chinese input).
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("啵啵"));
    QCoreApplication::sendEvent(field, &ime);
    EXPECT_EQ(field->text(), QStringLiteral("petq啵啵"));
}

TEST_F(KeyboardTest, CustomInputViewTakesThePanelsPlace)
{
    auto* field = new QLineEdit(window.get());
    auto* emojiField = new QLineEdit(window.get());
    // The test owns the board although the host becomes its superview for a while, so the board
    // must be handed back before the end.
    auto board = std::make_unique<View>(QRectF(0, 0, 320, 180));
    Keyboard::setInputView(emojiField, board.get());
    becomeFirstResponder(field);
    Animations::advance(0.3);
    // Drops the notifications of the first raise, so that seen[0] below is the switch between the
    // two fields.
    seen.clear();
    becomeFirstResponder(emojiField);
    EXPECT_EQ(board->superview(), Keyboard::instance().host());
    EXPECT_TRUE(Keyboard::instance().panel()->isHidden());
    // The keyboard is already up, so a change of height is announced as another will-show, with no
    // hide before it.
    ASSERT_EQ(names(), QStringList({kKeyboardWillShowNotification}));
    EXPECT_EQ(seen[0].begin, QRectF(0, 352, 320, 216));
    // The board is 180 high, so its top comes to 568 - 180 = 388.
    EXPECT_EQ(seen[0].end, QRectF(0, 388, 320, 180));
    Animations::advance(0.3);
    EXPECT_EQ(Keyboard::instance().host()->frame(), QRectF(0, 388, 320, 180));
    // Back to the letters: the standard height again.
    Keyboard::setInputView(emojiField, nullptr);
    // The field is already first responder, so the change is asked for by a reload rather than by
    // taking the focus again.
    Keyboard::reloadInputViews(emojiField);
    Animations::advance(0.3);
    EXPECT_EQ(Keyboard::instance().host()->frame(), QRectF(0, 352, 320, 216));
    EXPECT_EQ(board->superview(), nullptr);
    EXPECT_FALSE(Keyboard::instance().panel()->isHidden());
}

TEST_F(KeyboardTest, EndEditingResignsInsideTheTreeOnly)
{
    auto* inner = new View(QRectF(0, 0, 320, 100), window.get());
    auto* other = new View(QRectF(0, 100, 320, 100), window.get());
    auto* field = new QLineEdit(inner);
    // Given a container, the call picks the text input inside it, and the container then counts as
    // first responder too.
    becomeFirstResponder(inner);  // the text input inside it
    EXPECT_EQ(currentFirstResponder(), field);
    // The field is not inside this sibling, so nothing resigns and the keyboard stays with the
    // field.
    EXPECT_FALSE(endEditing(other));
    EXPECT_TRUE(isFirstResponder(inner));
    EXPECT_TRUE(endEditing(window.get()));
    EXPECT_EQ(currentFirstResponder(), nullptr);
}

// The host is not tied to the platform's own window class: it is placed in whichever top-level
// widget holds the input.
TEST_F(KeyboardTest, WorksOverAPlainWidgetWindowAndWhenTheInputGoes)
{
    QWidget plain;
    plain.resize(320, 480);
    auto* field = new QLineEdit(&plain);
    becomeFirstResponder(field);
    Animations::advance(0.3);
    View* host = Keyboard::instance().host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->parentWidget(), &plain);
    // This window is 480 high, so the top is 480 - 216 = 264.
    EXPECT_EQ(host->frame(), QRectF(0, 264, 320, 216));
    seen.clear();
    delete field;  // the first responder goes away with its keyboard
    // The responder is cleared as soon as the field is gone, while the hide still has to run its
    // course on the clock.
    EXPECT_EQ(currentFirstResponder(), nullptr);
    Animations::advance(0.3);
    EXPECT_EQ(names(), QStringList({kKeyboardWillHideNotification, kKeyboardDidHideNotification}));
}

TEST_F(KeyboardTest, FocusFromAClickMakesTheFirstResponder)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    // Qt gives keyboard focus only inside an active window, so the click would mean nothing before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = new QLineEdit(window.get());
    field->setGeometry(10, 10, 200, 30);
    // A child added to a window that is already visible stays hidden until it is shown.
    field->show();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(currentFirstResponder(), field);
    EXPECT_TRUE(Keyboard::instance().isShown());
}

TEST_F(KeyboardTest, AFieldThatResignsTakesTheKeyboardAlongButMovingOnKeepsIt)
{
    Window shown(QRectF(0, 0, 320, 568));
    shown.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    auto* first = new TextField(QRectF(10, 10, 200, 30), &shown);
    auto* second = new TextField(QRectF(10, 50, 200, 30), &shown);
    ASSERT_TRUE(first->becomeFirstResponder());
    // Polls for up to two seconds, then the advance below finishes the slide so that its
    // notifications are out before seen is cleared.
    ASSERT_TRUE(testing_support::waitFor([] { return Keyboard::instance().isShown(); }, 2000));
    Animations::advance(1.0);
    seen.clear();
    // Moving on to the next field: no hide in between.
    ASSERT_TRUE(second->becomeFirstResponder());
    Animations::advance(1.0);
    // A hide followed by a show would end in the same place, so only the recorded names can tell
    // that the keyboard never started to go down.
    EXPECT_FALSE(names().contains(kKeyboardWillHideNotification));
    EXPECT_TRUE(Keyboard::instance().isShown());
    // The field resigns by itself: the keyboard goes.
    ASSERT_TRUE(second->resignFirstResponder());
    Animations::advance(1.0);
    EXPECT_TRUE(names().contains(kKeyboardWillHideNotification));
    EXPECT_FALSE(Keyboard::instance().isShown());
    EXPECT_EQ(currentFirstResponder(), nullptr);
}

TEST_F(KeyboardTest, ATextViewTakenAgainAfterItsKeyboardWentRaisesItAgain)
{
    Window shown(QRectF(0, 0, 320, 480));
    shown.makeKeyAndVisible();
    auto* text = new TextView(QRectF(10, 10, 300, 100), &shown);
    ASSERT_TRUE(text->becomeFirstResponder());
    ASSERT_TRUE(testing_support::waitFor([] { return Keyboard::instance().isShown(); }, 2000));
    // Dropped by the page (a pan), then asked for again by a button.
    ASSERT_TRUE(text->resignFirstResponder());
    Animations::advance(1.0);
    ASSERT_FALSE(Keyboard::instance().isShown());
    ASSERT_FALSE(text->isFirstResponder());
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_TRUE(Keyboard::instance().isShown());
    EXPECT_TRUE(isFirstResponder(text));
    EXPECT_EQ(Keyboard::instance().window(), &shown);
}

TEST_F(KeyboardTest, AnInputWhosePageLeavesTheScreenTakesTheKeyboardAlong)
{
    Window shown(QRectF(0, 0, 320, 480));
    shown.makeKeyAndVisible();
    auto* page = new View(QRectF(0, 0, 320, 480), &shown);
    auto* text = new TextView(QRectF(10, 10, 300, 100), page);
    ASSERT_TRUE(text->becomeFirstResponder());
    ASSERT_TRUE(Keyboard::instance().isShown());
    // Popped: the page is taken out of the window, the keyboard goes with it.
    page->removeFromSuperview();
    // Checked without advancing the clock: the keyboard counts as gone at once, before its slide
    // has run.
    EXPECT_FALSE(Keyboard::instance().isShown());
    EXPECT_EQ(currentFirstResponder(), nullptr);
    // Once out of the window the page has no parent to delete it, so the test must.
    delete page;
    // Hidden alone, the same.
    auto* other = new TextView(QRectF(10, 10, 300, 100), &shown);
    ASSERT_TRUE(other->becomeFirstResponder());
    ASSERT_TRUE(Keyboard::instance().isShown());
    // Here the view stays in the window, so being hidden is enough on its own to give up the
    // keyboard.
    other->setHidden(true);
    EXPECT_FALSE(Keyboard::instance().isShown());
}
