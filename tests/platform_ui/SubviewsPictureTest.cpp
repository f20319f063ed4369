// A layer that keeps its subviews' picture (a map's pins): after each kind of
// change it looks exactly as the same layer painted directly, and a pan
// draws only what came into sight.
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "platform/ui/View.h"
#include "tests/support/ViewTestSupport.h"

using namespace platform;

namespace {

class Swatch : public View {
public:
    Swatch(const QRectF& frame, QColor colour, View* parent) : View(frame, parent), colour(colour) {}
    void recolour(QColor c)
    {
        colour = c;
        setNeedsDisplay();
    }
    QColor colour;
    int paints = 0;

protected:
    void drawRect(QPainter& p, const QRectF& r) override
    {
        ++paints;
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

// A clipping map-sized view over a layer of overlapping round swatches.
struct Layer {
    View root{QRectF(0, 0, 100, 80)};
    View* layer = nullptr;
    QList<Swatch*> swatches;

    explicit Layer(bool kept)
    {
        root.setBackgroundColor(Color(QColor(230, 225, 200)));
        root.setClipsToBounds(true);
        layer = new View(QRectF(0, 0, 100, 80), &root);
        layer->setKeepsSubviewsPicture(kept);
        for (int i = 0; i < 40; ++i) {
            const QColor c = QColor::fromHsv((i * 37) % 360, 200, 220, i % 3 ? 255 : 160);
            swatches << new Swatch(QRectF((i * 29) % 170 - 30.5, (i * 17) % 120 - 20.25, 23, 29), c, layer);
        }
        // A pin's badge: a change below a subview.
        new Swatch(QRectF(4, 2, 8, 8), Qt::yellow, swatches[3]);
    }
    QImage render(qreal scale) { return testing_support::renderedAt(root, scale); }
    void pan(QPointF by) { layer->setBounds(QRectF(layer->bounds().topLeft() + by, layer->bounds().size())); }
};

// Pixels further than rounding apart: translucent swatches blended into the
// kept picture and then over the background round a level differently from
// ones blended over it directly.
int pixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({qAbs(qRed(pa[x]) - qRed(pb[x])), qAbs(qGreen(pa[x]) - qGreen(pb[x])),
                                    qAbs(qBlue(pa[x]) - qBlue(pb[x])), qAbs(qAlpha(pa[x]) - qAlpha(pb[x]))});
            apart += d > 3;
        }
    }
    return apart;
}

struct Step {
    const char* what;
    std::function<void(Layer&)> apply;
};

