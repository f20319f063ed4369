/*
 * Runs the services tab: it locates the member, lets a city be chosen and opens the store list for
 * a kind picked on the wheel. Two cities are kept apart: m_dicCurrentCity is the located one,
 * unset until there is a fix, and m_dicChooseCity is the one searched. Location results end in
 * showState, which swaps the animated picture and its text. The wheel and the city chooser both
 * finish in openStoreList, which passes on m_selectedMenu and m_dicChooseCity, so these must be up
 * to date before it is called.
 */
#include "nearby/services/ServiceVC.h"

#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "nearby/services/SSuggestVC.h"
#include "nearby/services/ServiceKinds.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "widgets/BNGifView.h"

#include <QTimer>

using namespace platform;

namespace {

const QString kServiceTitleKey = QStringLiteral("title");
constexpr qreal kWheelSide = 285;
constexpr int kResetDelayMs = 100;
constexpr quint32 kChooserBarColour = 0xF96B61;

// Gives the search a city before anything is located or chosen, so m_dicChooseCity is never unset
// when the list opens. It has no subtitle, which only a located city is asked for.
QVariantMap fallbackCity()
{
    return {{QStringLiteral("title"), QStringLiteral("北京市")},
            {QStringLiteral("areaId"), QStringLiteral("2")},
            {QStringLiteral("status"), QStringLiteral("1")}};
}

} // namespace

// Starts with kind 0, "不限", so a list opened through the city chooser before the wheel was used
// searches all kinds.
ServiceVC::ServiceVC(QObject* parent)
    : TabBarMainBaseVC(parent), m_dicChooseCity(fallbackCity()), m_selectedMenu(getMenuTitle(0))
{
}

QString ServiceVC::getMenuTitle(int index) { return service_kinds::title(index); }

void ServiceVC::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    View* root = view();
    const qreal width = root->width();
    const bool shortScreen = !ShellOverlay::isTallScreen();

    // Short screens get a fixed 320 by 480 area instead of the root view's own size.
    m_scrollView = new ScrollView(shortScreen ? QRectF(0, 0, 320, 480) : root->bounds());
    m_scrollView->setContentSize(shortScreen ? QSizeF(320, 480) : root->bounds().size());
    m_scrollView->setBackgroundColor(QColor(239, 236, 234));
    // The page sits 30 points lower than the bar leaves room for.
    m_scrollView->setTransform(QTransform::fromTranslate(0, 30));
    root->addSubview(m_scrollView);

    m_titleButton = new Button(ButtonType::Custom);
    m_titleButton->setFrame(QRectF(0, 0, 200, 44));
    m_titleButton->setTitleColor(Qt::white, ControlStateNormal);
    m_titleButton->titleLabel()->setFont(Font::systemFont(16));
    m_titleButton->addTarget(this, [this](Control*) { cityStart(); }, ControlEventTouchUpInside);
    navigationItem()->setTitleView(m_titleButton);
    updateTitle(m_dicChooseCity.value(kServiceTitleKey).toString());

    m_locationLabel = new Label;
    m_locationLabel->setFrame(QRectF(40, kOffset + 85 - 8, width - 80, 40));
    m_locationLabel->setBackgroundColor(Qt::transparent);
    m_locationLabel->setTextColor(Color::grayColor());
    m_locationLabel->setTextAlignment(TextAlignment::Center);
    m_locationLabel->setFont(Font::systemFont(14));
    m_locationLabel->setNumberOfLines(2);
    m_scrollView->addSubview(m_locationLabel);

    m_locationControl = new Control(QRectF(130, kOffset, 60, 85));
    m_locationControl->addTarget(this, [this](Control*) { locationStart(); }, ControlEventTouchUpInside);
    m_scrollView->addSubview(m_locationControl);

    // Centres the wheel: on a 320-point width its left edge is at (320 - 285) / 2 = 17.5.
    m_turnplateView = new TurnplateView(QRectF((width - kWheelSide) / 2, kOffset + 120, kWheelSide, kWheelSide));
    m_turnplateView->setDelegate(this);
    m_scrollView->addSubview(m_turnplateView);

    m_suggestButton = new Button(ButtonType::Custom);
    m_suggestButton->setImage(Image::named(QStringLiteral("btn_suggest.png")), ControlStateNormal);
    m_suggestButton->setImage(Image::named(QStringLiteral("btn_suggest_press.png")), ControlStateHighlighted);
    m_suggestButton->setFrame(ShellOverlay::isTallScreen() ? QRectF(260, 450, 45, 20) : QRectF(260, 420 + 26, 45, 20));
    m_suggestButton->addTarget(this, [this](Control*) { suggestStart(); }, ControlEventTouchUpInside);
    m_scrollView->addSubview(m_suggestButton);

    // Comes last because showState adds to the scroll view and reorders the label and the tap area
    // made above.
    showState(QStringLiteral("locating.gif"), QStringLiteral("定位中..."));
}

