/*
 * Shows a single record in full, using a VBCaseDetailView as its body. On load the body is created
 * and may show the small picture handed over by the caller, while the record is fetched by
 * m_entityId. The reply sets the kind row and the texts, and brings out the delete button if the
 * logged-in member owns the timeline. The ids, the kind and the small picture must be set before
 * the view loads.
 */
#include "timemachine/casebook/VBRecordDetailVC.h"

#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "publish/NetLayer_Publish.h"
#include "timemachine/models/RecordKind.h"

using namespace platform;

namespace {

constexpr qreal kRecordTopInset = 64;
constexpr qreal kDeleteGap = 7;

} // namespace

// An unknown code gives no kind here, where pagerKind would fall back to vaccine; show then leaves
// the kind row alone.
std::optional<VBCaseDetailView::Kind> VBRecordDetailVC::detailKind(int ecode)
{
    const auto kind = RecordKind::byEcode(ecode);
    if (!kind)
        return std::nullopt;
    return VBCaseDetailView::Kind{kind->icon, kind->name, kind->dateWords + u':'};
}

VBRecordDetailVC::VBRecordDetailVC(QObject* parent)
    : MainBaseViewController(parent), m_layer(new NetLayer_TimeMachine(this))
{
}

// The body holds this screen as a plain pointer, so it is cleared in case the body is still alive
// afterwards.
VBRecordDetailVC::~VBRecordDetailVC()
{
    if (m_body)
        m_body->setDelegate(nullptr);
}

void VBRecordDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("详情"));
    m_body = VBCaseDetailView::create(view()->bounds());
    m_body->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (ScrollView* scroll = m_body->scrollView())
        scroll->setContentInsetTop(kRecordTopInset);
    m_body->setDelegate(this);
    view()->addSubview(m_body);
    // The row's picture until the record comes; without one, no picture yet.
    if (ImageView* picture = m_body->recordImageView())
        picture->setHidden(true);
    // Comes after the hiding above, because showSmallImage unhides the view again.
    if (!m_smallImage.isNull())
        m_body->showSmallImage(Image(m_smallImage));
    requestAction();
    PromptManager::showLoadingPromptView();
}

void VBRecordDetailVC::requestAction()
{
    QPointer<VBRecordDetailVC> self(this);
    m_layer->recordDetailWithEntityId(
        m_entityId,
        [self](const std::shared_ptr<VBRecordDetail>& record) {
            if (!self || !record)
                return;
            self->m_recordDetail = record;
            self->show(*record);
        },
        {});
}

// The kind comes from m_ecode, not from the record's own type. The delete button goes 7 below the
// content, so a content bottom of 400 puts it at 407; for other members it is only hidden.
void VBRecordDetailVC::show(const VBRecordDetail& record)
{
    if (!m_body)
        return;
    if (const auto kind = detailKind(int(toInteger(m_ecode))))
        m_body->setKind(*kind);
    const qreal contentBottom = m_body->layoutRecord(record, kTitleLines);
    if (Button* button = m_body->deleteButton()) {
        const bool own = isOwnersRecord();
        if (own)
            button->setY(contentBottom + kDeleteGap);
        button->setHidden(!own);
    }
}

bool VBRecordDetailVC::isOwnersRecord() const
{
    return VovePortal::share().isLoggedInMember(m_userID);
}

void VBRecordDetailVC::tapOnContentImageViewAction()
{
    if (m_body)
        m_body->tapOnContentImageViewAction();
}

// Uses the loaded record's id, or m_entityId when no record has come yet. Both callbacks are
// empty, so the page closes without waiting for the outcome.
void VBRecordDetailVC::deleteRecordBtnAction()
{
    // Not tied to this page: the delete goes on after the page has left,
    // and no other delete cancels it.
    NetLayer_Publish::entityDeleteWithEntityID(m_recordDetail ? m_recordDetail->ID : m_entityId, {}, {});
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
