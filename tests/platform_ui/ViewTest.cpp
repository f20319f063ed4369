#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

#include "platform/foundation/FirstFrame.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

using namespace platform;
namespace first_frame = platform::first_frame;

namespace {

QColor pixelAt(const QImage& image, qreal x, qreal y, qreal scale = 1.0)
{
    return image.pixelColor(int(x * scale), int(y * scale));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Records the touches a view receives.
class TouchView : public View {
public:
    using View::View;
    QStringList log;
    QPointF lastLocation;

protected:
    void touchesBegan(const TouchSet& t, const TouchEvent&) override
    {
        log << QStringLiteral("began");
        lastLocation = t.first()->locationInView(this);
    }
    void touchesMoved(const TouchSet& t, const TouchEvent&) override
    {
        log << QStringLiteral("moved");
        lastLocation = t.first()->locationInView(this);
    }
    void touchesEnded(const TouchSet& t, const TouchEvent&) override
    {
        log << QStringLiteral("ended");
        lastLocation = t.first()->locationInView(this);
    }
    void touchesCancelled(const TouchSet&, const TouchEvent&) override { log << QStringLiteral("cancelled"); }
};

class LayoutCounter : public View {
public:
    using View::View;
    int layouts = 0;
    int windowMoves = 0;
    std::function<void()> onLayout;

protected:
    void layoutSubviews() override
    {
        ++layouts;
        if (onLayout)
            onLayout();
    }
    void didMoveToWindow() override { ++windowMoves; }
};

// Counts its paints.
class PaintCounter : public View {
public:
    using View::View;
    int paints = 0;

protected:
    void drawRect(QPainter&, const QRectF&) override { ++paints; }
};

} // namespace

TEST(ColorTest, HexGivesChannelsAndIgnoresHighBits)
{
    EXPECT_EQ(colorWithHex(0xFFFFFF).qcolor(), QColor(255, 255, 255));
    EXPECT_EQ(colorWithHex(0x000000).qcolor(), QColor(0, 0, 0));
    EXPECT_EQ(colorWithHex(0x1FF0000).qcolor(), colorWithHex(0xFF0000).qcolor());
    const QColor c = Color::colorWithHex(0xF96B61, 0.9).qcolor();
    EXPECT_EQ(c.red(), 0xF9);
    EXPECT_EQ(c.green(), 0x6B);
    EXPECT_EQ(c.blue(), 0x61);
    EXPECT_NEAR(c.alphaF(), 0.9, 0.01);
}

// A view given the geometry it already has (rows laid out again on every
// reload) tells nobody; a real change is told once.
TEST(ViewGeometryTest, UnchangedGeometryIsNotAnnounced)
{
    View root(QRectF(0, 0, 100, 100));
    auto* v = new View(QRectF(10, 10, 20, 20), &root);
    int changes = 0;
    QObject::connect(v, &View::frameChanged, [&] { ++changes; });
    v->setFrame(QRectF(10, 10, 20, 20));
    v->setCenter(QPointF(20, 20));
    v->setBounds(QRectF(0, 0, 20, 20));
    v->setX(10);
    EXPECT_EQ(changes, 0);
    v->setFrame(QRectF(11, 10, 20, 20));
    EXPECT_EQ(changes, 1);
    v->setHeight(30);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(v->frame(), QRectF(11, 10, 20, 30));
}

TEST(ViewGeometryTest, AccessorsChangeOneQuantity)
{
    View v(QRectF(10, 20, 100, 50));
    EXPECT_DOUBLE_EQ(v.x(), 10);
    EXPECT_DOUBLE_EQ(v.y(), 20);
    EXPECT_DOUBLE_EQ(v.width(), 100);
    EXPECT_DOUBLE_EQ(v.height(), 50);
    EXPECT_EQ(v.center(), QPointF(60, 45));
    v.setY(30.5);
    EXPECT_EQ(v.frame(), QRectF(10, 30.5, 100, 50));
    v.setWidth(80);
    EXPECT_EQ(v.frame(), QRectF(10, 30.5, 80, 50));
    v.setHeight(10);
    EXPECT_EQ(v.frame(), QRectF(10, 30.5, 80, 10));
    v.setCenterX(100);
    EXPECT_EQ(v.frame(), QRectF(60, 30.5, 80, 10));
    v.setCenterY(0);
    EXPECT_EQ(v.frame(), QRectF(60, -5, 80, 10));
    v.setBoundsKeepOrigin(QRectF(99, 99, 5, 6));
    EXPECT_EQ(v.frame(), QRectF(60, -5, 5, 6));
    EXPECT_EQ(v.bounds(), QRectF(0, 0, 5, 6));
    v.setOrigin(QPointF(1, 2));
    v.setSize(QSizeF(3, 4));
    EXPECT_EQ(v.frame(), QRectF(1, 2, 3, 4));
}

TEST(ViewGeometryTest, ConversionsBetweenNestedViews)
{
    View root(QRectF(0, 0, 320, 568));
    auto* a = new View(QRectF(10, 20, 200, 200), &root);
    auto* b = new View(QRectF(5, 7, 50, 50), a);
    auto* c = new View(QRectF(100, 100, 10, 10), &root);
    EXPECT_EQ(b->convertPointToView(QPointF(1, 1), &root), QPointF(16, 28));
    EXPECT_EQ(b->convertPointToView(QPointF(1, 1), nullptr), QPointF(16, 28));
    EXPECT_EQ(b->convertPointToView(QPointF(0, 0), c), QPointF(-85, -73));
    EXPECT_EQ(root.convertPointToView(QPointF(16, 28), b), QPointF(1, 1));
    EXPECT_EQ(b->convertRectToView(QRectF(0, 0, 10, 10), &root), QRectF(15, 27, 10, 10));
    EXPECT_EQ(c->convertRectFromView(QRectF(15, 27, 10, 10), b), QRectF(-70, -46, 10, 10));
    // A scrolled superview moves its subviews.
    a->setBounds(QRectF(0, 50, 200, 200));
    EXPECT_EQ(b->convertPointToView(QPointF(0, 0), &root), QPointF(15, -23));
    // A transform turns conversions too.
    a->setBounds(QRectF(0, 0, 200, 200));
    a->setTransform(QTransform::fromScale(2, 2));
    // a's centre (110, 120) stays; (0,0) of a is at 110 - 200 = -90.
    EXPECT_EQ(a->convertPointToView(QPointF(0, 0), &root), QPointF(-90, -80));
    EXPECT_EQ(a->frame(), QRectF(-90, -80, 400, 400));
}

TEST(ViewGeometryTest, SubviewWidgetsFollowAScrolledSuperviewAndHiddenOnesOnceShown)
{
    View root(QRectF(0, 0, 200, 200));
    auto* shown = new View(QRectF(10, 20, 30, 30), &root);
    auto* hidden = new View(QRectF(50, 60, 30, 30), &root);
    hidden->setHidden(true);
    root.setBounds(QRectF(5, -10, 200, 200));
    EXPECT_EQ(shown->QWidget::geometry(), QRect(5, 30, 30, 30));
    hidden->setHidden(false);
    EXPECT_EQ(hidden->QWidget::geometry(), QRect(45, 70, 30, 30));
}

TEST(ViewHierarchyTest, SubviewOrderAndTags)
{
    View root(QRectF(0, 0, 100, 100));
    auto* a = new View(&root);
    auto* b = new View(&root);
    auto* c = new View(&root);
    EXPECT_EQ(root.subviews(), (QList<View*>{a, b, c}));
    root.bringSubviewToFront(a);
    EXPECT_EQ(root.subviews(), (QList<View*>{b, c, a}));
    root.sendSubviewToBack(c);
    EXPECT_EQ(root.subviews(), (QList<View*>{c, b, a}));
    auto* d = new View;
    root.insertSubviewBelow(d, b);
    EXPECT_EQ(root.subviews(), (QList<View*>{c, d, b, a}));
    auto* e = new View;
    root.insertSubviewAbove(e, b);
    EXPECT_EQ(root.subviews(), (QList<View*>{c, d, b, e, a}));
    root.insertSubview(a, 0);
    EXPECT_EQ(root.subviews(), (QList<View*>{a, c, d, b, e}));
    e->setTag(7);
    auto* deep = new View(e);
    deep->setTag(9);
    EXPECT_EQ(root.viewWithTag(9), deep);
    EXPECT_EQ(root.viewWithTag(7), e);
    EXPECT_EQ(root.viewWithTag(42), nullptr);
    EXPECT_EQ(deep->superview(), e);
    EXPECT_TRUE(deep->isDescendantOfView(&root));
    e->removeFromSuperview();
    EXPECT_EQ(e->superview(), nullptr);
    EXPECT_EQ(root.viewWithTag(9), nullptr);
    EXPECT_FALSE(deep->isDescendantOfView(&root));
    // Moving a view to another superview takes it out of the first.
    b->addSubview(c);
    EXPECT_EQ(root.subviews(), (QList<View*>{a, d, b}));
    EXPECT_EQ(c->superview(), b);
    delete e;
}

// A view under an opaque later sibling is not painted; anything that lets it
// show through (a partial, translucent, turned or rounded cover, a cover on a
// fraction of a pixel, a child or shadow reaching out) keeps it painted.
TEST(ViewRenderTest, ViewsUnderAnOpaqueSiblingAreNotPainted)
{
    struct Case {
        const char* name;
        std::function<void(View* under, View* cover)> setUp;
        bool painted;
    };
    const Case cases[] = {
        {"opaque full cover", [](View*, View*) {}, false},
        {"cover smaller than the view", [](View*, View* c) { c->setFrame(QRectF(0, 0, 100, 99)); }, true},
        {"translucent colour", [](View*, View* c) { c->setBackgroundColor(Color::blackColor().withAlpha(0.9)); }, true},
        {"cover with alpha", [](View*, View* c) { c->setAlpha(0.99); }, true},
        {"hidden cover", [](View*, View* c) { c->setHidden(true); }, true},
        {"rounded cover", [](View*, View* c) { c->setCornerRadius(4); }, true},
        {"turned cover", [](View*, View* c) { c->setTransform(QTransform().rotate(1)); }, true},
        {"cover on a fraction of a pixel",
         [](View* u, View* c) {
             u->setFrame(QRectF(0, 0, 100, 99.6));
             c->setFrame(QRectF(0, 0, 100, 99.6));
         },
         true},
        {"child reaching out", [](View* u, View*) { new View(QRectF(90, 90, 30, 30), u); }, true},
        {"shadow",
         [](View* u, View*) {
             u->setShadowOpacity(0.5);
             u->setShadowColor(QColor(Qt::black));
         },
         true},
    };
    for (const Case& c : cases) {
        View root(QRectF(0, 0, 120, 120));
        auto* under = new PaintCounter(QRectF(0, 0, 100, 100), &root);
        auto* cover = new View(QRectF(0, 0, 100, 100), &root);
        cover->setBackgroundColor(Color::blackColor());
        c.setUp(under, cover);
        const QImage img = root.renderImage(2.0);
        EXPECT_EQ(under->paints > 0, c.painted) << c.name;
        if (!c.painted) {
            EXPECT_EQ(pixelAt(img, 50, 50, 2.0), QColor(Qt::black)) << c.name;
        }
    }
}

// A still picture that is opaque over the whole of its view covers a view
// under it as an opaque colour does (the black ground under a loaded photo);
// a picture with any see-through pixel, one that leaves part of the view
// empty, or one still loading (no picture) leaves what is under it painted.
TEST(ViewRenderTest, ViewsUnderAnOpaquePictureAreNotPainted)
{
    const auto picture = [](const QSize& px, const QColor& fill, bool hole) {
        QImage pixels(px, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(fill);
        if (hole)
            pixels.setPixelColor(px.width() - 1, px.height() - 1, Qt::transparent);
        return Image(pixels, 2.0);
    };
    struct Case {
        const char* name;
        Image image;
        ContentMode mode;
        bool painted;
    };
    const Case cases[] = {
        {"opaque, stretched", picture(QSize(200, 200), Qt::red, false), ContentMode::ScaleToFill, false},
        {"opaque, filled", picture(QSize(100, 300), Qt::red, false), ContentMode::ScaleAspectFill, false},
        {"opaque, fitted with bars", picture(QSize(100, 300), Qt::red, false), ContentMode::ScaleAspectFit, true},
        {"opaque, smaller and centred", picture(QSize(100, 100), Qt::red, false), ContentMode::Center, true},
        {"one see-through pixel", picture(QSize(200, 200), Qt::red, true), ContentMode::ScaleToFill, true},
        {"half see-through", picture(QSize(200, 200), QColor(255, 0, 0, 128), false), ContentMode::ScaleToFill, true},
        {"no picture yet", Image(), ContentMode::ScaleToFill, true},
    };
    for (const Case& c : cases) {
        View root(QRectF(0, 0, 120, 120));
        auto* under = new PaintCounter(QRectF(0, 0, 100, 100), &root);
        under->setBackgroundColor(Color::blackColor());
        auto* photo = new ImageView(QRectF(0, 0, 100, 100), &root);
        photo->setContentMode(c.mode);
        photo->setImage(c.image);
        const QImage img = root.renderImage(2.0);
        EXPECT_EQ(under->paints > 0, c.painted) << c.name;
        if (!c.painted) {
            EXPECT_EQ(pixelAt(img, 50, 50, 2.0), QColor(Qt::red)) << c.name;
            EXPECT_EQ(pixelAt(img, 99.5, 0, 2.0), QColor(Qt::red)) << c.name;
        }
    }
    // A picture shown later over the same view counts once it is opaque.
    View root(QRectF(0, 0, 100, 100));
    auto* under = new PaintCounter(QRectF(0, 0, 100, 100), &root);
    auto* photo = new ImageView(QRectF(0, 0, 100, 100), &root);
    photo->setImage(picture(QSize(200, 200), QColor(255, 0, 0, 128), false));
    root.renderImage(2.0);
    EXPECT_EQ(under->paints, 1);
    photo->setImage(picture(QSize(200, 200), Qt::blue, false));
    const QImage img = root.renderImage(2.0);
    EXPECT_EQ(under->paints, 1);
    EXPECT_EQ(pixelAt(img, 10, 10, 2.0), QColor(Qt::blue));
}

// Inside a clipping view, a subview whose painting cannot reach the clip
// (the lower part of a tall row below the window's edge) is not painted;
// one near enough for its glyphs to reach in, one casting a shadow into
// it, or one with a child reaching in still is.
TEST(ViewRenderTest, ViewsOutsideTheClipAreNotPainted)
{
    struct Case {
        const char* name;
        QRectF frame;
        std::function<void(View*)> setUp;
        bool painted;
    };
    const Case cases[] = {
        {"inside", QRectF(10, 10, 20, 20), [](View*) {}, true},
        {"across the edge", QRectF(10, 90, 20, 20), [](View*) {}, true},
        {"just below the edge", QRectF(10, 104, 20, 20), [](View*) {}, true},
        {"far below the edge", QRectF(10, 130, 20, 20), [](View*) {}, false},
        {"far right of the edge", QRectF(140, 10, 20, 20), [](View*) {}, false},
        {"shadow cast into it",
         QRectF(10, 130, 20, 20),
         [](View* v) {
             v->setShadowOpacity(0.5);
             v->setShadowColor(QColor(Qt::black));
             v->setShadowOffset(QSizeF(0, -30));
         },
         true},
        {"child reaching into it", QRectF(10, 130, 20, 20),
         [](View* v) { new View(QRectF(0, -40, 10, 10), v); }, true},
        {"clipped child reaching into it", QRectF(10, 130, 20, 20),
         [](View* v) {
             v->setClipsToBounds(true);
             new View(QRectF(0, -40, 10, 10), v);
         },
         false},
    };
    for (const Case& c : cases) {
        View root(QRectF(0, 0, 200, 200));
        auto* box = new View(QRectF(0, 0, 100, 100), &root);
        box->setClipsToBounds(true);
        auto* v = new PaintCounter(c.frame, box);
        c.setUp(v);
        root.renderImage(2.0);
        EXPECT_EQ(v->paints > 0, c.painted) << c.name;
        // Without a clip around it, everything is painted (a kept picture of
        // the whole view).
        v->paints = 0;
        box->setClipsToBounds(false);
        root.renderImage(2.0);
        EXPECT_GT(v->paints, 0) << c.name;
    }
}

TEST(ViewRenderTest, AlphaComposesToChildren)
{
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Color::whiteColor());
    auto* parent = new View(QRectF(0, 0, 100, 100), &root);
    parent->setAlpha(0.5);
    auto* child = new View(QRectF(10, 10, 20, 20), parent);
    child->setBackgroundColor(Color::blackColor());
    auto* child2 = new View(QRectF(60, 60, 20, 20), parent);
    child2->setBackgroundColor(Color::blackColor());
    child2->setAlpha(0.5);
    const QImage img = root.renderImage(1.0);
    // Black at half over white: mid grey; at a quarter: light grey.
    EXPECT_NEAR(pixelAt(img, 20, 20).red(), 128, 3);
    EXPECT_NEAR(pixelAt(img, 70, 70).red(), 191, 3);
    EXPECT_EQ(pixelAt(img, 50, 50), QColor(Qt::white));
}

// A faded or rounded view is drawn through a picture of its own at the
// target's pixel density: on a 2x device that is 2x its points, and its
// stripes of one device pixel land exactly as they do without the picture.
TEST(ViewRenderTest, FadedAndRoundedViewsAreDrawnAtTheDevicesPixels)
{
    struct Stripes : View {
        using View::View;
        void drawRect(QPainter& p, const QRectF& r) override
        {
            if (p.device() && p.device()->devType() == QInternal::Image)
                pictureSize = static_cast<QImage*>(p.device())->size();
            for (qreal x = 0; x < r.width(); x += 1.0)
                p.fillRect(QRectF(x, 0, 0.5, r.height()), Qt::black);
        }
        QSize pictureSize;
    };
    const auto draw = [](bool faded, bool rounded, QSize* pictureSize) {
        View root(QRectF(0, 0, 60, 40));
        root.setBackgroundColor(Color::whiteColor());
        auto* box = new View(QRectF(10, 10, 40, 20), &root);
        box->setAlpha(faded ? 0.5 : 1.0);
        box->setClipsToBounds(rounded);
        box->setCornerRadius(rounded ? 4 : 0);
        auto* stripes = new Stripes(QRectF(0, 0, 40, 20), box);
        QImage target(120, 80, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(2.0);
        target.fill(Qt::white);
        {
            QPainter p(&target);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            root.renderInSuperview(p);
        }
        if (pictureSize)
            *pictureSize = stripes->pictureSize;
        return target;
    };
    const QImage plain = draw(false, false, nullptr);
    for (const bool rounded : {false, true}) {
        QSize picture;
        const QImage layered = draw(!rounded, rounded, &picture);
        EXPECT_EQ(picture, QSize(80, 40)) << "rounded " << rounded;
        // Away from the corners, every device pixel as without the picture
        // (faded: half of it).
        QStringList wrong;
        for (int x = 30; x < 90; ++x) {
            const int expected = rounded ? qRed(plain.pixel(x, 40)) : 255 - (255 - qRed(plain.pixel(x, 40))) / 2;
            if (std::abs(qRed(layered.pixel(x, 40)) - expected) > 2)
                wrong << QStringLiteral("%1: %2 for %3").arg(x).arg(qRed(layered.pixel(x, 40))).arg(expected);
        }
        EXPECT_TRUE(wrong.isEmpty()) << "rounded " << rounded << ": " << wrong.join(", ").toStdString();
    }
}

// A line's background (a border one or two device pixels across) a whole
// number of device pixels in size but placed between pixels (in a row of a
// list whose rows are not whole pixels high) fills whole pixels: as many as
// its size, starting within half a pixel of its place, each blended fully.
// One a fraction of a pixel across keeps its partial coverage rather than
// vanishing.
TEST(ViewRenderTest, BackgroundsBetweenDevicePixelsFillWholePixels)
{
    struct Case {
        const char* name;
        QColor colour;
        qreal top;     // points, in a 2x target
        qreal width;   // points
        int rows;      // device rows expected fully filled; -1: not whole pixels
    };
    const Case cases[] = {
        {"translucent hairline, on pixels", QColor(255, 255, 255, 51), 10, 0.5, 214},
        {"translucent hairline, a third off", QColor(255, 255, 255, 51), 10 + 1.0 / 6, 0.5, 214},
        {"translucent hairline, two thirds off", QColor(255, 255, 255, 51), 10 + 2.0 / 6, 0.5, 214},
        {"opaque line, a third off", QColor(200, 30, 30), 10 + 1.0 / 6, 1, 214},
        {"narrower than a pixel", QColor(255, 255, 255, 51), 10 + 1.0 / 6, 0.2, -1},
    };
    const QColor ground(20, 40, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View root(QRectF(0, 0, 20, 140));
        root.setBackgroundColor(Color(ground));
        auto* row = new View(QRectF(0, c.top, 20, 107), &root);
        auto* line = new View(QRectF(5, 0, c.width, 107), row);
        line->setBackgroundColor(Color(c.colour));
        QImage target(40, 280, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(2.0);
        {
            QPainter p(&target);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            root.renderInSuperview(p);
        }
        // The colour over the ground, as one full blend.
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(ground);
        {
            QPainter p(&expected);
            p.fillRect(QRect(0, 0, 1, 1), c.colour);
        }
        const QColor full = expected.pixelColor(0, 0);
        int first = -1, filled = 0, partial = 0;
        for (int y = 0; y < target.height(); ++y) {
            const QColor px = target.pixelColor(10, y);
            if (near(px, full, 1)) {
                if (first < 0)
                    first = y;
                ++filled;
            } else if (!near(px, ground, 1)) {
                ++partial;
            }
        }
        if (c.rows < 0) {
            EXPECT_EQ(filled, 0);
            EXPECT_GT(partial, 200);
            continue;
        }
        EXPECT_EQ(filled, c.rows);
        EXPECT_EQ(partial, 0);
        EXPECT_LE(std::abs(first - c.top * 2), 0.5);
    }
}

TEST(ViewRenderTest, HiddenClipsCornerRadiusAndBorder)
{
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Color::whiteColor());
    auto* box = new View(QRectF(10, 10, 40, 40), &root);
    box->setBackgroundColor(colorWithHex(0xFF0000));
    auto* overflow = new View(QRectF(30, 30, 40, 40), box);
    overflow->setBackgroundColor(colorWithHex(0x0000FF));
    QImage img = root.renderImage(2.0);
    // Not clipping: the child shows outside its superview.
    EXPECT_TRUE(near(pixelAt(img, 60, 60, 2), QColor(0, 0, 255)));
    box->setClipsToBounds(true);
    img = root.renderImage(2.0);
    EXPECT_TRUE(near(pixelAt(img, 60, 60, 2), Qt::white));
    EXPECT_TRUE(near(pixelAt(img, 45, 45, 2), QColor(0, 0, 255)));
    box->setCornerRadius(10);
    img = root.renderImage(2.0);
    EXPECT_TRUE(near(pixelAt(img, 11, 11, 2), Qt::white));      // corner cut
    EXPECT_TRUE(near(pixelAt(img, 49, 49, 2), Qt::white));      // child's corner cut too
    EXPECT_TRUE(near(pixelAt(img, 20, 30, 2), QColor(255, 0, 0)));
    box->setBorderWidth(2);
    box->setBorderColor(QColor(0, 255, 0));
    img = root.renderImage(2.0);
    EXPECT_TRUE(near(pixelAt(img, 10.5, 30, 2), QColor(0, 255, 0)));
    overflow->setHidden(true);
    img = root.renderImage(2.0);
    EXPECT_TRUE(near(pixelAt(img, 45, 45, 2), QColor(255, 0, 0)));
}

TEST(ViewRenderTest, TransformsMoveThePicture)
{
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Color::whiteColor());
    auto* v = new View(QRectF(40, 40, 20, 20), &root);
    v->setBackgroundColor(Color::blackColor());
    v->setTransform(QTransform::fromTranslate(30, 0));
    QImage img = root.renderImage(1.0);
    EXPECT_EQ(pixelAt(img, 50, 50), QColor(Qt::white));
    EXPECT_EQ(pixelAt(img, 80, 50), QColor(Qt::black));
    v->setTransform(QTransform::fromScale(2, 2));
    img = root.renderImage(1.0);
    EXPECT_EQ(pixelAt(img, 32, 32), QColor(Qt::black));
    EXPECT_EQ(pixelAt(img, 28, 28), QColor(Qt::white));
    v->setTransform(QTransform().rotate(45));
    img = root.renderImage(1.0);
    EXPECT_EQ(pixelAt(img, 50, 38), QColor(Qt::black));  // a corner now points up
    EXPECT_EQ(pixelAt(img, 41, 41), QColor(Qt::white));
    // A quarter turn about y leaves an edge-on sliver: nothing wide shows.
    v->setTransform(perspectiveTurnY(89.9));
    img = root.renderImage(1.0);
    EXPECT_EQ(pixelAt(img, 45, 50), QColor(Qt::white));
    v->setTransform(perspectiveTurnY(30));
    img = root.renderImage(1.0);
    EXPECT_EQ(pixelAt(img, 50, 50), QColor(Qt::black));
    EXPECT_EQ(pixelAt(img, 40, 50), QColor(Qt::white));  // narrower than before
}

TEST(ViewRenderTest, ShadowFallsOutsideTheView)
{
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Color::whiteColor());
    auto* v = new View(QRectF(20, 20, 40, 40), &root);
    v->setBackgroundColor(Color::whiteColor());
    v->setShadowColor(Qt::black);
    v->setShadowOpacity(1.0);
    v->setShadowOffset(QSizeF(10, 10));
    v->setShadowRadius(1);
    const QImage img = root.renderImage(1.0);
    EXPECT_LT(pixelAt(img, 65, 65).red(), 100);
    EXPECT_EQ(pixelAt(img, 15, 15), QColor(Qt::white));
    EXPECT_EQ(pixelAt(img, 40, 40), QColor(Qt::white));
}

