// A plain Qt widget placed in a view: what lies above it in the tree is
// drawn over it and takes the touches there, through the window's own event
// path; the widget gets the touches where nothing lies above it.
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/HostedLayer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

using namespace platform;

namespace {

// Paints itself green and counts the presses Qt hands it.
class HostedSquare : public QWidget {
public:
    explicit HostedSquare(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::green);
        setPalette(p);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        e->accept();
    }
};

class TappedView : public View {
public:
    using View::View;
    int taps = 0;

protected:
    void touchesBegan(const TouchSet&, const TouchEvent&) override { ++taps; }
    void touchesEnded(const TouchSet&, const TouchEvent&) override {}
};

class HostedWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new View(QRectF(0, 50, 200, 200), &window);
        square = new HostedSquare(host);
        square->setGeometry(0, 0, 200, 200);
        window.setBackgroundColor(Color::whiteColor());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The window as the screen shows it, two pixels a point.
    QImage shot()
    {
        QCoreApplication::processEvents();
        HostedLayer::syncAll();
        QImage image(window.QWidget::size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        window.render(&image);
        return image;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x * 2, y * 2); }

    // A click sent to the window, which hands it to the widget under it.
    void click(int x, int y)
    {
        QCoreApplication::processEvents();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(x, y));
    }

    View* redView(const QRectF& frame, View* parent)
    {
        auto* v = new TappedView(frame, parent);
        v->setBackgroundColor(Color(QColor(Qt::red)));
        return v;
    }

    View window{QRectF(0, 0, 200, 300)};
    View* host = nullptr;
    HostedSquare* square = nullptr;
};

const QColor kGreen(Qt::green);
const QColor kRed(Qt::red);

} // namespace

TEST_F(HostedWidgetTest, NothingAboveLeavesTheWidgetAsQtDrawsIt)
{
    const QImage image = shot();
    EXPECT_EQ(at(image, 100, 150), kGreen);
    const HostedLayer* layer = HostedLayer::of(&window);
    EXPECT_TRUE(!layer || layer->isHidden());
}

TEST_F(HostedWidgetTest, ViewsAboveInAnyBranchAreDrawnOverIt)
{
    // Above it: its own view's subview, a later sibling of that view, and a
    // view deep in a later branch (a window overlay).
    redView(QRectF(10, 10, 30, 30), host);
    redView(QRectF(60, 60, 30, 30), &window);
    auto* overlay = new View(QRectF(0, 0, 200, 300), &window);
    auto* panel = new View(QRectF(100, 100, 100, 100), overlay);
    redView(QRectF(10, 10, 30, 30), panel);
    const QImage image = shot();
    EXPECT_EQ(at(image, 25, 75), kRed);
    EXPECT_EQ(at(image, 75, 75), kRed);
    EXPECT_EQ(at(image, 125, 125), kRed);
    EXPECT_EQ(at(image, 100, 200), kGreen);
    EXPECT_EQ(at(image, 25, 25), QColor(Qt::white));

    // A view below it in the tree stays under it.
    auto* below = redView(QRectF(0, 150, 200, 60), &window);
    window.sendSubviewToBack(below);
    EXPECT_EQ(at(shot(), 100, 200), kGreen);
}

TEST_F(HostedWidgetTest, ViewsAboveAreHiddenMovedFadedClippedAndRemovedAsAnywhere)
{
    View* red = redView(QRectF(20, 70, 40, 40), &window);
    EXPECT_EQ(at(shot(), 40, 90), kRed);

    red->setHidden(true);
    EXPECT_EQ(at(shot(), 40, 90), kGreen);
    red->setHidden(false);

    red->setFrame(QRectF(120, 170, 40, 40));
    QImage image = shot();
    EXPECT_EQ(at(image, 40, 90), kGreen);
    EXPECT_EQ(at(image, 140, 190), kRed);

    red->setAlpha(0.5);
    const QColor faded = at(shot(), 140, 190);
    EXPECT_NEAR(faded.red(), 128, 3);
    EXPECT_NEAR(faded.green(), 128, 3);
    red->setAlpha(1);

    red->setTransform(QTransform::fromScale(0.5, 0.5));
    image = shot();
    EXPECT_EQ(at(image, 140, 190), kRed);
    EXPECT_EQ(at(image, 123, 173), kGreen);
    red->setTransform(QTransform());

    // In a clipping box only the part inside the box shows.
    auto* box = new View(QRectF(20, 70, 40, 40), &window);
    box->setClipsToBounds(true);
    redView(QRectF(0, 0, 80, 80), box);
    image = shot();
    EXPECT_EQ(at(image, 30, 80), kRed);
    EXPECT_EQ(at(image, 80, 130), kGreen);

    red->removeFromSuperview();
    delete red;
    box->removeFromSuperview();
    delete box;
    EXPECT_EQ(at(shot(), 140, 190), kGreen);
    EXPECT_EQ(at(shot(), 30, 80), kGreen);
}

