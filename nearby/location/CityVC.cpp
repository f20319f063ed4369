/*
 * Shows a two-section table, the located city above the list of offered cities, and hands one
 * choice to a delegate before closing. Loading the view starts the city list request and, if no
 * place was handed in, a location fix. Either may finish first, so both paths call matchPlace,
 * which joins the place to the list by title, and then reload the table. Row taps and Back end in
 * report or close, with m_reported letting only the first of them count.
 */
#include "nearby/location/CityVC.h"

#include "core/net/NetOperation.h"
#include "core/shell/PromptManager.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

namespace {

const QString kCityTitleKey = QStringLiteral("title");
const QString kCityAreaIdKey = QStringLiteral("areaId");
// Separate identifiers keep the location row and the city rows in different reuse pools.
const QString kLocationCell = QStringLiteral("LocationCell");
const QString kCityCell = QStringLiteral("Cell");

// Returns a reused cell or builds one with the shared look. The fonts and the translucent
// background (alpha 0.8 * 255 = 204) are set once at creation, while whatever a row may change is
// reset on each call.
TableViewCell* styledCell(TableView* table, const QString& identifier)
{
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(Qt::transparent);
        auto* back = new View;
        back->setBackgroundColor(QColor(255, 255, 255, int(0.8 * 255)));
        cell->setBackgroundView(back);
        cell->textLabel()->setFont(Font::helveticaLight(14));
        cell->textLabel()->setTextColor(Color::darkGrayColor());
    }
    // A reused location cell may still carry the spinner and the disabled selection from the
    // locating state, so both go back to their defaults before the caller fills the row.
    cell->setAccessoryView(nullptr);
    cell->setSelectionStyle(TableViewCellSelectionStyle::Default);
    return cell;
}

} // namespace

CityVC::CityVC(QObject* parent) : ViewController(parent) {}

CityVC::~CityVC()
{
    // The reply handler also checks its QPointer, but cancelling here ends a request whose result
    // nobody would use.
    NetOperation::cancelSlot(m_request);
    // Only the chooser's own locating: the tab under it may locate again.
    LocationController::sharedInstance()->stopLocationFor(this);
}

void CityVC::loadView()
{
    m_tableView = new TableView(QRectF(), TableViewStyle::Plain);
    setView(m_tableView);
}

void CityVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("选择城市"));
    m_backButton = store_pages::addBackButton(this, [this] { goBack(); });
    m_backButton->setContentEdgeInsets(EdgeInsets{8, -4, 8, 20});

    m_tableView->setBackgroundColor(QColor());
    auto* background = new ImageView(Image::named(QStringLiteral("view_bg.png")));
    background->setContentMode(ContentMode::ScaleAspectFill);
    background->setClipsToBounds(true);
    m_tableView->setBackgroundView(background);
    // The rows start below the translucent bar.
    m_tableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    // The offset is the top inset negated, so the table opens scrolled to its very top; change the
    // two together.
    m_tableView->setContentOffset(QPointF(0, -64));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // The reply can arrive after the chooser is gone, so the handler holds a QPointer, which turns
    // null on destruction, and not a bare this.
    QPointer<CityVC> self(this);
    NetOperation::cancelSlot(m_request);
    m_request = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("area/cityList"), std::nullopt,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // Only the operation still held in m_request may fill the list; a reply from a
            // replaced one is dropped.
            if (!self || self->m_request.get() != &op)
                return;
            // Only an accepted list replaces the cities.
            const QVariantMap data = reply.mapFor(QStringLiteral("data"));
            const QVariant areas = data.value(QStringLiteral("areas"));
            // Code 0 alone is not enough: "areas" must also be a list. Otherwise the section keeps
            // what it had, which is no rows on the first load.
            if (code != 0 || areas.typeId() != QMetaType::QVariantList)
                return;
            self->m_arrayCity = areas.toList();
            self->matchPlace();
            self->m_tableView->reloadData();
        },
        {});
    // A place handed in before the view loads suppresses locating. m_isLocated then stays false,
    // and goBack relies on that to tell a handed-in place from one found here.
    if (!placeKnown() && !m_isLocated)
        LocationController::sharedInstance()->beginLocationWithDelegate(this);
    PromptManager::showLoadingPromptView();
}

// Rebuilds the place's "areaId" from the city list. With a place titled "X" carrying id 7 and a
// first listed "X" carrying id 3, the result carries 3. If no listed title matches, or the first
// match has no id, the place ends up without one. Running before the list arrives also strips the
// id; the call made on the list's arrival can then supply it.
void CityVC::matchPlace()
{
    if (!m_dicCurrentCity)
        return;
    // Works on a copy and stores it back at the end, dropping the old id first so that it cannot
    // survive a failed match.
    QVariantMap place = *m_dicCurrentCity;
    place.remove(kCityAreaIdKey);
    for (const QVariant& v : m_arrayCity) {
        const QVariantMap record = v.toMap();
        if (record.value(kCityTitleKey).toString() == place.value(kCityTitleKey).toString()) {
            if (record.contains(kCityAreaIdKey))
                place.insert(kCityAreaIdKey, record.value(kCityAreaIdKey));
            break;
        }
    }
    m_dicCurrentCity = place;
}

