// The logged-in settings page: its table, the account and "其他" rows, the
// update tip and logout. The profile edits are in LoginedSettingVC_Profile.cpp.
#include "accounts/settings/LoginedSettingVC.h"

#include "accounts/login/SinaWeiboSession.h"
#include "accounts/settings/SettingsRowLook.h"
#include "accounts/settings/SettingMainVC.h"
#include "accounts/settings/SettingsOtherRows.h"
#include "core/net/NetOperation.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/vendors/SinaWeibo.h"

using namespace platform;

namespace {

// Values of m_tipsTag. The tips share one confirm callback, so the tag tells confirmButtonAction
// which question was answered; the initial 0 matches none of them.
constexpr int kTipsUpdate = 1;
constexpr int kTipsLogoutOfSeveral = 2;
constexpr int kTipsLogoutOfLast = 3;
constexpr qreal kHeadSize = 111;

// Indexed by row, in step with kProfileTitles and the switches in profileCell. A separate reuse
// identifier for each row means a cell made for one row is not handed to another, so its buttons
// and labels can be built once.
const char* const kProfileIds[] = {"FACE_CELL_ID", "NAME_CELL_ID",    "SEX_CELL_ID",  "ATTR_CELL_ID",
                                   "RACE_CELL_ID", "FRAMILY_CELL_ID", "CITY_CELL_ID", "SIGN_CELL_ID"};
const char* const kProfileTitles[] = {"",          "我的名字:", "我的性别:", "我的生日:",
                                      "我的种族:", "我的家族:", "我的城市:", "我的签名:"};

} // namespace

LoginedSettingVC::LoginedSettingVC(QObject* parent) : OtherBaseViewController(parent)
{
    m_otherRows = new SettingsOtherRows(this);
    m_otherRows->showUpdateTips = [this] {
        // The tag is set before the tip appears, so a confirmation finds it ready.
        m_tipsTag = kTipsUpdate;
        commonPoboTipsView(QStringLiteral("发现新版本，更新一下吧~"));
    };
    m_otherRows->updateReplied = [this] {
        // The reply may come before viewDidLoad has made the table or after the table is gone; the
        // QPointer is null in both cases.
        if (m_tableView)
            m_tableView->reloadData();
    };
    m_otherRows->cacheCleared = [this] {
        // Reloads just the cache row of section 2, so the profile cells and the head picture are
        // not rebuilt for it.
        if (m_tableView)
            m_tableView->reloadRowsAtIndexPaths({IndexPath::forRow(SettingsOtherRows::ClearCache, 2)},
                                                TableViewRowAnimation::Automatic);
    };
    // Goes through reloadTable, which queues the work for the main thread, so the table is not
    // touched from wherever the note was posted.
    NotificationCenter::defaultCenter().addObserver(this, kNoteCacheSizeCaculated,
                                                    [this](const Notification&) { reloadTable(); });
}

// Location updates for this page are stopped, and the table, if it still exists, loses its data
// source and delegate, because it holds plain pointers to this object and could call them after it
// is gone.
LoginedSettingVC::~LoginedSettingVC()
{
    // The profile writes on their way still land (see ProfileWrites).
    LocationController::sharedInstance()->stopLocationFor(this);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LoginedSettingVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    auto* background = new ImageView(view()->bounds());
    background->setImage(Image::named(QStringLiteral("commonLoginbgView@2x.png")));
    background->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->addSubview(background);

    m_tableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Grouped);
    // The top inset of 64 makes -64 the offset at which the table rests at its top; refreshInfo
    // scrolls to that value, so the two must change together.
    m_tableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setSeparatorColor(QColor(Qt::transparent));
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setSectionHeaderHeight(0);
    m_tableView->setSectionFooterHeight(0);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    m_table = PetFamilyTable::shipped();

    auto* footer = new View(QRectF(0, 0, 320, 100));
    m_exitButton = new Button(ButtonType::Custom);
    m_exitButton->setFrame(QRectF(20, 30, 280, 35));
    m_exitButton->setBackgroundImage(Image::named(QStringLiteral("commonButbgView@2x.png")), ControlStateNormal);
    m_exitButton->setTitle(QStringLiteral("退出当前账号"));
    m_exitButton->setCornerRadius(5);
    m_exitButton->setClipsToBounds(true);
    m_exitButton->addTarget(this, [this](Control*) { exitButtonPressed(); }, ControlEventTouchUpInside);
    footer->addSubview(m_exitButton);
    m_tableView->setTableFooterView(footer);
}

