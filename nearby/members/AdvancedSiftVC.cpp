/*
 * Builds the filter form for the nearby search and runs that search. Sex and city taps go straight
 * into DataCenter, while race and family are picked on a wheel whose changes can be cancelled. The
 * right bar button sends the stored choices with the map's centre. An accepted reply pops the
 * screen, replaces DataCenter's nearby members, resets the nearby screen's paging and posts a
 * notification, in that order. Since the choices live in DataCenter, they outlast this screen.
 */
#include "nearby/members/AdvancedSiftVC.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/VBUtility.h"
#include "nearby/members/NearbyFilter.h"
#include "nearby/members/NearbySearch.h"
#include "nearby/members/NearbyViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "widgets/BNButton.h"

using namespace platform;

namespace {

const QColor kGreyText(123, 123, 123);

} // namespace

AdvancedSiftVC::AdvancedSiftVC(QObject* parent) : MainBaseViewController(parent) {}

// Closing the filter during a search cancels the one still held; earlier, replaced searches are
// ignored through the QPointer in their handlers.
AdvancedSiftVC::~AdvancedSiftVC() { NetOperation::cancelSlot(m_nearbyUsersRequestOnSiftVC); }

QStringList AdvancedSiftVC::raceTitles() const { return nearby_filter::raceTitles(); }
QStringList AdvancedSiftVC::familyTitles(int raceRow) const { return nearby_filter::familyTitles(raceRow); }
int AdvancedSiftVC::raceId(int raceRow) const { return nearby_filter::raceId(raceRow); }
int AdvancedSiftVC::familyId(int raceRow, int familyRow) const { return nearby_filter::familyId(raceRow, familyRow); }

// The tag carries the button's meaning: for sex and city it is the very value stored in
// DataCenter, so changing a tag changes what is recorded.
Button* AdvancedSiftVC::choiceButton(const QRectF& frame, const QString& title, int tag)
{
    Button* b = BNButton::buttonWithType(1);
    b->setFrame(frame);
    b->setTitle(title, ControlStateNormal);
    b->setTag(tag);
    return b;
}

// Reads the state back from the background colour, so the hex value must stay equal to the one in
// markChosen. The race and family buttons are painted in it once on load and so count as chosen. A
// null button gives false.
bool AdvancedSiftVC::isShownChosen(const Button* button)
{
    return button && button->backgroundColor() == Color(Color::colorWithHex(0x7DCF6D));
}

void AdvancedSiftVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // One point taller than the room below the bar, on the screen it got: it always bounces.
    if (m_scroll)
        m_scroll->setContentSize(QSizeF(view()->width(), view()->height() - 64 + 1));
}

void AdvancedSiftVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("高级筛选"));
    // The bar button may be absent, in which case only its images are skipped.
    if (Button* search = rightNaviButton()) {
        search->setImage(Image::named(QStringLiteral("commonChooseNormal")), ControlStateNormal);
        search->setImage(Image::named(QStringLiteral("commonChooseHighlighted")), ControlStateHighlighted);
    }
    auto* scroll = new ScrollView(view()->bounds());
    m_scroll = scroll;
    scroll->setBackgroundColor(Color::clearColor());
    scroll->setContentInsetTop(64);
    scroll->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->addSubview(scroll);

    const DataCenter& dc = DataCenter::singleton();
    auto label = [scroll](qreal y, const QString& text) {
        auto* l = new Label(QRectF(20, y, 266, 21), Font::systemFont(15), text);
        l->setTextColor(kGreyText);
        l->setBackgroundColor(Color::clearColor());
        scroll->addSubview(l);
    };
    auto line = [scroll](qreal y) {
        auto* v = new View(QRectF(15, y, 290, 1));
        v->setBackgroundColor(Color::colorWithHex(0xC8C8C8));
        scroll->addSubview(v);
    };
    label(22, QStringLiteral("我想找的啵啵种族"));
    m_raceButton = choiceButton(QRectF(28, 46, 265, 35), dc.raceBtnTitle(), 0);
    m_raceButton->addTarget(this, [this](Control*) { allButtonRacePressed(); }, ControlEventTouchUpInside);
    scroll->addSubview(m_raceButton);
    line(96);
    label(111, QStringLiteral("我想找的啵啵家族"));
    m_familyButton = choiceButton(QRectF(28, 135, 265, 35), dc.familyBtnTitle(), 1);
    m_familyButton->addTarget(this, [this](Control*) { allButtonFamilyPressed(); }, ControlEventTouchUpInside);
    scroll->addSubview(m_familyButton);
    line(185);
    label(201, QStringLiteral("我想找"));
    const QStringList sexTitles{QStringLiteral("M M"), QStringLiteral("G G"), QStringLiteral("不限")};
    // Tags in the order of the titles; -1 stands for "不限", here and in the city group.
    const int sexTags[] = {0, 1, -1};
    for (int i = 0; i < 3; ++i) {
        // A step of 95 with a width of 75 leaves gaps of 20: the buttons start at 28, 123 and 218,
        // and the last ends at 293, level with the race and family buttons (28 + 265).
        Button* b = choiceButton(QRectF(28 + 95 * i, 225, 75, 35), sexTitles.at(i), sexTags[i]);
        b->addTarget(this, [this](Control* c) { sexButtonPressed(qobject_cast<Button*>(c)); }, ControlEventTouchUpInside);
        scroll->addSubview(b);
        m_sexButtons << b;
    }
    line(275);
    label(291, QStringLiteral("我想找"));
    const QStringList cityTitles{QStringLiteral("同城"), QStringLiteral("不限")};
    for (int i = 0; i < 2; ++i) {
        Button* b = choiceButton(QRectF(28 + 95 * i, 315, 75, 35), cityTitles.at(i), i == 0 ? 0 : -1);
        b->addTarget(this, [this](Control* c) { cityButtonPressed(qobject_cast<Button*>(c)); }, ControlEventTouchUpInside);
        scroll->addSubview(b);
        m_cityButtons << b;
    }
    line(365);

    for (Button* b : {m_raceButton.data(), m_familyButton.data()}) {
        b->setBackgroundColor(Color::colorWithHex(0x7DCF6D));
        b->setTitleColor(Qt::white, ControlStateNormal);
    }
    // The marks show what the next search sends.
    markChosen(m_sexButtons, dc.sexRecord());
    // Any city record other than -1 lights "同城": a record of 5 becomes tag 0. The sex record is
    // passed unchanged, so a value that no button carries would leave that group unmarked.
    markChosen(m_cityButtons, dc.cityRecord() == -1 ? -1 : 0);
}

// Repaints the whole group, so marking one button also clears the previous one. Tags within a
// group are distinct, so at most one is marked. A chosen button loses its border because the fill
// already outlines it.
void AdvancedSiftVC::markChosen(const QList<Button*>& group, int tag)
{
    for (Button* b : group) {
        const bool chosen = b->tag() == tag;
        b->setBackgroundColor(chosen ? Color::colorWithHex(0x7DCF6D) : Color::clearColor());
        b->setTitleColor(chosen ? QColor(Qt::white) : kGreyText, ControlStateNormal);
        b->setBorderWidth(chosen ? 0 : 1);
        b->setBorderColor(Color::lightGrayColor());
    }
}

// The choice is stored at once, without a confirm step, so it stays even if the member leaves
// without searching.
void AdvancedSiftVC::sexButtonPressed(Button* sender)
{
    if (!sender)
        return;
    markChosen(m_sexButtons, sender->tag());
    DataCenter::singleton().setSexRecord(sender->tag());
}

void AdvancedSiftVC::cityButtonPressed(Button* sender)
{
    if (!sender)
        return;
    markChosen(m_cityButtons, sender->tag());
    DataCenter::singleton().setCityRecord(sender->tag());
}

void AdvancedSiftVC::allButtonRacePressed() { openWheel(PetChooserSheet::Species); }

void AdvancedSiftVC::allButtonFamilyPressed()
{
    // The family list depends on the race, so the wheel stays shut while the race button shows row
    // 0, "全部". The test compares displayed text, so the button's title and the first race title
    // must remain the same string.
    if (m_raceButton && m_raceButton->titleForState(ControlStateNormal) == raceTitles().value(0)) {
        VBUtility::promptJustText(QStringLiteral("要先选择种族哦"));
        return;
    }
    openWheel(PetChooserSheet::Breed);
}