TEST(SubviewsPictureTest, AfterEachKindOfChangeTheLayerLooksAsPaintedDirectly)
{
    const std::vector<Step> steps = {
        {"first paint", [](Layer&) {}},
        {"a pan by whole pixels", [](Layer& l) { l.pan({3.5, -2}); }},
        {"a pan the other way", [](Layer& l) { l.pan({-11, 6.5}); }},
        {"a swatch added over others", [](Layer& l) { new Swatch(QRectF(20, 20, 30, 30), Qt::black, l.layer); }},
        {"a swatch inserted behind", [](Layer& l) {
             l.layer->insertSubview(new Swatch(QRectF(30, 10, 30, 30), Qt::white, nullptr), 0);
         }},
        {"a swatch taken off", [](Layer& l) { l.swatches[5]->removeFromSuperview(); }},
        {"a swatch hidden", [](Layer& l) { l.swatches[6]->setHidden(true); }},
        {"a swatch shown again", [](Layer& l) { l.swatches[6]->setHidden(false); }},
        {"a swatch moved", [](Layer& l) { l.swatches[7]->setCenter(QPointF(50, 40)); }},
        {"a swatch faded", [](Layer& l) { l.swatches[8]->setAlpha(0.4); }},
        {"a swatch recoloured", [](Layer& l) { l.swatches[9]->recolour(Qt::darkGreen); }},
        {"a badge recoloured", [](Layer& l) {
             static_cast<Swatch*>(l.swatches[3]->subviews().first())->recolour(Qt::darkBlue);
         }},
        {"a badge moved past its swatch's edge", [](Layer& l) {
             l.swatches[3]->subviews().first()->setCenter(QPointF(30, 14));
         }},
        {"one brought to the front", [](Layer& l) { l.layer->bringSubviewToFront(l.swatches[0]); }},
        {"the front one sent to the back", [](Layer& l) { l.layer->sendSubviewToBack(l.swatches[0]); }},
        {"two exchanged", [](Layer& l) { l.layer->exchangeSubviews(10, 20); }},
        {"a swatch deleted and another made", [](Layer& l) {
             delete l.swatches.takeAt(11);
             l.swatches << new Swatch(QRectF(60, 5, 20, 20), Qt::magenta, l.layer);
         }},
        {"pans across the picture's seams and back", [](Layer& l) {
             const QPointF moves[] = {{7, 0}, {0, 9.5}, {-13, 5}, {21, -17}, {-6, 30}, {-9, -27.5}};
             for (const QPointF& m : moves) {
                 l.pan(m);
                 l.render(2.0);
             }
         }},
        {"a pan further than the layer is wide", [](Layer& l) { l.pan({120, 0}); }},
        {"and back", [](Layer& l) { l.pan({-120, 0}); }},
        {"a pan and a change in one frame", [](Layer& l) {
             l.pan({4, 4});
             l.swatches[12]->setCenter(l.swatches[12]->center() + QPointF(7, -3));
         }},
        {"the map resized", [](Layer& l) {
             l.root.setFrame(QRectF(0, 0, 90, 70));
             l.layer->setFrame(QRectF(0, 0, 90, 70));
         }},
    };
    Layer kept(true);
    Layer direct(false);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(kept);
        step.apply(direct);
        const QImage expected = direct.render(2.0);
        EXPECT_EQ(pixelsApart(kept.render(2.0), expected), 0);
        // The second paint blits what the first kept.
        EXPECT_EQ(pixelsApart(kept.render(2.0), expected), 0);
    }
}

TEST(SubviewsPictureTest, APanDrawsOnlyWhatCameIntoSight)
{
    Layer kept(true);
    kept.render(2.0);
    kept.render(2.0);
    QList<int> before;
    for (Swatch* s : kept.swatches)
        before << s->paints;
    kept.pan({0, 2});
    kept.render(2.0);
    // Only those near the 2-point strip that came into sight at the bottom
    // (a subview is painted within 16 points of what is drawn).
    const qreal strip = kept.layer->bounds().bottom() - 2;
    int drawnAgain = 0;
    int left = 0;
    for (int i = 0; i < kept.swatches.size(); ++i) {
        const bool near = kept.swatches[i]->frame().bottom() > strip - 16;
        if (kept.swatches[i]->paints > before[i]) {
            ++drawnAgain;
            EXPECT_TRUE(near) << i;
        } else {
            left += !near;
        }
    }
    EXPECT_GT(drawnAgain, 0);
    EXPECT_GT(left, 10);
}

TEST(SubviewsPictureTest, ASnapshotAtAnotherScaleLeavesThePictureRight)
{
    Layer kept(true);
    Layer direct(false);
    kept.render(2.0);
    kept.swatches[2]->recolour(Qt::red);
    direct.swatches[2]->recolour(Qt::red);
    EXPECT_EQ(pixelsApart(kept.render(1.0), direct.render(1.0)), 0);
    EXPECT_EQ(pixelsApart(kept.render(2.0), direct.render(2.0)), 0);
    // A window that stays at the other scale takes the picture over.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixelsApart(kept.render(3.0), direct.render(3.0)), 0);
}

TEST(SubviewsPictureTest, APanByAPartOfAPixelLandsOnTheNearestOne)
{
    Layer kept(true);
    Layer nearest(false);
    kept.render(2.0);
    kept.pan({0.25, 0}); // half a pixel at this scale, rounded away from zero
    nearest.pan({0.5, 0});
    EXPECT_EQ(pixelsApart(kept.render(2.0), nearest.render(2.0)), 0);
}

} // namespace
