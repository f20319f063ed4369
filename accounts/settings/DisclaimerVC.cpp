/*
 * Builds a scrolling page around one text label. loadView makes the view from a layout, and
 * viewDidLoad adds the back button and finds or creates the scroll view. initDisclaimerContent
 * then puts the label into that scroll view, so it has to run last.
 */
#include "accounts/settings/DisclaimerVC.h"

#include "core/shell/BNNibView.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Bundle.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Font.h"

#include <QFile>

using namespace platform;

DisclaimerVC::DisclaimerVC(QObject* parent) : OtherBaseViewController(parent) {}

// Gives an empty string when the resource can't be opened, which leaves the page blank. Trailing
// newlines are cut, so "a\n\n" becomes "a"; those inside the text stay.
QString DisclaimerVC::disclaimerText()
{
    QFile file(Bundle::pathForResource(QStringLiteral("texts/disclaimer.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void DisclaimerVC::loadView()
{
    // The class has to be registered by name before the layout is built, and the check keeps a
    // second visit from registering it again.
    if (!Layout::isRegistered(QStringLiteral("platform::ScrollView")))
        Layout::registerClass<ScrollView>(QStringLiteral("platform::ScrollView"));
    setView(screenRootFromLayout(QStringLiteral("DisclaimerVC")));
}

void DisclaimerVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("免责声明"));
    auto* back = new Button(ButtonType::Custom);
    back->setFrame(QRectF(0, 0, 44, 44));
    back->setContentEdgeInsets(EdgeInsets{8, -4, 8, 20});
    back->setImage(Image::named(QStringLiteral("navigationBack.png")), ControlStateNormal);
    back->addTarget(this, [this](Control*) { LeftDown(); }, ControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back, navigationItem()));

    m_disScrollView = view()->findChild<ScrollView*>(QStringLiteral("disScrollView"));
    if (!m_disScrollView) {
        m_disScrollView = new ScrollView(view()->bounds());
        view()->addSubview(m_disScrollView);
    }
    // The height follows the label's frame: 20 + 620 = 640 of 660 on a tall screen, 108 + 620 =
    // 728 of 748 otherwise, so 20 points stay free below.
    m_disScrollView->setContentSize(QSizeF(view()->width(), ShellOverlay::isTallScreen() ? 660 : 748));
    initDisclaimerContent();
    addContentPanToPop();
}

void DisclaimerVC::initDisclaimerContent()
{
    m_label = new Label(QRectF(10, ShellOverlay::isTallScreen() ? 20 : 108, view()->width() - 20, 620));
    m_label->setLineBreakMode(LineBreakMode::WordWrap);
    m_label->setNumberOfLines(0);
    m_label->setFont(Font::helveticaLight(14));
    m_label->setText(disclaimerText());
    m_disScrollView->addSubview(m_label);
}

void DisclaimerVC::LeftDown()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