// Serves both wheels; kind selects the titles, the starting row and the callbacks. The family
// titles are those of the race row currently stored.
void AdvancedSiftVC::openWheel(PetChooserSheet::Kind kind)
{
    const DataCenter& dc = DataCenter::singleton();
    // Taken before the wheel can move, because onSelect passes each turn on to nearby_filter at
    // once and "取消" needs the earlier records.
    m_saved = {dc.raceRecord(), dc.familyRecord()};
    const bool race = kind == PetChooserSheet::Species;
    const QStringList titles = race ? raceTitles() : familyTitles(int(dc.currentRace()));
    // A stored row beyond its list opens on the list's last row.
    const int row = qBound(0, int(race ? dc.currentRace() : dc.currentFamily()), int(titles.size()) - 1);
    auto* sheet = PetChooserSheet::wheel(kind, titles, row, view()->width(), view()->height());
    sheet->onSelect = [race](int r) { race ? nearby_filter::turnRace(r) : nearby_filter::turnFamily(r); };
    sheet->onConfirm = [this, race] { race ? speciesConfirm() : familyConfirm(); };
    sheet->onCancel = [this] { wheelCancel(); };
    PetChooserSheet::present(m_pickerView, view(), sheet);
}

// showTitles reads the titles from DataCenter, so it has to follow confirmRace; the other way
// round the buttons would miss any change the confirm makes.
void AdvancedSiftVC::speciesConfirm()
{
    nearby_filter::confirmRace();
    showTitles();
    PetChooserSheet::dismiss(m_pickerView);
}

void AdvancedSiftVC::familyConfirm()
{
    nearby_filter::confirmFamily();
    showTitles();
    PetChooserSheet::dismiss(m_pickerView);
}

// Undoes the turns made since openWheel. Both records are restored whichever wheel was open, then
// showRecords runs before the buttons are refreshed from DataCenter.
void AdvancedSiftVC::wheelCancel()
{
    DataCenter& dc = DataCenter::singleton();
    dc.setRaceRecord(m_saved.raceRecord);
    dc.setFamilyRecord(m_saved.familyRecord);
    nearby_filter::showRecords();
    showTitles();
    PetChooserSheet::dismiss(m_pickerView);
}

// Refreshes both buttons together, since a new race may change the family title as well.
void AdvancedSiftVC::showTitles()
{
    const DataCenter& dc = DataCenter::singleton();
    m_raceButton->setTitle(dc.raceBtnTitle(), ControlStateNormal);
    m_familyButton->setTitle(dc.familyBtnTitle(), ControlStateNormal);
}

void AdvancedSiftVC::rightButtonTapAction()
{
    // The map is held by a QPointer, so it may be gone by now; the search then uses a
    // default-constructed coordinate.
    QVariantMap params = nearby_search::parameters(m_nearbyMap ? m_nearbyMap->centerCoordinate() : Coordinate2D{}, 0);
    nearby_search::addFilterRecords(params);
    QPointer<AdvancedSiftVC> self(this);
    // An earlier search still running is not cancelled: only the last one's reply counts.
    m_nearbyUsersRequestOnSiftVC = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("nearby/search"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(&op, reply, code);
        },
        [self](HttpOperation& op, const HttpError&) {
            // A failed search leaves the filter as it is, ready for another tap.
            if (self && &op == self->m_nearbyUsersRequestOnSiftVC.get())
                self->m_nearbyUsersRequestOnSiftVC.reset();
        });
}

void AdvancedSiftVC::requestFinished(HttpOperation* op, const ServiceReply& reply, qint64 code)
{
    // A later tap has replaced the stored operation, so a reply to an older search ends here and
    // cannot close the screen or change the list.
    if (op != m_nearbyUsersRequestOnSiftVC.get())
        return;
    // Cleared before the reply is judged, so isSearching turns false for a refused reply too.
    m_nearbyUsersRequestOnSiftVC.reset();
    // A refused or malformed reply keeps the filter open and the list as it is.
    const auto users = nearby_search::acceptedMembers(reply, code);
    if (!users)
        return;
    // From the pop onwards the code uses only the local users, singletons and a static name, none
    // of this screen's members; keep it so, as the pop may end the screen's life.
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
    DataCenter::singleton().nearbyUsers() = *users;
    if (auto* nearby = qobject_cast<NearbyViewController*>(BNPointers::singleton().nearbyVC()))
        nearby->resetPaging();
    // Posted last, so that observers find the new members and the reset paging already in place.
    platform::NotificationCenter::defaultCenter().post(NearbyViewController::kNearbyUsersChanged);
}
