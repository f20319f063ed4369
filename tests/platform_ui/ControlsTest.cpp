#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

Image solid(int w, int h, const QColor& c, qreal scale = 1.0)
{
    QImage px(w, h, QImage::Format_ARGB32_Premultiplied);
    px.fill(c);
    return Image(px, scale);
}

} // namespace

TEST(LabelTest, SizeThatFitsEqualsDrawnText)
{
    Label label(QRectF(0, 0, 300, 100));
    label.setFont(Font::helveticaLight(14));
    label.setText(QStringLiteral("啵啵窝"));
    const QSizeF s = label.sizeThatFits(QSizeF(300, 100));
    EXPECT_GT(s.width(), 14 * 3 - 1);
    EXPECT_LT(s.width(), 14 * 3 + 2);
    label.setFrame(QRectF(QPointF(0, 0), s));
    label.setBackgroundColor(Color::whiteColor());
    const QImage img = label.renderImage(1.0);
    // Ink lies inside the measured box and reaches near both sides.
    int minX = img.width(), maxX = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
            }
    EXPECT_LE(minX, 3);
    EXPECT_GE(maxX, int(s.width()) - 4);
}

TEST(ImageViewTest, SizeToFitUsesScreenScale)
{
    ImageView iv(QRectF(5, 6, 1, 1));
    iv.setImage(solid(100, 50, Qt::red, 1.0));
    iv.sizeToFit();
    EXPECT_EQ(iv.frame(), QRectF(5, 6, 50, 25));
    iv.setImage(solid(100, 50, Qt::red, 2.0));
    EXPECT_EQ(iv.sizeThatFits(QSizeF(50, 50)), QSizeF(50, 25));
    EXPECT_EQ(iv.sizeThatFits(QSizeF(400, 100)), QSizeF(200, 100));
    iv.setImage(Image());
    iv.sizeToFit();
    EXPECT_EQ(iv.frame(), QRectF(5, 6, 0, 0));
}

TEST(ButtonTest, TapSendsTouchUpInside)
{
    View window(QRectF(0, 0, 200, 200));
    auto* b = new Button(QRectF(10, 10, 100, 40), &window);
    b->setTitle(QStringLiteral("确定"));
    int taps = 0, downs = 0;
    b->addAction(ControlEventTouchUpInside, [&](Control*) { ++taps; });
    b->addAction(ControlEventTouchDown, [&](Control* c) {
        ++downs;
        EXPECT_TRUE(c->isHighlighted());
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(b->isHighlighted());
    b->setEnabled(false);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(taps, 1);
}