// At start, a clipping view hidden under an opaque sibling is laid out on
// the turn after the first frame rather than before it; asked directly, it
// lays out at once.
TEST(ViewLayoutTest, CoveredViewsLayOutAfterTheFirstFrame)
{
    if (first_frame::hasBeenShown())
        GTEST_SKIP() << "a window already painted in this process";
    View::setLayoutCoveredViewsAfterFirstFrame(true);
    View root(QRectF(0, 0, 100, 100));
    auto* under = new LayoutCounter(QRectF(0, 0, 100, 100), &root);
    under->setClipsToBounds(true);
    auto* inner = new LayoutCounter(QRectF(0, 0, 50, 50), under);
    auto* unclipped = new LayoutCounter(QRectF(0, 0, 100, 100), &root);
    auto* cover = new View(QRectF(0, 0, 100, 100), &root);
    cover->setBackgroundColor(Color::whiteColor());
    bool shownAtUnderLayout = false, shownAtUnclippedLayout = true;
    under->onLayout = [&] { shownAtUnderLayout = first_frame::hasBeenShown(); };
    unclipped->onLayout = [&] { shownAtUnclippedLayout = first_frame::hasBeenShown(); };

    root.show();
    ASSERT_TRUE(testing_support::waitFor([&] { return under->layouts == 1 && inner->layouts == 1; }));
    EXPECT_TRUE(shownAtUnderLayout) << "laid out before the first frame";
    EXPECT_EQ(unclipped->layouts, 1);
    EXPECT_FALSE(shownAtUnclippedLayout) << "what it holds could reach out: laid out first";

    // After the first frame everything is laid out as usual.
    under->setNeedsLayout();
    root.repaint();
    EXPECT_EQ(under->layouts, 2);
    View::setLayoutCoveredViewsAfterFirstFrame(false);
}