// The picture stays stored when another member logs in but is held back here, because
// m_headImageOf no longer matches. The ids are compared as integers, so it doesn't matter which
// type the QVariants carry.
QImage LoginedSettingVC::headImage() const
{
    const auto user = VovePortal::share().user();
    if (!user || toInteger(user->woid()) != toInteger(m_headImageOf))
        return QImage();
    return m_headImage;
}

// This page is embedded, so pushes and pops go through the navigation controller of its container.
// The result is null before setController or once the container has been destroyed, and callers
// have to check it.
NavigationController* LoginedSettingVC::containerNavi() const
{
    return m_controller ? m_controller->navigationController() : nullptr;
}

void LoginedSettingVC::pushScreen(const char* className)
{
    // The navigation controller is checked before the screen is created, so no screen is made that
    // nobody would show. A name for which the registry returns null pushes nothing.
    NavigationController* navi = containerNavi();
    if (!navi)
        return;
    if (ViewController* screen = ScreenRegistry::create(QString::fromLatin1(className)))
        navi->pushViewController(screen, true);
}

void LoginedSettingVC::refreshInfo()
{
    if (!m_tableView)
        return;
    // The member's current fields are noted before the table is redrawn from them, as the values
    // an edit can fall back to.
    rememberAcceptedProfile();
    m_tableView->reloadData();
    m_tableView->setContentOffset(QPointF(0, -64));
}

void LoginedSettingVC::reloadTable()
{
    // The page can be deleted between queuing and running, so the block holds a QPointer and
    // checks it before reaching for the table.
    QPointer<LoginedSettingVC> self(this);
    asyncMain([self] {
        if (self && self->m_tableView)
            self->m_tableView->reloadData();
    });
}

// --- Table ---------------------------------------------------------------------------

int LoginedSettingVC::numberOfRowsInSection(TableView*, int section)
{
    // The counts have to match the arrays indexed by row: eight entries in kProfileIds and
    // kProfileTitles, four in kSettingTexts and kScreens.
    switch (section) {
    case 0:
        return 8;
    case 1:
        return 4;
    default:
        return SettingsOtherRows::RowCount;
    }
}

qreal LoginedSettingVC::heightForHeaderInSection(TableView*, int section)
{
    return section == 0 ? 80 : 44;
}

View* LoginedSettingVC::viewForHeaderInSection(TableView*, int section)
{
    auto* header = new View;
    if (section != 0) {
        header->setBackgroundColor(Color::white(1.0, 0.7));
        auto* label = new Label(QRectF(18, 0, 200, 44));
        label->setTextColor(Color::darkGrayColor());
        label->setBackgroundColor(Color::clearColor());
        label->setFont(Font::helveticaLight(17));
        label->setText(section == 1 ? QStringLiteral("设置") : QStringLiteral("其他"));
        header->addSubview(label);
        return header;
    }
    const qreal width = view()->width();
    // Centred across the page: at a width of 320 it starts at (320 - 111) / 2 = 104.5. It ends at
    // 15 + 111 = 126, below the 80-point header, so it hangs over the first profile row, which has
    // no content of its own. A reload makes new views, and m_headImg and m_faceView then point to
    // the latest ones.
    m_headImg = new ImageView(QRectF((width - kHeadSize) / 2, 15, kHeadSize, kHeadSize));
    m_headImg->setImage(Image::named(QStringLiteral("petCreateDefaultHead@2x.png")));
    m_headImg->setUserInteractionEnabled(true);
    header->addSubview(m_headImg);

    // A margin of 6 on both sides fills the frame, 6 + 99 + 6 = 111, and a radius of half the
    // width, 49.5, clips the face to a circle.
    m_faceView = new ImageView(QRectF(6, 6, 99, 99));
    m_faceView->setContentMode(ContentMode::ScaleAspectFill);
    m_faceView->setClipsToBounds(true);
    m_faceView->setCornerRadius(99 / 2.0);
    m_faceView->setUserInteractionEnabled(true);
    // A picture picked on this page wins over the member's icon, so it shows without a download.
    // With neither, the default head set above remains visible.
    if (const QImage picked = headImage(); !picked.isNull()) {
        m_faceView->setImage(Image(picked));
    } else if (const auto user = VovePortal::share().user(); user && !user->icon().isEmpty()) {
        RemoteImage::setImageWithURL(m_faceView, QUrl(user->icon()));
    }
    new TapGestureRecognizer(m_faceView, [this](GestureRecognizer*) { buttonPress(); });
    m_headImg->addSubview(m_faceView);
    return header;
}

TableViewCell* LoginedSettingVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    TableViewCell* cell = path.section == 0 ? profileCell(table, path.row) : textCell(table, path);
    auto* background = new View;
    background->setBackgroundColor(Color::white(1.0, 0.6));
    cell->setBackgroundView(background);
    return cell;
}

