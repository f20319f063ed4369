/*
 * Builds the logged-out settings page as a table of two sections and sends its taps on. The first
 * section is a header with the head picture and the login button, hanging over one empty row; a
 * tap on the picture or the row opens the login gate, and a successful login is passed to the
 * holding SettingMainVC. The second section's rows get their texts and actions from
 * SettingsOtherRows, which reports back through two functions set in the constructor. The table
 * exists only after viewDidLoad(), so whatever may run earlier checks for it.
 */
#include "accounts/settings/NoLoginSettingVC.h"

#include "accounts/settings/SettingMainVC.h"
#include "accounts/settings/SettingsOtherRows.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

NoLoginSettingVC::NoLoginSettingVC(QObject* parent) : OtherBaseViewController(parent)
{
    m_otherRows = new SettingsOtherRows(this);
    // The page is the tip's delegate, and confirming the tip arrives at confirmButtonAction(),
    // which hands it back to the row helper.
    m_otherRows->showUpdateTips = [this] {
        VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("发现新版本，更新一下吧~"), QStringLiteral("取消"),
                                                   QStringLiteral("确定"), this);
    };
    // Redraws just the cache row in section 1, and does nothing while the view has not been
    // loaded.
    m_otherRows->cacheCleared = [this] {
        if (m_tableView)
            m_tableView->reloadRowsAtIndexPaths({IndexPath::forRow(SettingsOtherRows::ClearCache, 1)},
                                                TableViewRowAnimation::Automatic);
    };
    // The count is posted from a background queue.
    NotificationCenter::defaultCenter().addObserver(this, kNoteCacheSizeCaculated,
                                                    [this](const Notification&) { reloadTable(); });
}

// Unhooks the table so that it cannot call into a destroyed page; the pointer is null if the table
// went first.
NoLoginSettingVC::~NoLoginSettingVC()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void NoLoginSettingVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("设置"));
    auto* background = new ImageView(view()->bounds());
    background->setImage(Image::named(QStringLiteral("commonLoginbgView@2x.png")));
    background->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->addSubview(background);

    // Added after the background picture and given a clear colour, so the picture shows through
    // behind the rows.
    m_tableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Grouped);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // This inset and the offset of -64 in refreshInfo() belong together and have to change
    // together.
    m_tableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setSeparatorColor(QColor(Qt::transparent));
    view()->addSubview(m_tableView);
}

// The page is embedded and borrows its holder's navigation; the result is null if no holder is set
// or it is gone.
NavigationController* NoLoginSettingVC::containerNavi() const
{
    return m_controller ? m_controller->navigationController() : nullptr;
}

void NoLoginSettingVC::refreshInfo()
{
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    // With a top inset of 64 the table rests at -64; an offset of 0 would leave it scrolled 64
    // points down.
    m_tableView->setContentOffset(QPointF(0, -64));
}

// Can be called from a background queue, as the reload itself is put on the main one. The page may
// be destroyed before it runs, hence the weak pointer and the check inside.
void NoLoginSettingVC::reloadTable()
{
    QPointer<NoLoginSettingVC> self(this);
    asyncMain([self] {
        if (self && self->m_tableView)
            self->m_tableView->reloadData();
    });
}

// Nothing changes on this page itself; the holder looks at the login state again and decides what
// to show.
void NoLoginSettingVC::LoginSuccessed()
{
    if (m_controller)
        m_controller->statusJudgement();
}

void NoLoginSettingVC::clickPhoto()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &NoLoginSettingVC::LoginSuccessed));
}

void NoLoginSettingVC::confirmButtonAction()
{
    m_otherRows->gotoUpdateAdrr();
}

int NoLoginSettingVC::numberOfRowsInSection(TableView*, int section)
{
    return section == 0 ? 1 : SettingsOtherRows::RowCount;
}

qreal NoLoginSettingVC::heightForRowAtIndexPath(TableView*, const IndexPath& path)
{
    return path.section == 0 ? 150 : 45;
}

