// Every first-use guide, hint and tip lays its text inside the window, on the
// 4-inch and on the 3.5-inch screen: its labels, and the lines of text drawn
// into its pictures (where each picture's tool wrote them down).
#include "app/AppScreens.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/tab/VBGroupVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/Window.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "posts/compose/VBPostPublishVC.h"
#include "posts/help/VBHelpOnlineVC.h"
#include "tests/support/SessionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "timemachine/drawer/MyTimelineGuides.h"
#include "timemachine/drawer/VBMyTMGuide1View.h"
#include "tools/fixture-service/DemoData.h"
#include "wall/tab/ContentWallVC.h"
#include "widgets/VBImageHintView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::spin;

namespace {

// A piece of text with the rectangle its words really fill, so labels and pictures can be checked
// alike.
struct PlacedText {
    QString text;
    QRectF box;  // in the window
};

// The pictures of the bundle that have text drawn in, and where it lies.
const QList<std::pair<Image, QJsonArray>>& picturesWithText()
{
    // Read once, on the first call; the later calls for every picture in every view use the same
    // list.
    static const QList<std::pair<Image, QJsonArray>> pictures = [] {
        QList<std::pair<Image, QJsonArray>> out;
        // One file known to be in the bundle serves to find the directory; the others are listed
        // from there, so a new picture with a texts file joins the check by itself.
        const QString any = Bundle::pathForResource(QStringLiteral("images/copiedToWallGuideImageI5.texts.json"));
        const QDir images = QFileInfo(any).dir();
        for (const QString& file : images.entryList({QStringLiteral("*.texts.json")})) {
            QFile f(images.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // "copiedToWallGuideImageI5.texts.json" becomes "copiedToWallGuideImageI5", the name
            // the picture is loaded by.
            const QString name = file.chopped(int(QStringLiteral(".texts.json").size()));
            out.append({Image::named(name), QJsonDocument::fromJson(f.readAll()).array()});
        }
        return out;
    }();
    return pictures;
}

// The texts a member sees in the window: every shown label's, and every line
// drawn into a shown picture, placed as the picture is drawn.
void collectTexts(View* view, View* window, QList<PlacedText>& out)
{
    // Returning here drops the subviews too, since nothing inside a hidden or nearly transparent
    // view can be seen.
    if (view->isHidden() || view->alpha() <= 0.01)
        return;
    if (auto* label = qobject_cast<Label*>(view); label && !label->text().isEmpty()) {
        const QRectF bounds = label->bounds();
        // A label is often wider than its words, so the width the text needs is measured and
        // capped at the label's own.
        const qreal width = std::min(label->sizeThatFits(QSizeF(bounds.width(), 10000)).width(), bounds.width());
        const QRectF lines = label->textRect();
        // Moves the box to where the words stand. With a label 200 wide and text 120 wide, centred
        // text starts 40 further right and right-aligned text 80.
        qreal x = lines.x();
        if (label->textAlignment() == TextAlignment::Center)
            x += (bounds.width() - width) / 2;
        else if (label->textAlignment() == TextAlignment::Right)
            x += bounds.width() - width;
        out.append({label->text(), label->convertRectToView(QRectF(x, lines.y(), width, lines.height()), window)});
    }
    if (auto* picture = qobject_cast<ImageView*>(view); picture && !picture->image().isNull()) {
        for (const auto& [image, places] : picturesWithText()) {
            // The view does not tell its picture's name, so the match is made by comparing the
            // images themselves.
            if (!(picture->image() == image))
                continue;
            // The content mode may shrink, stretch or shift the picture inside its view, so the
            // places have to be mapped to the rectangle it is really drawn in.
            const QRectF drawn = contentRect(picture->contentMode(), image.size(), picture->bounds());
            // An image 640 wide drawn 320 wide gives a factor of 0.5, so text noted at x = 100
            // lies 50 from the drawn picture's left edge.
            const qreal sx = drawn.width() / image.width();
            const qreal sy = drawn.height() / image.height();
            for (const QJsonValue& v : places) {
                const QJsonObject o = v.toObject();
                const QRectF box(drawn.x() + o.value("x").toDouble() * sx, drawn.y() + o.value("y").toDouble() * sy,
                                 o.value("width").toDouble() * sx, o.value("height").toDouble() * sy);
                out.append({o.value("text").toString(), picture->convertRectToView(box, window)});
            }
        }
    }
    for (View* sub : view->subviews())
        collectTexts(sub, window, out);
}

// One guide, hint or tip and how its screen lays it.
struct Overlay {
    const char* name;
    // The function puts a controller it makes into keep, which holds it alive until the overlay
    // has been measured.
    std::function<void(std::vector<std::unique_ptr<QObject>>& keep)> show;
    bool hasText = true;  // the usage hint is a picture without words
};

class OverlayTextTest : public testing_support::ServiceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The base class comes first, because the service and its address are used below.
        ServiceTest::SetUp();
        fixture::installDemoData(service());
        registerAppScreens();
        DataCenter::singleton().setBaseUrlString(baseUrl());
        m_prompts = std::make_shared<testing_support::RecordingPrompts>();
        setCorePrompts(m_prompts);
        // Overlays that slide or fade in stand at their final place at once, so the test measures
        // that and not a point on the way.
        Animations::setCompletesImmediately(true);
    }
    void TearDown() override
    {
        // The window goes first, then the state shared by the whole process is put back, so that
        // the next test does not inherit a user, prompts or a screen size.
        closeWindow();
        Animations::setCompletesImmediately(false);
        VovePortal::share().setUser(nullptr);
        PromptManager::sharedInstance()->resetForTesting();
        setCorePrompts(nullptr);
        DataCenter::setScreenSize({});
        ServiceTest::TearDown();
    }
    void closeWindow()
    {
        // Cleared before the window is destroyed, so nothing can find the dead window. On the
        // first call there is no window yet, and resetting the empty pointer does nothing.
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        spin(10);
    }
    // A fresh installation with a window of the height.
    void showWindow(qreal height)
    {
        closeWindow();
        // First-use guides depend on what was shown before, so each overlay gets fresh storage;
        // with the old one, an earlier guide could keep a later one from appearing.
        m_sandbox = std::make_unique<testing_support::FreshSandbox>();
        // Set before the window and its views are made, because they may lay themselves out by the
        // screen size.
        DataCenter::setScreenSize(QSizeF(320, height));
        m_window = std::make_unique<Window>(QRectF(0, 0, 320, height));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        m_window->setRootViewController(new NavigationController(new MainBaseViewController));
    }

