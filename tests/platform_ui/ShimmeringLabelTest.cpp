// The shimmering label: a band of the tint crosses the glyphs on the
// platform clock, and nothing is left ticking once it stops.
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/Font.h"
#include "platform/ui/ShimmeringLabel.h"

#include <QImage>

using namespace platform;

namespace {

// The columns whose ink is tinted red (the text is black on white).
QList<int> tintedColumns(const QImage& img)
{
    QList<int> columns;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100) {
                columns << x;
                break;
            }
        }
    return columns;
}

} // namespace

TEST(ShimmeringLabelTest, TheBandCrossesTheTextOnThePlatformClockAndStopsClean)
{
    ManualClock clock;
    ShimmeringLabel label(QRectF(0, 0, 230, 60));
    label.setBackgroundColor(Color::whiteColor());
    label.setFont(Font::helveticaLight(24));
    label.setTextColor(Qt::black);
    label.setText(QStringLiteral("■■■■■■■■■"));
    label.setShimmerTint(QColor(255, 0, 0));
    label.setGradientWidth(0.1);
    label.setAnimationDuration(1.5);
    EXPECT_FALSE(label.bandCentre());
    EXPECT_TRUE(tintedColumns(label.renderImage(1.0)).isEmpty());

    label.startShimmer();
    EXPECT_TRUE(label.isShimmering());
    EXPECT_GT(clock.pendingCount(), 0);
    struct Case {
        double at;     // seconds since the start
        qreal centre;  // of the band, as a fraction of the width
    };
    const Case cases[] = {{0.375, 0.2}, {0.75, 0.5}, {1.125, 0.8}, {1.875, 0.2}};
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        clock.advanceSeconds(c.at - now);
        now = c.at;
        ASSERT_TRUE(label.bandCentre());
        EXPECT_NEAR(*label.bandCentre(), c.centre, 1e-6);
        const QList<int> tinted = tintedColumns(label.renderImage(1.0));
        ASSERT_FALSE(tinted.isEmpty());
        // Only glyphs under the band, 23 points wide, take the tint.
        const qreal x = 230 * c.centre;
        EXPECT_GE(tinted.first(), x - 12.5);
        EXPECT_LE(tinted.last(), x + 12.5);
    }

    label.stopShimmer();
    EXPECT_FALSE(label.isShimmering());
    EXPECT_TRUE(tintedColumns(label.renderImage(1.0)).isEmpty());
    EXPECT_EQ(clock.pendingCount(), 0);
}