void ServiceVC::viewWillAppear(bool animated)
{
    TabBarMainBaseVC::viewWillAppear(animated);
    // The located city comes back as the one searched; before the first fix
    // the last chosen one stays.
    if (m_dicCurrentCity)
        m_dicChooseCity = *m_dicCurrentCity;
    updateTitle(m_dicChooseCity.value(kServiceTitleKey).toString());
}

void ServiceVC::viewDidAppear(bool animated)
{
    TabBarMainBaseVC::viewDidAppear(animated);
    // Locating starts afresh on each appearance and is stopped in viewWillDisappear, so this
    // screen does not stay registered while it is covered by a pushed one.
    LocationController::sharedInstance()->beginLocationWithDelegate(this);
}

void ServiceVC::viewWillDisappear(bool animated)
{
    TabBarMainBaseVC::viewWillDisappear(animated);
    LocationController::sharedInstance()->stopLocationFor(this);
}

void ServiceVC::updateTitle(const QString& cityTitle)
{
    // Before viewDidLoad there is no button; the city is kept in m_dicChooseCity and the title is
    // set once the button exists.
    if (m_titleButton)
        m_titleButton->setTitle(QStringLiteral("啵啵服务 [ %1 ▾ ]").arg(cityTitle), ControlStateNormal);
}

void ServiceVC::showState(const QString& gif, const QString& text)
{
    const QRectF frame(130, kOffset, 60, 85);
    // Each state gets a new picture view. The old one leaves the page at once but is deleted
    // later, from the event loop, so it is not destroyed in the middle of the current call.
    if (m_gifView) {
        m_gifView->removeFromSuperview();
        m_gifView->deleteLater();
    }
    m_gifName = gif;
    m_gifView = BNGifView::initWithFileName(gif);
    m_gifView->setFrame(frame);
    m_scrollView->addSubview(m_gifView);
    m_gifView->start();
    m_locationLabel->setText(text);
    // The new picture was added on top of everything, so the order is rebuilt from the bottom up:
    // picture, text, tap area.
    m_scrollView->bringSubviewToFront(m_gifView);
    m_scrollView->bringSubviewToFront(m_locationLabel);
    // The tap area stays over the picture.
    m_scrollView->bringSubviewToFront(m_locationControl);
}

void ServiceVC::locationStart()
{
    // A tap on the picture tries again. The last located city is kept meanwhile, so a failed retry
    // does not lose it.
    showState(QStringLiteral("locating.gif"), QStringLiteral("定位中..."));
    LocationController::sharedInstance()->beginLocationWithDelegate(this);
}

void ServiceVC::locationSuccess()
{
    // Reads the city from m_dicCurrentCity, so callers must store it there first.
    if (!m_dicCurrentCity)
        return;
    showState(QStringLiteral("located.gif"), m_dicCurrentCity->value(QStringLiteral("subtitle")).toString());
    // A new fix also replaces a city chosen by hand, both in the search and in the title.
    m_dicChooseCity = *m_dicCurrentCity;
    updateTitle(m_dicCurrentCity->value(kServiceTitleKey).toString());
}

// Changes the picture and the text, nothing else: an earlier fix and the searched city stay in
// use. Codes other than 0 and 1 leave the display as it is.
void ServiceVC::locationError(int code)
{
    if (code == 0)
        showState(QStringLiteral("unlocated.gif"), QStringLiteral("定位失败"));
    else if (code == 1)
        showState(QStringLiteral("locatedenied.gif"), QStringLiteral("定位失败，请在“设置”中“隐私”选项打开定位服务"));
}