    std::shared_ptr<testing_support::RecordingPrompts> m_prompts;
    std::unique_ptr<Window> m_window;
};

TEST_P(OverlayTextTest, EveryGuideHintAndTipKeepsItsTextInsideTheWindow)
{
    const qreal height = GetParam();
    using Keep = std::vector<std::unique_ptr<QObject>>;
    // Turns one step of the guide, given as a pointer to a member function, into a function of the
    // form the table needs. The steps differ in that call alone.
    const auto timelineStep = [](void (VBMyTMGuide1View::*step)(bool)) {
        return [step](Keep&) {
            auto* guide = BNNibView::create<VBMyTMGuide1View>();
            (guide->*step)(true);
            ShellOverlay::addInTurn(guide, {});
        };
    };
    const Overlay overlays[] = {
        {"photo wall's guide", [](Keep& keep) {
             // The controller is never put on screen; it is made just to call the method that
             // shows its guide.
             auto* wall = new ContentWallVC;
             keep.emplace_back(wall);
             wall->contentPublishTraining();
         }},
        {"group tab's guide", [](Keep& keep) {
             auto* tab = new VBGroupVC;
             keep.emplace_back(tab);
             tab->postPublishTraining();
         }},
        {"help tab's publish guide", [](Keep& keep) {
             auto* help = new VBHelpOnlineVC;
             keep.emplace_back(help);
             help->postPublishTraining();
         }},
        {"help tab's usage hint", [](Keep& keep) {
             auto* help = new VBHelpOnlineVC;
             keep.emplace_back(help);
             help->helpHintView();
         },
         false},
        {"post composer's copy-to-wall guide", [](Keep& keep) {
             auto* composer = new VBPostPublishVC;
             keep.emplace_back(composer);
             composer->copiedToWallTraining();
         }},
        {"time machine's member-add step", timelineStep(&VBMyTMGuide1View::setForMemberAdd)},
        {"time machine's drawer step", timelineStep(&VBMyTMGuide1View::setForDrawer)},
        {"time machine's publish step", timelineStep(&VBMyTMGuide1View::setForPublish)},
        {"longest tip", [](Keep&) {
             VBPoboTipsView::poboTipsWithText(QStringLiteral("我的时光机中记录的疫苗、用药、疾病等信息会自动生成专属病历哦"));
         }},
        {"login tip", [](Keep&) { VBPoboOperateTipsView::loginTipsWithConfirm([] {}); }},
    };
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.name);
        showWindow(height);
        // Made after the window and gone at the end of the round, so no controller outlives the
        // window its overlay was shown in.
        Keep keep;
        overlay.show(keep);
        spin(20);
        const QRectF window = m_window->bounds();
        QList<PlacedText> texts;
        // The root page lies beneath the overlay and its texts are not under test, so its view is
        // left out.
        for (View* v : ShellOverlay::appWindowSubviews())
            if (v != m_window->rootViewController()->view())
                collectTexts(v, m_window.get(), texts);
        // Without this an overlay that failed to appear would pass, since the loop below would
        // have nothing to check. It also holds the usage hint to having no words.
        EXPECT_EQ(!texts.isEmpty(), overlay.hasText);
        for (const PlacedText& t : texts) {
            SCOPED_TRACE(t.text.toStdString());
            // Half a point is allowed on each side for rounding: on the short screen a box may
            // reach from -0.5 to 320.5 across and to 480.5 down.
            EXPECT_GE(t.box.left(), window.left() - 0.5);
            EXPECT_LE(t.box.right(), window.right() + 0.5);
            EXPECT_GE(t.box.top(), window.top() - 0.5);
            EXPECT_LE(t.box.bottom(), window.bottom() + 0.5);
        }
        keep.clear();
    }
}

// The 4-inch height and the 3.5-inch one; each runs as a test of its own, with its own SetUp and
// TearDown.
INSTANTIATE_TEST_SUITE_P(BothHeights, OverlayTextTest, ::testing::Values(568, 480));

} // namespace