qreal NoLoginSettingVC::heightForHeaderInSection(TableView*, int section)
{
    // The first header is lower than its contents: the picture ends at 50 + 111 = 161 and the
    // button at 176 + 35 = 211. Both hang over the row below, which reaches from 110 to 260, so
    // these heights and the frames depend on each other.
    return section == 0 ? 110 : 40;
}

// Makes a new header on each call. For section 0 the members m_headImg and m_loginButton then
// point to the newest views; section 1 leaves them alone.
View* NoLoginSettingVC::viewForHeaderInSection(TableView*, int section)
{
    auto* header = new View;
    if (section == 1) {
        auto* label = new Label(QRectF(18, 0, 200, 40));
        label->setTextColor(Color::darkGrayColor());
        label->setFont(Font::helveticaLight(17));
        label->setBackgroundColor(Color::clearColor());
        label->setText(QStringLiteral("其他"));
        header->addSubview(label);
        return header;
    }
    auto* veil = new View(QRectF(0, 0, 320, 111));
    veil->setBackgroundColor(Color::whiteColor());
    veil->setAlpha(0.3);
    header->addSubview(veil);

    m_headImg = new ImageView(QRectF(104, 50, 111, 111));
    m_headImg->setImage(Image::named(QStringLiteral("petCreateDefaultHead@2x.png")));
    m_headImg->setBackgroundColor(Color::clearColor());
    // The picture has to accept touches for the recognizer below to get its taps.
    m_headImg->setUserInteractionEnabled(true);
    new TapGestureRecognizer(m_headImg, [this](GestureRecognizer*) { clickPhoto(); });
    header->addSubview(m_headImg);

    // No action of its own: the tap falls to the row under it, which logs in.
    m_loginButton = new Button(ButtonType::Custom);
    m_loginButton->setFrame(QRectF(20, 50 + 111 + 15, 280, 35));
    m_loginButton->setBackgroundImage(Image::named(QStringLiteral("commonButbgView@2x.png")), ControlStateNormal);
    m_loginButton->setBackgroundColor(Color::clearColor());
    m_loginButton->setTitle(QStringLiteral("点击登录"));
    m_loginButton->setUserInteractionEnabled(false);
    header->addSubview(m_loginButton);
    return header;
}

// The two sections use separate identifiers because only the cells of the second carry a label;
// sharing one would hand a cell without a label to a row that needs it.
TableViewCell* NoLoginSettingVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    TableViewCell* cell = nullptr;
    if (path.section == 0) {
        cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("FACE_CELL_ID"));
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("FACE_CELL_ID"));
            cell->setBackgroundColor(Color::clearColor());
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
    } else {
        cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("OTHER_CELL_ID"));
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("OTHER_CELL_ID"));
            cell->setBackgroundColor(Color::clearColor());
            auto* label = new Label(QRectF(10, 11, 300, 18), Font::systemFont(13), QString(), 1);
            label->setFont(Font::helveticaLight(15));
            label->setTextColor(colorWithHex(0xFD8188).qcolor());
            label->setTextAlignment(TextAlignment::Center);
            label->setBackgroundColor(Color::clearColor());
            cell->contentView()->addSubview(label);
        }
        // Set for new and reused cells alike, since a reused one still shows the text of its
        // former row.
        if (auto* label = qobject_cast<Label*>(cell->contentView()->viewWithTag(1)))
            label->setText(SettingsOtherRows::textForRow(path.row));
    }
    auto* background = new View;
    background->setBackgroundColor(Color::white(1.0, 0.6));
    cell->setBackgroundView(background);
    return cell;
}

void NoLoginSettingVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& path)
{
    // Deselected before acting, so the row is not left highlighted when another screen comes up.
    table->deselectRowAtIndexPath(path, false);
    if (path.section == 0) {
        clickPhoto();
        return;
    }
    m_otherRows->tapRow(path.row, containerNavi());
}
