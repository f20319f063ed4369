/*
 * Lets the member pick a city from a table of provinces, with a bar of letters at the right edge
 * for jumping. The data is read once in the constructor, and each section is one province with its
 * cities as rows. A touch on the bar becomes a position, then a province name, then a section to
 * scroll to. A chosen row changes the user object at once, and the service's answer later either
 * saves the city to the stored account or undoes the change.
 */
#include "accounts/settings/VBCityModifyVC.h"

#include "core/net/NetLayer.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"

#include <QFile>
#include <QJsonDocument>
#include <QPainter>

using namespace platform;

// --- VBCityIndexBar ----------------------------------------------------------------------

VBCityIndexBar::VBCityIndexBar(const QRectF& frame, QWidget* parent) : View(frame, parent) {}

void VBCityIndexBar::setLetters(const QStringList& letters)
{
    m_letters = letters;
    // Both drawing and hit testing divide the height by the number of letters, so a new list needs
    // a redraw to keep the picture true to the touches.
    setNeedsDisplay();
}

// Divides the bar into equal bands. With 15 letters on a height of 300 a band is 20 high: y = 45
// gives 2, and y = 300 gives 15, which is past the end and so becomes -1. The first test also
// prevents a division by zero.
int VBCityIndexBar::indexAt(const QPointF& point) const
{
    if (m_letters.isEmpty() || height() <= 0)
        return -1;
    const qreal step = height() / m_letters.size();
    const int index = int(point.y() / step);
    return (index >= 0 && index < m_letters.size()) ? index : -1;
}

void VBCityIndexBar::drawRect(QPainter& painter, const QRectF& rect)
{
    View::drawRect(painter, rect);
    if (m_letters.isEmpty())
        return;
    painter.setPen(QColor(0xFD, 0x81, 0x88));
    painter.setFont(Font::helveticaLight(12).qfont());
    // The same band height as in indexAt, so that a touch on a letter selects that letter.
    const qreal step = height() / m_letters.size();
    for (int i = 0; i < m_letters.size(); ++i)
        painter.drawText(QRectF(0, i * step, width(), step), Qt::AlignCenter, m_letters.at(i));
}

void VBCityIndexBar::chooseAt(const TouchSet& touches)
{
    if (touches.isEmpty())
        return;
    const int index = indexAt(touches.first()->locationInView(this));
    // A finger moving within one band reports it once, not at each move event. Leaving the letters
    // keeps m_last, so sliding back into the same band stays silent.
    if (index < 0 || index == m_last)
        return;
    m_last = index;
    if (onChoose)
        onChoose(index);
}

void VBCityIndexBar::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    // Forgets the previous touch, so that touching the same letter again scrolls there again.
    m_last = -1;
    chooseAt(touches);
}

void VBCityIndexBar::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    chooseAt(touches);
}

// --- VBCityModifyVC -------------------------------------------------------------------------

VBCityModifyVC::VBCityModifyVC(QObject* parent) : MainBaseViewController(parent)
{
    m_cities = readCitiesData();
    // This list and the next are parallel, 15 entries each: position 2 is "C" here and "重庆" there.
    // Add, remove or reorder entries in both at once, or letters will lead to the wrong province.
    m_cityIndexes = {"A", "B", "C", "F", "G", "H", "J", "L", "N", "Q", "S", "T", "X", "Y", "Z"};
    m_cityNamesToIndex = {"安徽", "北京", "重庆", "福建", "广东", "河北", "江苏", "辽宁",
                          "内蒙古", "青海", "上海", "天津", "新疆", "云南", "浙江"};
}

