/*
 * Shows three push switches and keeps their state in two places, the PushStatus flags of
 * DataCenter and the user defaults. Opening the page copies the defaults into the flags before the
 * table loads, since the cells read the flags. Turning a switch writes both places, and the back
 * button writes the flags out again. The row number links the parts: it is the index into
 * m_pushArray and kKeys, the case in flagForRow() and the tag of the switch.
 */
#include "accounts/settings/PushViewController.h"

#include "accounts/settings/SettingsRowLook.h"
#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

const char* const kKeys[] = {"KEY_PUSH_FANS", "KEY_PUSH_DISCUSS", "KEY_PUSH_PRAISE", "KEY_PUSH_SYSTEM"};

// Points into DataCenter's own status, so writing through the result changes the shared flag.
// Outside 0 to 3 it is null; callers check the range before they dereference it.
bool* flagForRow(int row)
{
    PushStatus& status = DataCenter::singleton().pushStatus();
    switch (row) {
    case 0:
        return &status.fans;
    case 1:
        return &status.discuss;
    case 2:
        return &status.praise;
    case 3:
        return &status.systemMessage;
    default:
        return nullptr;
    }
}

// Has to run before the layout is loaded, which can then create the switch by its class name. The
// check avoids registering it again when the page is opened another time.
void registerLayoutClasses()
{
    if (!Layout::isRegistered(QStringLiteral("platform::Switch")))
        Layout::registerClass<Switch>(QStringLiteral("platform::Switch"));
    registerPlainTableLayoutClass();
}

} // namespace

// --- PushViewCell ------------------------------------------------------------------

PushViewCell::PushViewCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void PushViewCell::awakeFromLayout()
{
    m_pushTypeImageView = outlet<ImageView>("pushTypeImageView");
    m_pushNameLab = outlet<Label>("pushNameLab");
    m_pushSwitch = outlet<Switch>("pushSwitch");
    if (m_pushSwitch)
        m_pushSwitch->addTarget(this, [this](Control*) { pushSwichAction(); }, ControlEventValueChanged);
}

// Runs on each configuration, but the flag lets the fixed look be applied just once, so a reused
// cell skips it.
void PushViewCell::cellInitOnce()
{
    if (m_initialised)
        return;
    m_initialised = true;
    applyListRowLook(this, m_pushNameLab, 18);
}

void PushViewCell::configWithPushView(const QVariantMap& dic, int row)
{
    m_dic = dic;
    cellInitOnce();
    if (m_pushTypeImageView)
        m_pushTypeImageView->setImage(Image::named(dic.value(QStringLiteral("icon")).toString()));
    if (m_pushNameLab)
        m_pushNameLab->setText(dic.value(QStringLiteral("name")).toString());
    if (!m_pushSwitch)
        return;
    // Set on each configuration, because a reused cell may now stand for another row and
    // pushSwichAction() finds the flag by this tag.
    m_pushSwitch->setTag(row);
    if (row >= 0 && row <= 2)
        m_pushSwitch->setOn(*flagForRow(row));
}

void PushViewCell::pushSwichAction()
{
    if (!m_pushSwitch)
        return;
    const int tag = m_pushSwitch->tag();
    if (tag < 0 || tag > 2)
        return;
    *flagForRow(tag) = m_pushSwitch->isOn();
    // Written at once: the page may leave by a pan as well as by the back button.
    UserDefaults::standard().setBool(QString::fromLatin1(kKeys[tag]), m_pushSwitch->isOn());
    UserDefaults::standard().synchronize();
}

// --- PushViewController ---------------------------------------------------------------

PushViewController::PushViewController(QObject* parent) : MainBaseViewController(parent) {}

void PushViewController::loadView()
{
    registerLayoutClasses();
    setView(screenRootFromLayout(QStringLiteral("PushViewController")));
}

void PushViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("推送设置"));
    m_pushTableView = layoutTableView(view(), QStringLiteral("pushTableView"));
    m_pushTableView->setBackgroundColor(Color::clearColor());
    m_pushTableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    hideExtraRowLines(m_pushTableView);
    m_pushTableView->setRowHeight(55);
    m_pushTableView->setDataSource(this);
    m_pushTableView->setDelegate(this);

    m_pushArray = {
        QVariantMap{{QStringLiteral("name"), QStringLiteral("新啵友")}, {QStringLiteral("icon"), QStringLiteral("pushFriendsImage@2x.png")}},
        QVariantMap{{QStringLiteral("name"), QStringLiteral("新评论")}, {QStringLiteral("icon"), QStringLiteral("pushComentImage@2x.png")}},
        QVariantMap{{QStringLiteral("name"), QStringLiteral("新表扬")}, {QStringLiteral("icon"), QStringLiteral("pushPraiseImage@2x.png")}},
    };
    readPushStatuses();
    m_pushTableView->reloadData();
    addContentPanToPop();
}

// The registered value counts only where nothing has been stored: with no stored settings all four
// flags come out true, while a stored false stays false.
void PushViewController::readPushStatuses()
{
    UserDefaults& defaults = UserDefaults::standard();
    QVariantMap registered;
    for (const char* key : kKeys)
        registered.insert(QString::fromLatin1(key), true);
    defaults.registerDefaults(registered);
    for (int i = 0; i < 4; ++i)
        *flagForRow(i) = defaults.boolForKey(QString::fromLatin1(kKeys[i]));
}

// Covers all four flags, including the system one, which has no row on the page.
void PushViewController::savePushStatuses()
{
    UserDefaults& defaults = UserDefaults::standard();
    for (int i = 0; i < 4; ++i)
        defaults.setBool(QString::fromLatin1(kKeys[i]), *flagForRow(i));
    defaults.synchronize();
}

// The back button saves all flags again before leaving.
void PushViewController::backButtonTapAction()
{
    savePushStatuses();
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

TableViewCell* PushViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // Null when no cell is waiting for reuse, in which case a new one is built.
    auto* cell = qobject_cast<PushViewCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("PushViewCell")));
    if (!cell)
        cell = BNNibCell::create<PushViewCell>();
    if (indexPath.row >= 0 && indexPath.row < m_pushArray.size())
        cell->configWithPushView(m_pushArray.at(indexPath.row).toMap(), indexPath.row);
    return cell;
}

void PushViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
}