// Section 0 has its single row in every state, so the locating and failure texts have somewhere to
// appear. Section 1 is empty until the list arrives.
int CityVC::numberOfRowsInSection(TableView*, int section) { return section == 0 ? 1 : int(m_arrayCity.size()); }

TableViewCell* CityVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    if (path.section == 1) {
        TableViewCell* cell = styledCell(table, kCityCell);
        cell->textLabel()->setText(
            QStringLiteral("  %1").arg(m_arrayCity.value(path.row).toMap().value(kCityTitleKey).toString()));
        return cell;
    }
    TableViewCell* cell = styledCell(table, kLocationCell);
    // The location row has three states, tested in this order: a known place shows its title even
    // if no fix was made here, an unfinished fix shows the spinner, and a finished one without a
    // place shows the failure text. The last two cannot be selected.
    if (placeKnown()) {
        cell->textLabel()->setText(QStringLiteral("  %1").arg(m_dicCurrentCity->value(kCityTitleKey).toString()));
    } else if (!m_isLocated) {
        cell->textLabel()->setText(QStringLiteral("  定位中..."));
        auto* spinner = new ActivityIndicatorView(ActivityIndicatorStyle::Gray);
        spinner->startAnimating();
        cell->setAccessoryView(spinner);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    } else {
        cell->textLabel()->setText(QStringLiteral("  木有获取到城市信息"));
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    return cell;
}

View* CityVC::viewForHeaderInSection(TableView*, int section)
{
    auto* label = new Label;
    label->setBackgroundColor(QColor(255, 255, 255, int(0.7 * 255)));
    label->setFont(Font::helveticaLight(14));
    label->setText(section == 0 ? QStringLiteral("  所在城市") : QStringLiteral("  全部城市"));
    return label;
}

// Returning nothing refuses the selection, so the location row does not react to a tap until there
// is a city to report.
std::optional<IndexPath> CityVC::willSelectRowAtIndexPath(TableView*, const IndexPath& path)
{
    if (path.section == 0 && !placeKnown())
        return std::nullopt;
    return path;
}

void CityVC::didSelectRowAtIndexPath(TableView*, const IndexPath& path)
{
    if (path.section == 1) {
        const QVariant record = m_arrayCity.value(path.row);
        // An entry that is not a map is ignored and the chooser stays open, still able to report
        // another row.
        if (record.typeId() == QMetaType::QVariantMap)
            report(record.toMap());
        return;
    }
    if (placeKnown())
        report(*m_dicCurrentCity);
}

void CityVC::report(const std::optional<QVariantMap>& city)
{
    // One report per chooser: it is on its way out.
    if (m_reported)
        return;
    // Set before the delegate is called, so that a goBack or a second tap arriving during the
    // callback finds the report already made.
    m_reported = true;
    QPointer<CityVC> self(this);
    if (m_delegate)
        m_delegate->cityVCWithCity(this, city);
    // The delegate may have closed the chooser already.
    if (self)
        close();
}

void CityVC::close(bool animated)
{
    // Inside a navigation controller it is the controller that was presented, so that is what gets
    // dismissed, taking the bar along. If nothing presented it, the call does nothing.
    ViewController* presented = navigationController() ? static_cast<ViewController*>(navigationController()) : this;
    if (presented->presentingViewController())
        presented->dismissViewController(animated);
}

// Leaves in one of two ways. If the chooser located the city itself, the delegate is called with
// no city and can still read dicCurrentCity and location from the chooser. With a handed-in place,
// or none, it closes without calling the delegate.
void CityVC::goBack()
{
    if (m_isLocated && placeKnown()) {
        report(std::nullopt);
        return;
    }
    if (m_reported)
        return;
    m_reported = true;
    close();
}

void CityVC::locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city)
{
    // Means that locating has ended, not that it succeeded; the failure callback sets it too. It
    // must be set before the reload, or a row without a place would keep its spinner.
    m_isLocated = true;
    // A fix the geocoder could not name leaves the place unknown.
    if (!city.value(kCityTitleKey).toString().isEmpty()) {
        // The sole assignment of m_location, which is why a handed-in place comes without one.
        m_location = controller->location();
        m_dicCurrentCity = city;
        matchPlace();
    }
    m_tableView->reloadData();
}

void CityVC::locationControllerDidFailWithError(LocationController*, int)
{
    // The error code is not used: whatever the cause, the row changes from the spinner to the
    // failure text, unless a place is already known.
    m_isLocated = true;
    m_tableView->reloadData();
}