// A frame lays out what it draws: a hidden subtree waits until it shows,
// and the frame that shows it lays it out before drawing it.
TEST(ViewLayoutTest, AFrameLaysOutAHiddenSubtreeOnlyOnceItShows)
{
    View root(QRectF(0, 0, 100, 100));
    auto* panel = new LayoutCounter(QRectF(0, 0, 100, 100), &root);
    auto* inner = new LayoutCounter(QRectF(0, 0, 50, 50), panel);
    panel->setHidden(true);
    auto* shown = new LayoutCounter(QRectF(0, 0, 10, 10), &root);
    root.renderImage(1.0);
    EXPECT_EQ(shown->layouts, 1);
    EXPECT_EQ(panel->layouts, 0);
    EXPECT_EQ(inner->layouts, 0);

    panel->setHidden(false);
    root.renderImage(1.0);
    EXPECT_EQ(panel->layouts, 1);
    EXPECT_EQ(inner->layouts, 1);
    // Asked directly, hidden views lay out at once.
    panel->setHidden(true);
    inner->setNeedsLayout();
    root.layoutIfNeeded();
    EXPECT_EQ(inner->layouts, 2);
}

// A pass over a laid-out tree skips it, yet reaches every view that asks
// again, however deep, whenever it asks and however it came into the tree.
TEST(ViewLayoutTest, APassReachesEveryViewThatAsksAndOnlyThose)
{
    View root(QRectF(0, 0, 100, 100));
    auto* mid = new LayoutCounter(QRectF(0, 0, 100, 100), &root);
    auto* leaf = new LayoutCounter(QRectF(0, 0, 10, 10), mid);
    auto* sibling = new LayoutCounter(QRectF(0, 0, 10, 10), &root);
    root.layoutIfNeeded();
    EXPECT_EQ(mid->layouts, 1);
    EXPECT_EQ(leaf->layouts, 1);

    leaf->setNeedsLayout();
    root.layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 2);
    EXPECT_EQ(mid->layouts, 1);

    // Built apart and laid out, then asked again before it joins the tree.
    View apart(QRectF(0, 0, 50, 50));
    auto* inner = new LayoutCounter(QRectF(0, 0, 10, 10), &apart);
    apart.layoutIfNeeded();
    inner->setNeedsLayout();
    mid->addSubview(inner);
    root.layoutIfNeeded();
    EXPECT_EQ(inner->layouts, 2);

    // A layout asking a view the pass has already passed: the next one.
    sibling->onLayout = [leaf] { leaf->setNeedsLayout(); };
    sibling->setNeedsLayout();
    root.layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 2);
    sibling->onLayout = nullptr;
    root.layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 3);
    root.layoutIfNeeded();
    EXPECT_EQ(leaf->layouts, 3);
    EXPECT_EQ(sibling->layouts, 2);

    // Moved out and back, the superview follows the lists.
    EXPECT_EQ(inner->superview(), mid);
    inner->removeFromSuperview();
    EXPECT_EQ(inner->superview(), nullptr);
    sibling->addSubview(inner);
    EXPECT_EQ(inner->superview(), sibling);
    EXPECT_TRUE(inner->isDescendantOfView(&root));
}

