/*
 * Checks a tab bar that shares its width among its tabs, builds its buttons anew at each layout
 * and keeps one selection across those rebuilds. A tap first asks the delegate and selects if the
 * answer is yes; a selection set from code is reported to the delegate as well. The delegate keeps
 * questions and selections in separate lists, so a refused tap can be told from an accepted one.
 */
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "widgets/PillTabBar.h"

using namespace platform;

namespace {

struct BarDelegate : PillTabBarDelegate {
    // A test sets this to false to play a delegate that refuses the tap.
    bool answer = true;
    QList<int> asked;
    QList<int> selected;
    bool tabBarShouldSelectIndex(PillTabBar*, int index) override
    {
        asked << index;
        return answer;
    }
    void tabBarDidSelectIndex(PillTabBar*, int index) override { selected << index; }
};

QList<PillTabBarItem> storeItems(int count)
{
    static const QStringList titles{QStringLiteral("智能排序"), QStringLiteral("价格"), QStringLiteral("5KM内")};
    QList<PillTabBarItem> items;
    for (int i = 0; i < count; ++i)
        items << PillTabBarItem{titles.at(i % 3), Image::named(QStringLiteral("tabBarItem_press.png")),
                                Image::named(QStringLiteral("tabBarItem.png"))};
    return items;
}

} // namespace

class PillTabBarTest : public ControlsWindowTest {
protected:
    PillTabBar* addBar(qreal width)
    {
        auto* bar = new PillTabBar(QRectF(0, 100, width, 50));
        bar->setBackgroundImage(Image::named(QStringLiteral("tabBar_bg.png")));
        bar->setDelegate(&m_delegate);
        bar->setTabBarItems(storeItems(3));
        m_window->addSubview(bar);
        // Lays the bar out right away, so that a test can look up the buttons as soon as it has
        // the bar.
        bar->layoutIfNeeded();
        return bar;
    }
    BarDelegate m_delegate;
};

// A third of 320 is 106.67, cut down to 106, so the tabs start at 0, 106 and 212 and 2 points stay
// free on the right. A width of 320.6 gives the same tabs.
TEST_F(PillTabBarTest, TabsShareTheTruncatedWidthInWholePoints)
{
    for (qreal width : {320.0, 320.6}) {
        PillTabBar* bar = addBar(width);
        EXPECT_EQ(bar->selectedIndex(), -1);
        EXPECT_EQ(bar->backgroundImageView()->tag(), 999);
        EXPECT_EQ(bar->backgroundImageView()->frame(), bar->bounds());
        EXPECT_DOUBLE_EQ(bar->backgroundImageView()->alpha(), 0.9);
        for (int i = 0; i < 3; ++i) {
            Button* tab = qobject_cast<Button*>(bar->viewWithTag(100 + i));
            ASSERT_TRUE(tab) << i;
            EXPECT_EQ(tab->frame(), QRectF(106 * i, 0, 106, 50)) << "width " << width << " tab " << i;
            EXPECT_FALSE(tab->isSelected());
        }
        // Tabs are tagged from 100 upwards, so with three of them 103 is the first tag that must
        // find nothing.
        EXPECT_EQ(bar->viewWithTag(103), nullptr);
        // Every layout pass builds the tabs anew.
        Button* before = bar->tabButton(0);
        bar->setNeedsLayout();
        bar->layoutIfNeeded();
        // The old pointer is compared but not followed, as its button has been replaced.
        EXPECT_NE(bar->tabButton(0), before);
        // Three tabs and the background make four; a larger number would mean that buttons of an
        // earlier pass were left behind.
        EXPECT_EQ(bar->subviews().size(), 4);
        bar->removeFromSuperview();
        delete bar;
    }
}