VBCityModifyVC::~VBCityModifyVC()
{
    // The table may outlive this controller for a moment, so it must not keep calling an object
    // that is being destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QVariantList VBCityModifyVC::readCitiesData()
{
    QFile file(bundleFilePath(QStringLiteral("cityData.jsonText")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // A file that can't be opened, isn't valid JSON or doesn't hold an array gives an empty list,
    // and the table then has no sections.
    return doc.isArray() ? doc.toVariant().toList() : QVariantList();
}

void VBCityModifyVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("城市选择"));
    m_tableView = new TableView(view()->bounds(), TableViewStyle::Plain);
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setBackgroundColor(Color::clearColor());
    // The 64-point inset matches the top of the index bar below, so the first rows and the letters
    // start at the same height.
    m_tableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_tableView->setRowHeight(30);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    m_indexBar = new VBCityIndexBar(QRectF(300, 64, 20, m_tableView->height() - 64));
    m_indexBar->setBackgroundColor(Color::whiteColor());
    m_indexBar->setLetters(m_cityIndexes);
    m_indexBar->onChoose = [this](int index) { chooseIndex(index); };
    view()->addSubview(m_indexBar);
}

QVariantList VBCityModifyVC::citiesOf(int section) const
{
    // QList::value returns an empty value for a section out of range, so a bad index leads to an
    // empty map here, not to an invalid access.
    return listFor(m_cities.value(section).toMap(), QStringLiteral("citys"));
}

int VBCityModifyVC::sectionIndexForProvince(const QString& province) const
{
    for (int i = 0; i < m_cities.size(); ++i) {
        const QString title = textFor(mapFor(m_cities.at(i).toMap(), QStringLiteral("prov")), QStringLiteral("title"));
        // A partial match, since a title may be longer than the short name: "内蒙古" would find
        // "内蒙古自治区". The first hit wins.
        if (title.contains(province))
            return i;
    }
    return 0;
}

void VBCityModifyVC::chooseIndex(int index)
{
    // With no data there are no sections, so this also stops the fallback section 0 of
    // sectionIndexForProvince from being used on an empty table.
    if (!m_tableView || index < 0 || index >= m_tableView->numberOfSections() || index >= m_cityNamesToIndex.size())
        return;
    const int section = sectionIndexForProvince(m_cityNamesToIndex.at(index));
    // Scrolling needs a row 0 to aim at; a province without cities is left alone.
    if (m_tableView->numberOfRowsInSection(section) > 0)
        m_tableView->scrollToRowAtIndexPath(IndexPath::forRow(0, section), TableViewScrollPosition::Top, true);
}

int VBCityModifyVC::numberOfRowsInSection(TableView*, int section)
{
    return int(citiesOf(section).size());
}

View* VBCityModifyVC::viewForHeaderInSection(TableView* table, int section)
{
    auto* label = new Label(QRectF(0, 0, table->width(), 20));
    label->setFont(Font::helveticaLight(14));
    label->setBackgroundColor(Color::white(1.0, 0.7));
    label->setText(QStringLiteral("    %1").arg(
        textFor(mapFor(m_cities.value(section).toMap(), QStringLiteral("prov")), QStringLiteral("title"))));
    return label;
}

TableViewCell* VBCityModifyVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("VBCityModifyVC"));
    // The font is set once at creation and survives reuse, while the text belongs to the row and
    // is set on every call.
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("VBCityModifyVC"));
        cell->textLabel()->setFont(Font::helveticaLight(14));
    }
    cell->textLabel()->setText(
        QStringLiteral("    %1").arg(textFor(citiesOf(path.section).value(path.row).toMap(), QStringLiteral("title"))));
    return cell;
}

void VBCityModifyVC::didSelectRowAtIndexPath(TableView*, const IndexPath& path)
{
    chooseCity(path);
}

// The screen closes without waiting for the service, so the callbacks below hold no pointer to it,
// only a weak reference to the user and the city values.
void VBCityModifyVC::chooseCity(const IndexPath& path)
{
    const QString city = textFor(citiesOf(path.section).value(path.row).toMap(), QStringLiteral("title"));
    const auto user = VovePortal::share().user();
    if (user && !city.isEmpty()) {
        // Taken before setCity overwrites it; this is the value that a failed request puts back.
        const QVariant oldCity = user->value(VBUser::City);
        user->setCity(city);
        // The account row follows the service: a refused or lost city goes
        // back to the old one; a call cancelled by a newer one changes nothing.
        std::weak_ptr<VBUser> member = user;
        // On acceptance the account is written only if the same user object is still the current
        // one, so a reply arriving after a logout or a change of account stores nothing.
        NetLayer::setUserCityWithCityName(
            city,
            [member, city] {
                // Only the city: other edits may still wait for their reply.
                if (const auto u = member.lock(); u && u == VovePortal::share().user())
                    VBUserStoreEntity::saveAcceptedFields(u->woid(), [city](VBUser& stored) { stored.setCity(city); });
            },
            [member, oldCity, city](const NetLayer::Outcome& outcome) {
                if (outcome.kind == NetLayer::Outcome::Kind::Failed && outcome.error.isCancellation())
                    return;
                const auto u = member.lock();
                // Undo only what this request set. If "上海" is sent and the member then picks "天津",
                // a late failure for "上海" finds "天津" in place and leaves it, without a prompt.
                if (!u || u->city() != city)
                    return;
                u->setCity(oldCity);
                // A refusal shows the service's own words if there are any; a failed call shows
                // the general network prompt.
                if (outcome.kind == NetLayer::Outcome::Kind::Refused) {
                    if (!outcome.desc.isEmpty())
                        VBUtility::promptJustText(outcome.desc);
                } else if (outcome.kind == NetLayer::Outcome::Kind::Failed) {
                    PromptManager::showNetErrorPromptView();
                }
            });
    }
    // Outside the test above, so the screen also closes when nobody is logged in or the row has no
    // title.
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