TableViewCell* LoginedSettingVC::textCell(TableView* table, const IndexPath& path)
{
    const QString identifier = path.section == 1 ? QStringLiteral("SETTING_CELL_ID") : QStringLiteral("OTHER_CELL_ID");
    // A reused cell may have served another row of its section, so the label and line are built
    // once, while the text and the line's visibility are set on every call. They are found again
    // by tag, 1 for the label and 3 for the line.
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        auto* label = new Label(QRectF(10, 16, 300, 18), Font::systemFont(13), QString(), 1);
        label->setFont(Font::helveticaLight(15));
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(colorWithHex(0x7B7B7B).qcolor());
        label->setBackgroundColor(Color::clearColor());
        cell->contentView()->addSubview(label);
        auto* line = new View(QRectF(10, 43, 300, 0.5));
        line->setTag(3);
        line->setBackgroundColor(colorWithHex(0xB7B7B7, 0.7));
        cell->contentView()->addSubview(line);
    }
    static const char* const kSettingTexts[] = {"账号管理", "第三方账号绑定", "手机推送设置", "添加啵友"};
    // The clamp keeps the array access in range: row -1 would read entry 0 and row 9 entry 3.
    const QString text = path.section == 1 ? QString::fromUtf8(kSettingTexts[qBound(0, path.row, 3)])
                                           : SettingsOtherRows::textForRow(path.row);
    if (auto* label = qobject_cast<Label*>(cell->contentView()->viewWithTag(1)))
        label->setText(text);
    // A line under every row of a section but its last.
    if (View* line = cell->contentView()->viewWithTag(3))
        line->setHidden(path.row == numberOfRowsInSection(table, path.section) - 1);
    return cell;
}

TableViewCell* LoginedSettingVC::profileCell(TableView* table, int row)
{
    const QString identifier = QString::fromLatin1(kProfileIds[qBound(0, row, 7)]);
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        View* content = cell->contentView();
        // Adds the button that opens a row's editor. It goes in before the value label, so the
        // text is drawn over the button's image. The member pointer is captured by value, because
        // the handler runs long after this helper has returned.
        auto entryButton = [this, content](const QRectF& frame, const char* image, void (LoginedSettingVC::*action)()) {
            auto* button = new Button(ButtonType::Custom);
            button->setFrame(frame);
            button->setBackgroundImage(Image::named(QString::fromLatin1(image)), ControlStateNormal);
            button->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
            content->addSubview(button);
            return button;
        };
        const char* const entry = "TextEntrybobgxImage@2x.png";
        // Row 0 gets no title, since the head picture of the section header covers it.
        if (row > 0)
            content->addSubview(profileTitleLabel(QRectF(18, 16, 68, 18)));
        switch (row) {
        case 1:
            entryButton(QRectF(90, 10, 195, 30), entry, &LoginedSettingVC::namebutPress);
            content->addSubview(profileValueLabel(QRectF(90, 16, 180, 18)));
            break;
        // The sex is chosen in place, without an editor: the buttons pass 1 for male and 0 for
        // female to setPetSex. Tags 4 and 5 let the lookup below find them again in a reused cell.
        case 2: {
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            auto* male = new Button(ButtonType::Custom);
            male->setFrame(QRectF(90, 9, 30, 30));
            male->setTag(4);
            male->addTarget(this, [this](Control*) { setPetSex(1); }, ControlEventTouchUpInside);
            content->addSubview(male);
            auto* female = new Button(ButtonType::Custom);
            female->setFrame(QRectF(130, 10, 30, 30));
            female->setTag(5);
            female->addTarget(this, [this](Control*) { setPetSex(0); }, ControlEventTouchUpInside);
            content->addSubview(female);
            break;
        }
        case 3: {
            entryButton(QRectF(90, 10, 120, 30), "TextEntrybobgxShortImage@2x.png", &LoginedSettingVC::brithButPress);
            Label* date = profileValueLabel(QRectF(90, 10, 120, 30));
            date->setTextAlignment(TextAlignment::Center);
            content->addSubview(date);
            Label* years = profileTitleLabel(QRectF(213, 10, 100, 30));
            // The label comes from the same helper as the row title, so its own tag keeps the two
            // apart when they are looked up.
            years->setTag(6);
            years->setFont(Font::helveticaLight(13));
            years->setTextAlignment(TextAlignment::Left);
            content->addSubview(years);
            break;
        }
        case 4:
            entryButton(QRectF(90, 10, 195, 30), entry, &LoginedSettingVC::raceButPress);
            content->addSubview(profileValueLabel(QRectF(90, 16, 180, 18)));
            break;
        case 5:
            entryButton(QRectF(90, 10, 195, 30), entry, &LoginedSettingVC::familyButPress);
            content->addSubview(profileValueLabel(QRectF(90, 16, 180, 18)));
            break;
        case 6:
            entryButton(QRectF(90, 10, 195, 30), entry, &LoginedSettingVC::cityButPressed);
            content->addSubview(profileValueLabel(QRectF(90, 16, 180, 18)));
            break;
        case 7:
            entryButton(QRectF(90, 10, 195, 30), entry, &LoginedSettingVC::signButPressedAction);
            content->addSubview(profileValueLabel(QRectF(90, 16, 196, 18)));
            break;
        default:
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            break;
        }
        if (auto* value = qobject_cast<Label*>(content->viewWithTag(2)); value && row != 3)
            value->setTextAlignment(TextAlignment::Center);
    }
    // From here on new and reused cells are treated alike: the page's pointers are aimed at the
    // views of this cell, then filled. The pointers must be set before refreshProfileValues, which
    // writes through them.
    View* content = cell->contentView();
    if (auto* title = qobject_cast<Label*>(content->viewWithTag(1)))
        title->setText(QString::fromUtf8(kProfileTitles[qBound(0, row, 7)]));
    auto* value = qobject_cast<Label*>(content->viewWithTag(2));
    switch (row) {
    case 1:
        m_namelab = value;
        break;
    case 2:
        m_maleBut = qobject_cast<Button*>(content->viewWithTag(4));
        m_femaleBut = qobject_cast<Button*>(content->viewWithTag(5));
        break;
    case 3:
        m_datalab = value;
        m_myYears = qobject_cast<Label*>(content->viewWithTag(6));
        break;
    case 4:
        m_racelab = value;
        break;
    case 5:
        m_framilylab = value;
        break;
    case 6:
        m_citylab = value;
        break;
    case 7:
        m_signlab = value;
        break;
    default:
        break;
    }
    // Refreshes the values of all rows whose views are known, not just this one. The city is not
    // among them, so row 6 also calls refreshCityInfo once m_citylab is set.
    refreshProfileValues();
    if (row == 6)
        refreshCityInfo();
    return cell;
}

