// The hint view over empty and logged-out lists: its fixed look, the press
// handed back with the type, and the hidden button.
#include "groups/common/VBMyGroupCommonView.h"
#include "platform/screens/Window.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// A recorder stands in for the screen that owns the hint view and keeps the type of each press it
// is handed, in order, so a test can compare the whole list at once. The fixture puts a fresh view
// on a key window before each test. The tests then press through a simulated tap or by calling the
// press method directly, and read the list back.
class Recorder : public QObject, public MyGroupCommonViewDelegate {
public:
    void commonViewBtnPressedAction(int type) override { types << type; }
    QList<int> types;
};

class GroupHintViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        m_view = VBMyGroupCommonView::create();
        m_view->setFrame(QRectF(0, 100, 320, 200));
        m_window->addSubview(m_view);
    }
    std::unique_ptr<Window> m_window;
    // The fixture never deletes this pointer; the view goes into m_window's tree right after it is
    // made.
    VBMyGroupCommonView* m_view = nullptr;
};

} // namespace

TEST_F(GroupHintViewTest, LinesAndBackgroundsHaveTheirFixedLook)
{
    ASSERT_TRUE(m_view->desOneLab() && m_view->desTwoLab() && m_view->commonButton() && m_view->bgView());
    for (Label* line : {m_view->desOneLab(), m_view->desTwoLab()}) {
        EXPECT_EQ(line->font(), Font::helveticaLight(18));
        EXPECT_EQ(line->textColor(), colorWithHex(0x9F9F9F).qcolor());
    }
    EXPECT_TRUE(m_view->backgroundColor().isClear());
    EXPECT_TRUE(m_view->bgView()->backgroundColor().isClear());
    EXPECT_FALSE(m_view->commonButton()->isHidden());
}

TEST_F(GroupHintViewTest, APressGoesToTheDelegateWithTheTypeAndOnlyWhileItLives)
{
    m_view->setType(3);
    m_view->commonButton()->setTitle(QStringLiteral("马上登录"));
    // No delegate: nothing happens.
    testing_support::tapView(m_view->commonButton());
    auto recorder = std::make_unique<Recorder>();
    m_view->setDelegate(recorder.get());
    testing_support::tapView(m_view->commonButton());
    m_view->setType(7);
    m_view->commonBtnPressed();
    // The type is read at the moment of the press, so the change from 3 to 7 shows in the second
    // entry. The tap made before the delegate was set left nothing behind.
    EXPECT_EQ(recorder->types, (QList<int>{3, 7}));
    // A delegate that has gone is not called.
    recorder.reset();
    // Destroying the recorder is enough to make the view forget it; the test does not call
    // setDelegate again.
    EXPECT_EQ(m_view->delegate(), nullptr);
    m_view->commonBtnPressed();
}

TEST_F(GroupHintViewTest, AHiddenButtonStaysHiddenUntilTheScreenShowsIt)
{
    Recorder recorder;
    m_view->setDelegate(&recorder);
    m_view->hideCommonButton();
    m_view->desOneLab()->setText(QStringLiteral("还没有病例哦"));
    m_view->desTwoLab()->setHidden(true);
    EXPECT_TRUE(m_view->commonButton()->isHidden());
    testing_support::tapView(m_view->commonButton());
    EXPECT_TRUE(recorder.types.isEmpty());
    EXPECT_TRUE(m_view->commonButton()->isHidden());
    m_view->commonButton()->setHidden(false);
    testing_support::tapView(m_view->commonButton());
    // No type was set in this test, so the press reports the starting value 0.
    EXPECT_EQ(recorder.types, QList<int>{0});
}
