/*
 * Fetches a list of recommended apps, shows it in a table and opens an app's link in a web page.
 * viewDidLoad prepares the table and starts the request; a successful reply fills m_appDataArray,
 * from which the cells are configured. A cell's button reports the index path last given to that
 * cell, and the controller finds the link by its row. m_request is set only while a request is
 * pending, which is how the destructor knows whether there is something to cancel.
 */
#include "accounts/settings/RecommendAppController.h"

#include "accounts/settings/SettingsRowLook.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Font.h"

using namespace platform;

// --- RecomAppCell ---------------------------------------------------------------------------

RecomAppCell::RecomAppCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void RecomAppCell::awakeFromLayout()
{
    m_appImageView = outlet<ImageView>("appImageView");
    m_appName = outlet<Label>("appName");
    m_appInfo = outlet<Label>("appInfo");
    m_appDetailsBtn = outlet<Button>("appDetailsBtn");
    if (m_appDetailsBtn) {
        m_appDetailsBtn->setTitle(QStringLiteral("查看"));
        m_appDetailsBtn->setTitleColor(colorWithHex(0xFF8188).qcolor());
        m_appDetailsBtn->setBorderColor(colorWithHex(0xFF8188).qcolor());
        m_appDetailsBtn->setBorderWidth(1);
        m_appDetailsBtn->setCornerRadius(4);
        m_appDetailsBtn->addTarget(this, [this](Control*) { appDetailsBtnPressed(); }, ControlEventTouchUpInside);
    }
}

void RecomAppCell::cellInitOnce()
{
    if (m_initialised)
        return;
    m_initialised = true;
    applyListRowLook(this, m_appName, 15);
    if (m_appInfo) {
        m_appInfo->setTextColor(colorWithHex(0xB7B7B7).qcolor());
        m_appInfo->setFont(Font::helveticaLight(12));
    }
}

void RecomAppCell::configWithRecomApp(const QVariantMap& app, const IndexPath& path)
{
    m_app = app;
    // Replaced on each configuration, since a reused cell must report its present row and not an
    // earlier one.
    m_indexPath = path;
    cellInitOnce();
    if (m_appImageView) {
        RemoteImage::setImageWithURL(m_appImageView, QUrl(textFor(app, QStringLiteral("appLogo"))),
                                     Image::named(QStringLiteral("recomAppDefalut@2x.png")));
        m_appImageView->setCornerRadius(2);
        // The rounded corners cut the picture only when the view clips its contents.
        m_appImageView->setClipsToBounds(true);
    }
    if (m_appName)
        m_appName->setText(textFor(app, QStringLiteral("appName")));
    if (m_appInfo)
        m_appInfo->setText(textFor(app, QStringLiteral("appDesc")));
}

void RecomAppCell::appDetailsBtnPressed()
{
    if (m_delegate)
        m_delegate->recomAppCellDeTailsWithIndexRow(m_indexPath);
}

// --- RecommendAppController -------------------------------------------------------------------

RecommendAppController::RecommendAppController(QObject* parent) : MainBaseViewController(parent) {}

RecommendAppController::~RecommendAppController()
{
    // Leaving while the list loads takes its loading prompt along.
    if (m_request) {
        // Both callbacks reset m_request before hiding the prompt, so a request still held here
        // means that the prompt has not been taken down by either of them.
        NetOperation::cancelSlot(m_request);
        PromptManager::hideLoadingPromptView();
    }
    // The cells hold a plain pointer to this controller, so those still alive must drop it; cells
    // already destroyed read as null in the list.
    for (const QPointer<RecomAppCell>& cell : std::as_const(m_cells)) {
        if (cell)
            cell->setDelegate(nullptr);
    }
}

void RecommendAppController::loadView()
{
    registerPlainTableLayoutClass();
    setView(screenRootFromLayout(QStringLiteral("RecommendAppController")));
}

void RecommendAppController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("应用推荐"));
    m_appTableView = layoutTableView(view(), QStringLiteral("appTableView"));
    m_appTableView->setBackgroundColor(Color::clearColor());
    hideExtraRowLines(m_appTableView);
    m_appTableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_appTableView->setDataSource(this);
    m_appTableView->setDelegate(this);
    loadList();
    PromptManager::showLoadingPromptView();
    addContentPanToPop();
}

void RecommendAppController::loadList()
{
    // The callbacks may run after the page is gone, so they hold a guarded pointer instead of
    // using this directly.
    QPointer<RecommendAppController> self(this);
    m_request = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("advise/appList"), std::nullopt,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // A reply counts only if the page still exists and the operation is the one it is
            // waiting for; a reply to any other operation leaves the prompt and the list alone.
            if (!self || &op != self->m_request.get())
                return;
            self->m_request.reset();
            PromptManager::hideLoadingPromptView();
            if (code == 0) {
                // Entries that are not maps are dropped, so rows count the kept ones: if the
                // second of three entries is a string, the third becomes row 1. With a nonzero
                // code nothing is added, yet the prompt still goes.
                for (const QVariant& app : reply.listFor(QStringLiteral("appAdviseList"))) {
                    if (app.typeId() == QMetaType::QVariantMap)
                        self->m_appDataArray.append(app);
                }
            }
            if (self->m_appTableView)
                self->m_appTableView->reloadData();
        },
        [self](HttpOperation& op, const HttpError&) {
            // The same test as for a reply. A failure ends the wait and leaves the table as it
            // was.
            if (!self || &op != self->m_request.get())
                return;
            self->m_request.reset();
            PromptManager::hideLoadingPromptView();
        });
}

TableViewCell* RecommendAppController::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    auto* cell = qobject_cast<RecomAppCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("RecomAppCell")));
    if (!cell) {
        cell = BNNibCell::create<RecomAppCell>();
        // Set once at creation, since a reused cell keeps its delegate. The cell is also
        // remembered, so that the destructor can clear that pointer.
        cell->setDelegate(this);
        m_cells.append(cell);
    }
    if (path.row >= 0 && path.row < m_appDataArray.size())
        cell->configWithRecomApp(m_appDataArray.at(path.row).toMap(), path);
    return cell;
}

void RecommendAppController::didSelectRowAtIndexPath(TableView* table, const IndexPath& path)
{
    table->deselectRowAtIndexPath(path, true);
}

void RecommendAppController::recomAppCellDeTailsWithIndexRow(const IndexPath& path)
{
    // The path comes from a cell, so it is checked against the list before it is used as an index.
    if (path.row < 0 || path.row >= m_appDataArray.size())
        return;
    NavigationController* navi = navigationController();
    // Leaving before the web page is created means no page is built that nothing would show.
    if (!navi)
        return;
    auto* web = new VBWebViewVC;
    web->setUrlString(textFor(m_appDataArray.at(path.row).toMap(), QStringLiteral("appLink")));
    web->setType(1);
    navi->pushViewController(web, true);
}