TEST_F(PillTabBarTest, TitledAndUntitledTabs)
{
    PillTabBar* bar = addBar(320);
    Button* titled = bar->tabButton(1);
    EXPECT_EQ(titled->titleForState(ControlStateNormal), QStringLiteral("价格"));
    EXPECT_EQ(titled->titleEdgeInsets(), (EdgeInsets{30, -8, 0, 8}));
    // Whatever width the icon leaves of the 106 is split evenly, which centres it, and the inset
    // of 15 at the bottom keeps it above the title.
    const qreal side = (106 - Image::named(QStringLiteral("tabBarItem_press.png")).width()) / 2;
    EXPECT_EQ(titled->imageEdgeInsets(), (EdgeInsets{0, side, 15, side}));
    EXPECT_EQ(titled->titleColorForState(ControlStateSelected), QColor(0xED, 0x6A, 0x71));

    QList<PillTabBarItem> items = storeItems(2);
    // A tab with a null title is laid out for its picture alone, so both sets of insets are
    // expected to be zero.
    items[1].title = QString();
    bar->setTabBarItems(items);
    Button* plain = bar->tabButton(1);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->titleForState(ControlStateNormal).isNull());
    EXPECT_EQ(plain->imageEdgeInsets(), EdgeInsets{});
    EXPECT_EQ(plain->titleEdgeInsets(), EdgeInsets{});
    EXPECT_EQ(plain->imageForState(ControlStateNormal), items[1].unselectedImage);
    EXPECT_EQ(plain->imageForState(ControlStateSelected), items[1].selectedImage);
    EXPECT_EQ(plain->frame(), QRectF(160, 0, 160, 50));
}

TEST_F(PillTabBarTest, ProgrammaticSelectionsTellTheDelegateOnce)
{
    PillTabBar* bar = addBar(320);
    bar->setSelectedIndex(1);
    EXPECT_EQ(m_delegate.selected, QList<int>{1});
    EXPECT_TRUE(bar->tabButton(1)->isSelected());
    EXPECT_FALSE(bar->tabButton(1)->isUserInteractionEnabled());
    // Neither the index already selected nor -1 is reported, and -1 does not clear the selection.
    bar->setSelectedIndex(1);
    bar->setSelectedIndex(-1);
    EXPECT_EQ(m_delegate.selected, QList<int>{1});
    EXPECT_EQ(bar->selectedIndex(), 1);
    // The selection survives a rebuild of the buttons.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_TRUE(bar->tabButton(1)->isSelected());
    EXPECT_FALSE(bar->tabButton(1)->isUserInteractionEnabled());
    bar->setSelectedIndex(2);
    EXPECT_FALSE(bar->tabButton(1)->isSelected());
    EXPECT_TRUE(bar->tabButton(1)->isUserInteractionEnabled());
    EXPECT_EQ(m_delegate.selected, (QList<int>{1, 2}));
    // An index beyond the tabs marks no button.
    bar->setSelectedIndex(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(bar->tabButton(i)->isSelected());
}

TEST_F(PillTabBarTest, TapsAskFirstAndTheSelectedTabRefusesThem)
{
    PillTabBar* bar = addBar(320);
    m_delegate.answer = false;
    // The third tab starts at 2 * 106 = 212, and 53 is half a tab, so the tap hits its middle.
    tap(bar, QPointF(212 + 53, 25));
    EXPECT_EQ(m_delegate.asked, QList<int>{2});
    EXPECT_TRUE(m_delegate.selected.isEmpty());
    EXPECT_EQ(bar->selectedIndex(), -1);

    m_delegate.answer = true;
    tap(bar, QPointF(53, 25));
    EXPECT_EQ(m_delegate.selected, QList<int>{0});
    EXPECT_EQ(bar->selectedIndex(), 0);
    // The selected tab takes no touches, so this tap does not even lead to a question: asked stays
    // at two entries.
    tap(bar, QPointF(53, 25));
    EXPECT_EQ(m_delegate.asked, (QList<int>{2, 0}));
    EXPECT_EQ(m_delegate.selected, QList<int>{0});
}