void LoginedSettingVC::showSex(bool male)
{
    if (m_maleBut)
        m_maleBut->setImage(Image::named(male ? QStringLiteral("petCreateMaleSelected@2x.png")
                                              : QStringLiteral("petCreateMaleUnselected@2x.png")),
                            ControlStateNormal);
    if (m_femaleBut)
        m_femaleBut->setImage(Image::named(male ? QStringLiteral("petCreateFemaleUnselected@2x.png")
                                                : QStringLiteral("petCreateFemaleSelected@2x.png")),
                              ControlStateNormal);
}

// Copies the member's fields into whichever value views exist; rows whose cell hasn't been built
// yet have null pointers and are skipped. Without a logged-in member the old values stay on
// screen.
void LoginedSettingVC::refreshProfileValues()
{
    const auto user = VovePortal::share().user();
    if (!user)
        return;
    // Any value other than 1 shows the female button as selected.
    showSex(user->isMale() == 1);
    if (m_namelab)
        m_namelab->setText(user->nickname());
    if (m_datalab)
        m_datalab->setText(user->birthday());
    if (m_myYears)
        m_myYears->setText(QStringLiteral("我%1了").arg(user->age()));
    if (m_signlab)
        m_signlab->setText(user->sign());
    const int raceIndex = PetFamilyTable::raceIndexOf(user->raceId());
    // Kept one-based, while the table's index starts at zero: index 0 is stored as 1, which is
    // also the field's initial value.
    m_petSpecies = raceIndex + 1;
    if (m_racelab)
        m_racelab->setText(PetFamilyTable::speciesWord(raceIndex));
    // The family map is keyed by text, so the id is converted first; an id missing from it leaves
    // the label empty.
    if (m_framilylab)
        m_framilylab->setText(DataCenter::singleton().petFamilies().value(toText(user->familyId())));
}

void LoginedSettingVC::willDisplayCell(TableView*, TableViewCell* cell, const IndexPath&)
{
    cell->setBackgroundColor(Color::clearColor());
    cell->setAlpha(0.8);
}

// Goes together with willSelectRowAtIndexPath: the first row lies under the head picture, so it
// neither lights up nor gets selected.
bool LoginedSettingVC::shouldHighlightRowAtIndexPath(TableView*, const IndexPath& path)
{
    return !(path.section == 0 && path.row == 0);
}