TEST(ViewLayoutTest, LayoutRunsOnDemandAndAutoresizes)
{
    LayoutCounter root(QRectF(0, 0, 100, 100));
    root.layoutIfNeeded();
    const int first = root.layouts;
    EXPECT_EQ(first, 1);
    root.layoutIfNeeded();
    EXPECT_EQ(root.layouts, 1);
    root.setNeedsLayout();
    EXPECT_TRUE(testing_support::waitFor([&] { return root.layouts == 2; }, 2000));
    auto* child = new View(QRectF(10, 10, 80, 20), &root);
    child->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    root.setSize(QSizeF(200, 150));
    EXPECT_EQ(child->frame(), QRectF(10, 60, 180, 20));
    root.layoutIfNeeded();
    EXPECT_EQ(root.layouts, 3);
    root.setSize(QSizeF(200, 150));
    root.layoutIfNeeded();
    EXPECT_EQ(root.layouts, 3);  // same size: no new layout
}

// Unhiding a view that lies in no window opens no window: the shown window
// keeps the activation (and with it the focus), and the view shows as it is
// added to it.
TEST(ViewWindowTest, AViewInNoWindowUnhiddenOpensNoWindow)
{
    View root(QRectF(0, 0, 100, 100));
    root.show();
    ASSERT_TRUE(testing_support::waitFor([&] { return QApplication::activeWindow() == &root; }));
    auto* shown = new View(QRectF(0, 0, 10, 10));
    shown->setHidden(true);
    shown->setHidden(false);
    auto* hidden = new View(QRectF(0, 0, 10, 10));
    hidden->setHidden(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown->isHidden());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->windowHandle(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &root);

    root.addSubview(shown);
    root.addSubview(hidden);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(hidden->isHidden());
    hidden->setHidden(false);
    EXPECT_TRUE(hidden->isVisible());
    // Taken out again, it keeps its state for the next window.
    hidden->removeFromSuperview();
    hidden->setHidden(true);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->windowHandle(), nullptr);
    delete hidden;
}

