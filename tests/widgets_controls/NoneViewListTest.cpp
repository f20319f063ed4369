// The empty-state view as list screens use it: handed to the paged list as
// its nothingView and shown as its only row while a page comes back empty.
#include "tests/widgets_list/ListTestHost.h"
#include "widgets/NoneView.h"

#include <QPointer>

using testing_support::waitFor;

class NoneViewListTest : public FriendsListTest {};

TEST_F(NoneViewListTest, EmptyPageShowsTheNoneViewAndRowsTakeItsPlace)
{
    QPointer<NoneView> none = NoneView::create();
    none->setText(QStringLiteral("还没有关注任何人"));
    list()->setNothingView(none);
    loadFirstPage(0);
    table()->layoutVisibleRows();
    ASSERT_TRUE(none && none->superview());
    EXPECT_TRUE(none->isDescendantOfView(table()));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1);
    // Centred across the list, its label as the resource lays it out.
    EXPECT_DOUBLE_EQ(none->convertPointToView(QPointF(none->width() / 2, 0), table()).x(), 160);
    EXPECT_EQ(none->label()->text(), QStringLiteral("还没有关注任何人"));
    EXPECT_EQ(none->label()->textColor(), QColor(0xFF, 0x7A, 0x81));
    const QImage shot = none->renderImage(1.0);
    int pink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)).red() > 200 && QColor(shot.pixel(x, y)).green() < 190 && qAlpha(shot.pixel(x, y)) > 128)
                ++pink;
    EXPECT_GT(pink, 20);

    // Rows arrive: the empty view leaves and stays the list's for the next empty page.
    service().enqueue(FriendsListHost::kPath, friendsPage(0, 3));
    list()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    table()->layoutVisibleRows();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    testing_support::spin(50);
    ASSERT_FALSE(none.isNull());
    EXPECT_FALSE(none->isDescendantOfView(table()));

    service().enqueue(FriendsListHost::kPath, friendsPage(0, 0));
    list()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !list()->isLoading(); }));
    table()->layoutVisibleRows();
    ASSERT_FALSE(none.isNull());
    EXPECT_TRUE(none->isDescendantOfView(table()));
    EXPECT_EQ(none->text(), QStringLiteral("还没有关注任何人"));
}