TEST_F(HostedWidgetTest, TheViewOnTopTakesTheTouchAndTheWidgetGetsTheRest)
{
    auto* top = static_cast<TappedView*>(redView(QRectF(20, 70, 40, 40), &window));
    click(40, 90);
    EXPECT_EQ(top->taps, 1);
    EXPECT_EQ(square->presses, 0);
    click(150, 200);
    EXPECT_EQ(top->taps, 1);
    EXPECT_EQ(square->presses, 1);

    // A view the hit test passes over lets the touch through to the widget.
    top->setUserInteractionEnabled(false);
    click(40, 90);
    EXPECT_EQ(square->presses, 2);
    top->setUserInteractionEnabled(true);
    top->setAlpha(0);
    click(40, 90);
    EXPECT_EQ(square->presses, 3);
    top->setAlpha(1);
    top->setHidden(true);
    click(40, 90);
    EXPECT_EQ(square->presses, 4);
    EXPECT_EQ(top->taps, 1);
}

TEST_F(HostedWidgetTest, AWidgetPlacedAfterItsViewsSubviewsStaysBelowThem)
{
    auto* other = new View(QRectF(0, 0, 200, 300), &window);
    auto* button = static_cast<TappedView*>(redView(QRectF(20, 20, 40, 40), other));
    auto* late = new HostedSquare(other);
    late->setGeometry(0, 0, 200, 300);
    late->show();
    const QImage image = shot();
    EXPECT_EQ(at(image, 40, 40), kRed);
    click(40, 40);
    EXPECT_EQ(button->taps, 1);
    EXPECT_EQ(late->presses, 0);
    click(150, 150);
    EXPECT_EQ(late->presses, 1);
}

// Views placed one at a time (a map's pins) move only their own widget:
// the layer stays the topmost widget of the root at once, not only after
// its next update.
TEST_F(HostedWidgetTest, TheLayerStaysOnTopWhileViewsAreAddedAndReordered)
{
    redView(QRectF(20, 70, 40, 40), &window);
    shot();
    const HostedLayer* layer = HostedLayer::of(&window);
    ASSERT_TRUE(layer && !layer->isHidden());
    const auto topWidget = [&] {
        const QObjectList& children = window.children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if ((*it)->isWidgetType())
                return static_cast<QWidget*>(*it);
        }
        return static_cast<QWidget*>(nullptr);
    };
    View* later = redView(QRectF(120, 170, 40, 40), &window);
    EXPECT_EQ(topWidget(), layer);
    View* first = redView(QRectF(120, 70, 40, 40), &window);
    window.sendSubviewToBack(first);
    window.bringSubviewToFront(first);
    EXPECT_EQ(topWidget(), layer);
    // The subviews' widgets keep the tree's order under it.
    const QObjectList& children = window.children();
    EXPECT_LT(children.indexOf(later), children.indexOf(first));
    EXPECT_EQ(at(shot(), 140, 90), kRed);
}

TEST_F(HostedWidgetTest, AWidgetAboveAnotherCoversWhatLiesBetweenThem)
{
    // The first widget's view holds a red mark; a later view hosts a second
    // widget over the mark, which hides it; a view above both shows on both.
    redView(QRectF(60, 100, 40, 40), host);
    auto* upperHost = new View(QRectF(80, 130, 120, 120), &window);
    auto* upper = new HostedSquare(upperHost);
    upper->setGeometry(0, 0, 120, 120);
    upper->show();
    auto* top = new View(QRectF(150, 200, 20, 20), &window);
    top->setBackgroundColor(Color(QColor(Qt::blue)));
    const QImage image = shot();
    EXPECT_EQ(at(image, 70, 170), kRed);    // the mark over the first widget only
    EXPECT_EQ(at(image, 90, 170), kGreen);  // the mark under the second widget
    EXPECT_EQ(at(image, 160, 210), QColor(Qt::blue));
}

TEST_F(HostedWidgetTest, TextEditorsAreDrawnByTheirViewAndNeedNoLayer)
{
    host->removeFromSuperview();
    delete host;
    auto* field = new TextField(QRectF(10, 10, 180, 30), &window);
    field->setText(QStringLiteral("文字"));
    redView(QRectF(0, 0, 50, 50), &window);
    shot();
    const HostedLayer* layer = HostedLayer::of(&window);
    EXPECT_TRUE(!layer || layer->isHidden());
}