TEST(ViewWindowTest, EnterAndLeaveHooks)
{
    View window(QRectF(0, 0, 100, 100));
    auto* v = new LayoutCounter(QRectF(0, 0, 10, 10));
    window.addSubview(v);
    EXPECT_FALSE(v->isInWindow());
    window.show();
    EXPECT_TRUE(v->isInWindow());
    EXPECT_EQ(v->windowMoves, 1);
    v->removeFromSuperview();
    EXPECT_FALSE(v->isInWindow());
    EXPECT_EQ(v->windowMoves, 2);
    window.addSubview(v);
    EXPECT_TRUE(v->isInWindow());
    EXPECT_EQ(v->windowMoves, 3);
}

TEST(ViewTouchTest, MouseBecomesTouchesOnTheHitView)
{
    View window(QRectF(0, 0, 200, 200));
    auto* under = new TouchView(QRectF(0, 0, 200, 200), &window);
    auto* top = new TouchView(QRectF(50, 50, 50, 50), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(60, 70));
    QTest::mouseMove(&window, QPoint(65, 75));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(66, 76));
    EXPECT_EQ(top->log, (QStringList{"began", "moved", "ended"}));
    EXPECT_EQ(top->lastLocation, QPointF(16, 26));
    EXPECT_TRUE(under->log.isEmpty());
    // Not taking touches: they fall through to the view below.
    top->setUserInteractionEnabled(false);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(under->log, (QStringList{"began", "ended"}));
    // Hit testing is by transformed position, not widget geometry.
    top->setUserInteractionEnabled(true);
    top->log.clear();
    top->setTransform(QTransform::fromTranslate(100, 0));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(160, 70));
    EXPECT_EQ(top->log, (QStringList{"began", "ended"}));
}

TEST(ViewTouchTest, ObserverSeesTouchesAndCanCancelDelivery)
{
    struct Taker : TouchObserver {
        int seen = 0;
        void touchEvent(TouchPhase phase, const TouchSet& touches, const TouchEvent&) override
        {
            ++seen;
            if (phase == TouchPhase::Moved)
                touches.first()->cancelDelivery();
        }
    } taker;
    View::addTouchObserver(&taker);
    View window(QRectF(0, 0, 100, 100));
    auto* v = new TouchView(QRectF(0, 0, 100, 100), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(20, 20));
    QTest::mouseMove(&window, QPoint(30, 30));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(30, 30));
    View::removeTouchObserver(&taker);
    EXPECT_EQ(v->log, (QStringList{"began", "cancelled"}));
    EXPECT_EQ(taker.seen, 4);
}