std::optional<IndexPath> LoginedSettingVC::willSelectRowAtIndexPath(TableView*, const IndexPath& path)
{
    if (path.section == 0 && path.row == 0)
        return std::nullopt;
    return path;
}

void LoginedSettingVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& path)
{
    // Clears the selection first, so the row isn't still marked when the member comes back from a
    // pushed screen. Profile rows stop here, as their editing starts from the buttons inside the
    // cells.
    table->deselectRowAtIndexPath(path, true);
    if (path.section == 1) {
        // Same order as kSettingTexts in textCell: row 1, "第三方账号绑定", opens "ThirdPartyBindingVC".
        // Moving an entry in one array means moving it in the other.
        static const char* const kScreens[] = {"VBAccountManageVC", "ThirdPartyBindingVC", "PushViewController",
                                               "AddFreindsVC"};
        if (path.row >= 0 && path.row < 4)
            pushScreen(kScreens[path.row]);
    } else if (path.section == 2) {
        m_otherRows->tapRow(path.row, containerNavi());
    }
}

// --- Tips and logout ---------------------------------------------------------------------

void LoginedSettingVC::commonPoboTipsView(const QString& text)
{
    // Passing this page as the delegate brings the answer to confirmButtonAction, so callers set
    // m_tipsTag beforehand.
    VBPoboOperateTipsView::operateTipsWithText(text, QStringLiteral("取消"), QStringLiteral("确定"), this);
}

void LoginedSettingVC::exitButtonPressed()
{
    // A failed query counts as a single account, as do zero rows or one row; two or more bring the
    // text about switching. The tag just goes with the wording, because confirmButtonAction treats
    // both logout tags alike.
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity());
    if (!rows || rows->size() < 2) {
        m_tipsTag = kTipsLogoutOfLast;
        commonPoboTipsView(QStringLiteral("确定要退出此账号吗?"));
    } else {
        m_tipsTag = kTipsLogoutOfSeveral;
        commonPoboTipsView(QStringLiteral("当前为多账号，退出此账号将自动切换到下一个账号"));
    }
}

void LoginedSettingVC::confirmButtonAction()
{
    if (m_tipsTag == kTipsUpdate) {
        m_otherRows->gotoUpdateAdrr();
        return;
    }
    // With a tag that belongs to no known tip nothing is logged out.
    if (m_tipsTag != kTipsLogoutOfLast && m_tipsTag != kTipsLogoutOfSeveral)
        return;
    // No outside session outlives the member who logs out: neither in the
    // shared client nor its tokens in the secret store.
    vendors::SinaWeibo* weibo = vendors::SinaWeibo::shareSinaWeibo();
    // The delegate is dropped before logOut, so the shared client has no one here to report this
    // logout to.
    weibo->setDelegate(nullptr);
    weibo->logOut();
    SinaWeiboSession::removeAuthData();
    UserDefaults::standard().synchronize();

    // The switch can finish after this page is gone, so the callback checks the QPointer before
    // using it.
    QPointer<LoginedSettingVC> self(this);
    const auto result = VBUserStoreEntity::databaseRemoveCurrentUserAndSwitchToNext([self](bool switched) {
        // A failed switch has already cleared the session and told everyone.
        if (!switched && self)
            self->logoutCompleted(false);
    });
    // When a switch is under way, the callback above finishes the work, and then only if the
    // switch fails. Any other result means there is no next account to wait for, so the page is
    // wound up at once and the note is posted.
    if (result != VBUserStoreEntity::LogoutResult::SwitchingToNext)
        logoutCompleted(true);
}

void LoginedSettingVC::logoutCompleted(bool postNote)
{
    // The session is reset first, so the screens asked to update below no longer find the old
    // member's data.
    VovePortal::share().resetUserData();
    if (NavigationController* navi = containerNavi())
        navi->popToRootViewController(false);
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->selectSideBarTabBarIndex(5);
    if (QObject* settings = BNPointers::singleton().sideBarSettingVC())
        ScreenRegistry::call(settings, "statusJudgement");
    // The container may be the very object already called above; the comparison keeps it from
    // running statusJudgement twice.
    if (m_controller && m_controller.data() != BNPointers::singleton().sideBarSettingVC())
        m_controller->statusJudgement();
    // Posted last, when the navigation and the settings screens have already been brought up to
    // date. After a failed switch postNote is false, so observers aren't told a second time.
    if (postNote)
        NotificationCenter::defaultCenter().post(QStringLiteral("NOTE_LOGOUT_COMPLETE"));
}
