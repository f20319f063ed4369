#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ui/Bars.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextInput.h"

using namespace platform;

namespace {

QRect inkIn(const QImage& img, const QRect& area, const QColor& background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue()) > 90)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

// A screen put together from the views, saved as a PNG and read back: the
// frames, colours and fonts it was given are what the picture shows.
TEST(ScreenTest, AssembledScreenRendersToPng)
{
    View screen(QRectF(0, 0, 320, 568));
    screen.setBackgroundColor(Color::whiteColor());
    auto* nav = new View(QRectF(0, 0, 320, 64), &screen);
    nav->setBackgroundColor(colorWithHex(0xF96B61));
    auto* title = new Label(QRectF(60, 20, 200, 44), Font::systemFont(18), QStringLiteral("啵啵窝"), nav);
    title->setTextColor(Qt::white);
    title->setTextAlignment(TextAlignment::Center);
    auto* card = new View(QRectF(10, 80, 300, 120), &screen);
    card->setBackgroundColor(colorWithHex(0xF5F5F5));
    card->setCornerRadius(8);
    card->setBorderWidth(1);
    card->setBorderColor(colorWithHex(0xDDDDDD));
    auto* avatar = new ImageView(QRectF(10, 10, 60, 60), card);
    QImage px(120, 120, QImage::Format_ARGB32_Premultiplied);
    px.fill(colorWithHex(0x3399FF).qcolor());
    avatar->setImage(Image(px, 2.0));
    avatar->setCornerRadius(30);
    avatar->setClipsToBounds(true);
    auto* name = new Label(QRectF(80, 10, 210, 20), Font::helveticaLight(14), QStringLiteral("豆豆 · 金毛 · 3岁"), card);
    name->setTextColor(colorWithHex(0x333333));
    auto* body = new Label(QRectF(80, 34, 210, 80), Font::helveticaLight(12),
                           QStringLiteral("今天带豆豆去公园，它第一次自己下水游泳，回来以后累得一直睡到晚上。"), card);
    body->setNumberOfLines(0);
    body->sizeToFit();
    auto* follow = new Button(QRectF(20, 220, 280, 44), &screen);
    follow->setBackgroundImage(Image::fromColor(colorWithHex(0xF96B61).qcolor()));
    follow->setTitle(QStringLiteral("关注"));
    follow->setTitleColor(Qt::white);
    follow->titleLabel()->setFont(Font::boldSystemFont(17));
    auto* field = new TextField(QRectF(20, 280, 280, 36), &screen);
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setPlaceholder(QStringLiteral("说点什么吧"));
    field->setFont(Font::helveticaLight(14));
    auto* seg = new SegmentedControl({QStringLiteral("照片"), QStringLiteral("视频")}, &screen);
    seg->setFrame(QRectF(20, 330, 280, 29));
    seg->setTintColor(colorWithHex(0xF96B61));
    seg->setSelectedSegmentIndex(0);
    auto* sw = new Switch(QRectF(249, 370, 0, 0), &screen);
    sw->setOn(true);
    auto* bar = new Toolbar(QRectF(0, 524, 320, 44), &screen);
    bar->setItems({new BarButtonItem(BarButtonSystemItem::FlexibleSpace),
                   new BarButtonItem(QStringLiteral("发布"), BarButtonItemStyle::Done)});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen.png"));
    const Image shot = screen.snapshotImage(2.0);
    ASSERT_TRUE(shot.pixels().save(path));
    if (!qEnvironmentVariableIsEmpty("BOBOWO_SCREENSHOT_DIR"))
        shot.pixels().save(qEnvironmentVariable("BOBOWO_SCREENSHOT_DIR") + QStringLiteral("/ui-screen.png"));
    const QImage png(path);
    ASSERT_EQ(png.size(), QSize(640, 1136));
    auto at = [&](qreal x, qreal y) { return png.pixelColor(int(x * 2), int(y * 2)); };
    EXPECT_EQ(at(5, 5), QColor(0xF9, 0x6B, 0x61));          // navigation bar
    EXPECT_EQ(at(5, 70), QColor(Qt::white));                // below it
    EXPECT_EQ(at(40, 120), QColor(0x33, 0x99, 0xFF));       // avatar centre
    EXPECT_EQ(at(21.5, 91.5), QColor(0xF5, 0xF5, 0xF5));     // avatar corner cut round
    EXPECT_EQ(at(100, 242), QColor(0xF9, 0x6B, 0x61));      // button background
    EXPECT_EQ(at(270, 385), QColor(0x4C, 0xD9, 0x64));      // switch on
    // The title is white, centred in its label, and as tall as an 18-point
    // Han line at most.
    const QRect titleInk = inkIn(png, QRect(0, 40, 640, 88), QColor(0xF9, 0x6B, 0x61));
    ASSERT_FALSE(titleInk.isEmpty());
    EXPECT_NEAR(titleInk.center().x() / 2.0, 160, 3);
    EXPECT_LE(titleInk.height() / 2.0, 18 + 1);
    EXPECT_GE(titleInk.height() / 2.0, 13);
    // The body text stays inside the frame its label measured.
    const QRectF bodyFrame = body->convertRectToView(body->bounds(), &screen);
    const QRect bodyInk = inkIn(png, QRect(176, 224, 440, 216), QColor(0xF5, 0xF5, 0xF5));
    ASSERT_FALSE(bodyInk.isEmpty());
    EXPECT_GE(bodyInk.top() / 2.0, bodyFrame.top() - 0.5);
    EXPECT_LE(bodyInk.bottom() / 2.0, bodyFrame.bottom() + 0.5);
    EXPECT_GT(body->height(), 2 * Font::helveticaLight(12).lineHeight() - 1);
    // The button title is white on the button, in bold 17.
    const QRect followInk = inkIn(png, QRect(40, 440, 560, 88), QColor(0xF9, 0x6B, 0x61));
    EXPECT_NEAR(followInk.center().x() / 2.0, 160, 3);
    EXPECT_LE(followInk.height() / 2.0, 18);
}