void ServiceVC::locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city)
{
    // A fix the geocoder could not name is no city to search in.
    if (city.value(kServiceTitleKey).toString().isEmpty()) {
        locationError(0);
        return;
    }
    // Position and city are stored together, since openStoreList later treats the position as
    // lying in m_dicCurrentCity.
    m_location = controller->location();
    m_dicCurrentCity = city;
    locationSuccess();
}

void ServiceVC::locationControllerDidFailWithError(LocationController*, int code) { locationError(code); }

void ServiceVC::cityStart()
{
    auto* chooser = new CityVC;
    chooser->setDelegate(this);
    // May be unset when there is no fix yet; the chooser can then find the city itself, and
    // cityVCWithCity takes it over.
    chooser->setDicCurrentCity(m_dicCurrentCity);
    // The chooser gets its own navigation stack, whose bar is styled here because it does not
    // belong to this tab's stack.
    auto* stack = new NavigationController(chooser);
    NavigationBar* bar = stack->navigationBar();
    bar->setTintColor(colorWithHex(kChooserBarColour));
    BarTitleTextAttributes attributes;
    attributes.color = QColor(Qt::white);
    attributes.font = Font::systemFont(18);
    bar->setTitleTextAttributes(attributes);
    bar->setBackgroundImage(Image::fromColor(colorWithHex(kChooserBarColour, 0.9)), BarMetrics::Default);
    presentViewController(stack, true);
}

void ServiceVC::suggestStart()
{
    if (NavigationController* navi = navigationController())
        navi->pushViewController(new SSuggestVC, true);
}

void ServiceVC::openStoreList()
{
    NavigationController* navi = navigationController();
    ViewController* list = ScreenRegistry::create(QStringLiteral("StoreListVC"));
    // The list is created before the check, so it has to be deleted when there is no stack to push
    // it on; deleting null does nothing.
    if (!navi || !list) {
        delete list;
        return;
    }
    ScreenRegistry::set(list, "selectedMenu", m_selectedMenu);
    ScreenRegistry::set(list, "dicChooseCity", m_dicChooseCity);
    // The member's position only goes with the city the member is in.
    if (m_location && m_dicCurrentCity && m_dicChooseCity.value(kServiceTitleKey) == m_dicCurrentCity->value(kServiceTitleKey))
        ScreenRegistry::set(list, "location", QVariant::fromValue(*m_location));
    navi->pushViewController(list, true);
    // Resets the wheel 100 ms after the push begins instead of during it. The wheel is also the
    // timer's context object, so the reset is dropped if the wheel is destroyed first.
    QTimer::singleShot(kResetDelayMs, m_turnplateView, [wheel = m_turnplateView] {
        if (wheel)
            wheel->resetView();
    });
}

void ServiceVC::turnplateViewAtIndex(TurnplateView*, int index)
{
    // Stays set after the list closes, so a city chosen later opens the list with the same kind.
    m_selectedMenu = getMenuTitle(index);
    openStoreList();
}

void ServiceVC::cityVCWithCity(CityVC* chooser, const std::optional<QVariantMap>& city)
{
    if (chooser) {
        // The chooser's findings fill gaps only; a position or city this screen already has is not
        // replaced.
        if (chooser->location() && !m_location)
            m_location = chooser->location();
        if (!m_dicCurrentCity && chooser->dicCurrentCity()) {
            m_dicCurrentCity = chooser->dicCurrentCity();
            // Sets the searched city to the located one, so it must run before the chosen city is
            // applied below, or it would overwrite the choice.
            locationSuccess();
        }
    }
    // Without a city the search keeps the current one, and the list still opens.
    if (city) {
        m_dicChooseCity = *city;
        updateTitle(m_dicChooseCity.value(kServiceTitleKey).toString());
    }
    openStoreList();
    // The chooser leaves at once, over the list just pushed. It was
    // presented by the screen filling the window, not by this one.
    if (chooser)
        chooser->close(false);
}
