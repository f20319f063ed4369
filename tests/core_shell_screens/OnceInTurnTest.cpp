// First-use guides, hints and tips shown once per installation under a key,
// each taking its turn with the other overlays.
#include "tests/core_shell_screens/ShellTestSupport.h"

#include "core/shell/GuidePicture.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Overlay.h"
#include "platform/interaction/TouchSynthesizer.h"

using namespace platform;

namespace {

class OnceInTurnTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        // The sandbox is in place before the base SetUp, so whatever that reads or writes already
        // falls inside it. TearDown goes the other way round and drops the sandbox after the
        // window is gone.
        m_sandbox = std::make_unique<testing_support::FreshSandbox>();
        ShellWindowTest::SetUp();
    }
    void TearDown() override
    {
        ShellWindowTest::TearDown();
        m_sandbox.reset();
    }
    // Asks for a plain overlay under `key`; counts the builds.
    View* ask(const QString& key, bool builds = true)
    {
        // The maker passed here answers with the view and the action that closes it. An empty
        // InTurn means it declined to build, and then no view comes back to the caller.
        return ShellOverlay::addOnceInTurn(key, [this, builds]() -> ShellOverlay::InTurn {
            if (!builds)
                return {};
            ++m_built;
            auto* view = new View(QRectF(0, 0, 320, 568));
            return {view, [view] { ShellOverlay::removeAndRelease(view); }};
        });
    }
    std::unique_ptr<testing_support::FreshSandbox> m_sandbox;
    int m_built = 0;
};

} // namespace

TEST_F(OnceInTurnTest, EachKeyBuildsItsOverlayOnlyTheFirstTimeItIsAsked)
{
    struct Ask {
        const char* key;
        bool builds; // what the maker does when it is asked
        bool laid;
    };
    // guideB's first maker declines, which leaves the key unspent, so the second ask still lays
    // its overlay and the third gets null. An empty key lays nothing even with a willing maker.
    // The last row asks guideA again to show that using guideB did not free it.
    const Ask asks[] = {
        {"guideA", true, true},  {"guideA", true, false}, {"guideB", false, false},
        {"guideB", true, true},  {"guideB", true, false}, {"", true, false},
        {"guideA", true, false},
    };
    int laid = 0;
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.key);
        // Taken before each ask, so a row checks its own difference: 1 for a laid overlay and 0
        // for a refused one, where the maker must not have built anything.
        const int built = m_built;
        View* view = ask(QString::fromLatin1(a.key), a.builds);
        EXPECT_EQ(view != nullptr, a.laid);
        EXPECT_EQ(m_built, built + (a.laid ? 1 : 0));
        if (view) {
            ++laid;
            // Nothing closes guideA during the loop, so guideB may be queued behind it instead of
            // having a superview. Either state counts as laid.
            EXPECT_TRUE(view->superview() || isWaitingTurn(view));
        }
    }
    EXPECT_EQ(laid, 2);
    // Written out at once: a fresh read of the file knows both keys.
    UserDefaults reread(UserDefaults::standard().filePath());
    EXPECT_TRUE(reread.boolForKey(QStringLiteral("guideA")));
    EXPECT_TRUE(reread.boolForKey(QStringLiteral("guideB")));
}

TEST_F(OnceInTurnTest, AnOverlayAskedWhileAnotherIsUpWaitsForItAndTheTipShowsItsText)
{
    View* guide = ask(QStringLiteral("guide"));
    ASSERT_TRUE(guide);
    testing_support::spin(10); // the tip is asked at a later moment
    VBPoboTipsView* tip = VBPoboTipsView::poboTipsOnce(QStringLiteral("tip"), QStringLiteral("一次就好"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), QStringLiteral("一次就好"));
    // The caller gets the tip's pointer while it is still queued, and its key is already spent:
    // the second ask below returns null although the tip has not been on the window yet.
    EXPECT_TRUE(isWaitingTurn(tip));
    EXPECT_EQ(VBPoboTipsView::poboTipsOnce(QStringLiteral("tip"), QStringLiteral("一次就好")), nullptr);

    // Escape closes the guide; the tip takes its turn.
    EXPECT_TRUE(escapeTopOverlay(m_window.get()));
    // The turn passes on after the guide has closed, not necessarily within the escape call, hence
    // the wait.
    ASSERT_TRUE(testing_support::waitFor([&] { return !isWaitingTurn(tip) && tip->superview(); }));
    EXPECT_EQ(onWindow<VBPoboTipsView>().size(), 1);
    EXPECT_TRUE(escapeTopOverlay(m_window.get()));
    ASSERT_TRUE(testing_support::waitFor([&] { return onWindow<VBPoboTipsView>().isEmpty(); }));
}

TEST_F(OnceInTurnTest, AGuidePictureReportsWhereATapFellAndEscapeReportsItsClosePoint)
{
    QList<QPointF> reported;
    auto* picture = new ImageView(QRectF(0, 0, 320, 568));
    // The maker returns what guidePicture gives, and the view that comes out is the picture
    // itself, not a wrapper around it.
    View* guide = ShellOverlay::addOnceInTurn(QStringLiteral("pictureGuide"), [&] {
        return ShellOverlay::guidePicture(picture, [&](const QPointF& at) { reported << at; }, QPointF(290, 30));
    });
    ASSERT_EQ(guide, picture);
    ASSERT_TRUE(testing_support::waitFor([&] { return picture->parentWidget() != nullptr; }));
    EXPECT_TRUE(picture->isUserInteractionEnabled());
    TouchSynthesizer fingers(picture);
    fingers.tap(QPointF(100, 200), picture);
    // The tap's handler just records the point, so the picture is still up for escape to close.
    // Escape has no touch position and reports the point given to guidePicture, so the list ends
    // as (100, 200), then (290, 30).
    EXPECT_TRUE(escapeTopOverlay(m_window.get()));
    EXPECT_EQ(reported, (QList<QPointF>{QPointF(100, 200), QPointF(290, 30)}));
}
