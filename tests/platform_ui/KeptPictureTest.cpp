// Views that keep their drawn picture (rows, rounded heads): the picture
// looks as the view drawn directly, is drawn again after any change below
// it and only then, and survives being painted at two scales.
#include <QPainter>
#include <gtest/gtest.h>
#include <functional>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "tests/support/ViewTestSupport.h"

using namespace platform;

namespace {

class KeptPaintCounter : public View {
public:
    using View::View;
    int paints = 0;

protected:
    void drawRect(QPainter& p, const QRectF& r) override
    {
        ++paints;
        p.fillRect(QRectF(r.x() + 2, r.y() + 2, 6.5, 3.25), QColor(200, 30, 40));
    }
};

// A row as the lists have them: a half-white background, a drawn mark, a
// label and a round picture.
struct Row {
    View root{QRectF(0, 0, 120, 160)};
    View* row = nullptr;
    KeptPaintCounter* mark = nullptr;
    KeptPaintCounter* witness = nullptr;
    Label* label = nullptr;
    ImageView* head = nullptr;
    Image picture;

    explicit Row(bool rasterize)
    {
        QImage pixels(20, 20, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(QColor(20, 120, 220));
        picture = Image(pixels, 2.0);
        root.setBackgroundColor(Color(QColor(90, 160, 90)));
        // Half-point edges: whole device pixels at 2x, halves at 1x.
        row = new View(QRectF(0, 10.5, 120, 71.5), &root);
        row->setBackgroundColor(Color::colorWithHex(0xFFFFFF, 0.5));
        row->setShouldRasterize(rasterize);
        mark = new KeptPaintCounter(QRectF(40, 20, 30, 12), row);
        witness = new KeptPaintCounter(QRectF(80, 40, 10, 10), row);
        label = new Label(QRectF(40, 40, 40, 20), row);
        label->setText(QStringLiteral("汪汪 ok"));
        head = new ImageView(QRectF(5, 5, 10, 10), row);
        head->setCornerRadius(5);
        head->setClipsToBounds(true);
        head->setImage(picture);
    }
    QImage render(qreal scale) { return testing_support::renderedAt(root, scale); }
    // As a list shows it from its second frame on (labels then blit their
    // own kept text).
    QImage settled(qreal scale)
    {
        render(scale);
        return render(scale);
    }
    int paints() const { return mark->paints + witness->paints; }
    QRect textPixels(qreal scale) const
    {
        return label ? QRectF(label->convertRectToView(label->bounds(), nullptr).topLeft() * scale,
                              label->size() * scale).toAlignedRect().adjusted(-2, -2, 2, 2)
                     : QRect();
    }
};

// The largest difference of any channel between two pictures of one size,
// outside `skip` (pixels). Glyph edges blend a little differently onto a
// clear picture than onto what lies under them, as a label's own kept text
// already does, so rows compare outside their text.
int largestDifference(const QImage& a, const QImage& b, const QRect& skip = QRect())
{
    int worst = a.size() == b.size() ? 0 : 255;
    for (int y = 0; worst < 255 && y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (skip.contains(x, y))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

} // namespace

TEST(KeptPictureTest, LooksAsDrawnDirectlyAndIsBlittedAfterwards)
{
    for (const qreal scale : {1.0, 2.0}) {
        Row direct(false), kept(false);
        kept.row->setShouldRasterize(true);
        const QImage expected = direct.settled(scale);
        const QRect text = direct.textPixels(scale);
        EXPECT_LE(largestDifference(kept.render(scale), expected, text), 2) << scale;
        const int paints = kept.paints();
        EXPECT_LE(largestDifference(kept.render(scale), expected, text), 2) << scale;
        EXPECT_EQ(kept.paints(), paints) << "painted again unchanged at " << scale;
    }
}

TEST(KeptPictureTest, AnyChangeBelowDrawsItAgainAndNothingElseDoes)
{
    struct Case {
        const char* name;
        std::function<void(Row&)> change;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"a subview's colour", [](Row& r) { r.mark->setBackgroundColor(Color::blackColor()); }, true},
        {"a subview asks for display", [](Row& r) { r.mark->setNeedsDisplay(); }, true},
        {"a subview moves", [](Row& r) { r.mark->setX(41); }, true},
        {"a subview is hidden", [](Row& r) { r.mark->setHidden(true); }, true},
        {"a subview fades", [](Row& r) { r.mark->setAlpha(0.5); }, true},
        {"a subview is added", [](Row& r) { new View(QRectF(0, 0, 4, 4), r.row); }, true},
        {"a subview brought to the front", [](Row& r) { r.row->bringSubviewToFront(r.mark); }, true},
        {"a subview is removed", [](Row& r) { delete r.label; r.label = nullptr; }, true},
        {"a label's text", [](Row& r) { r.label->setText(QStringLiteral("喵")); }, true},
        {"a picture", [](Row& r) { r.head->setImage(Image()); }, true},
        {"the row's own colour", [](Row& r) { r.row->setBackgroundColor(Color::whiteColor()); }, true},
        {"the row's size", [](Row& r) { r.row->setHeight(72); }, true},
        {"the row moves by whole points", [](Row& r) { r.row->setY(30.5); }, false},
        {"the row fades", [](Row& r) { r.row->setAlpha(0.4); }, false},
        {"a subview given its frame again", [](Row& r) { r.mark->setFrame(QRectF(40, 20, 30, 12)); }, false},
        {"a subview shown again while shown", [](Row& r) { r.mark->setHidden(false); }, false},
        {"the front subview brought to the front again", [](Row& r) { r.row->bringSubviewToFront(r.head); }, false},
        {"the back subview sent to the back again", [](Row& r) { r.row->sendSubviewToBack(r.mark); }, false},
        {"a label given its text again", [](Row& r) { r.label->setText(QStringLiteral("汪汪 ok")); }, false},
        {"a picture given again", [](Row& r) { r.head->setImage(r.picture); }, false},
        {"a label told it is not highlighted", [](Row& r) { r.label->setHighlighted(false); }, false},
        {"a picture told it is not highlighted", [](Row& r) { r.head->setHighlighted(false); }, false},
    };
    for (const Case& c : cases) {
        Row kept(true), direct(false);
        kept.render(2.0);
        kept.render(2.0);
        const int witnessPaints = kept.witness->paints;
        c.change(kept);
        c.change(direct);
        const QImage shown = kept.render(2.0);
        EXPECT_EQ(kept.witness->paints > witnessPaints, c.drawnAgain) << c.name;
        // Whatever was kept or drawn again, the row shows what it now is.
        EXPECT_LE(largestDifference(shown, direct.settled(2.0), direct.textPixels(2.0)), 2) << c.name;
    }
}

// On screen at one scale and into a snapshot at another, a view keeps a
// picture for each: painting alternately draws nothing again.
TEST(KeptPictureTest, TwoScalesKeepOnePictureEach)
{
    Row kept(true);
    kept.render(1.0);
    kept.render(2.0);
    const int paints = kept.paints();
    for (int i = 0; i < 3; ++i) {
        kept.render(1.0);
        kept.render(2.0);
    }
    EXPECT_EQ(kept.paints(), paints);
    kept.render(3.0);
    EXPECT_GT(kept.paints(), paints);
}

// Large half-transparent backgrounds are filled in bands; every device
// pixel ends as one plain fill of the same rectangle leaves it, whole or
// fractional edges alike.
TEST(KeptPictureTest, LargeHalfTransparentFillsBlendEveryPixelOnce)
{
    const QRectF frames[] = {QRectF(0, 0, 100, 300), QRectF(3, 7.25, 90, 211.6), QRectF(0, 0.5, 100, 49.5),
                             QRectF(10, 33.3, 80, 97)};
    const QColor colours[] = {QColor(255, 255, 255, 128), QColor(10, 200, 90, 40)};
    for (const QRectF& frame : frames) {
        for (const QColor& colour : colours) {
            View root(QRectF(0, 0, 100, 320));
            root.setBackgroundColor(Color(QColor(40, 40, 160)));
            auto* box = new View(frame, &root);
            box->setBackgroundColor(Color(colour));
            const QImage drawn = root.renderImage(2.0);
            QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(QColor(40, 40, 160));
            {
                QPainter p(&expected);
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
                p.scale(2, 2);
                p.fillRect(frame, colour);
            }
            EXPECT_LE(largestDifference(drawn, expected), 1)
                << frame.y() << " " << frame.height() << " alpha " << colour.alpha();
        }
    }
}
