/*
 * Holds the fixed table of the four choosers and the behaviour they share. Loading sets up the
 * bar, then has the subclass build its list and start its first request, which normally comes back
 * through requestCategories. A choice, or the custom button, ends in openComposer, which pushes
 * the composer with the member's ecode and the category.
 */
#include "timemachine/choosers/RecordChooserVC.h"

#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/ui/Font.h"
#include "timemachine/timeline/TimelineList.h"

using namespace platform;

namespace {

using List = RecordChooserMember::List;

// The accessors below pick these rows by position, so reordering them changes which chooser each
// one returns. The ecode is not the position: the first row has ecode 3 and the third has 1.
const RecordChooserMember kMembers[] = {
    {"VBVaccineOptionVC", "选择疫苗", 3, List::DogCatTabs, true, false, "KEY_VBVaccineOptionVC_ENTERED",
     "发布疫苗记录可以获得10啵啵币，啵啵币可到商城兑换礼品哦~"},
    {"VBDrugSelectionVC", "选择药品", 2, List::Sections, true, true, "KEY_VBDrugSelectionVC_ENTERED",
     "发布用药记录可以获得10啵啵币，啵啵币可到商城兑换礼品哦~"},
    {"VBDiseaseSelectionVC", "选择所患疾病", 1, List::Sections, true, true, "KEY_VBDiseaseSelectionVC_ENTERED",
     "发布疾病记录可以获得10啵啵币，啵啵币可到商城兑换礼品哦~"},
    {"VBMemorialDayVC", "选择纪念日", 4, List::Grid, false, true, "KEY_VBMemorialDayVC_ENTERED",
     "发布纪念日记录可以获得10啵啵币，啵啵币可到商城兑换礼品哦~"},
};

} // namespace

const RecordChooserMember& RecordChooserMember::vaccine() { return kMembers[0]; }
const RecordChooserMember& RecordChooserMember::drug() { return kMembers[1]; }
const RecordChooserMember& RecordChooserMember::disease() { return kMembers[2]; }
const RecordChooserMember& RecordChooserMember::memorial() { return kMembers[3]; }

// The pointers lead into the static table, so callers must not delete them.
QList<const RecordChooserMember*> RecordChooserMember::all()
{
    return {&kMembers[0], &kMembers[1], &kMembers[2], &kMembers[3]};
}

// The member is kept by reference and has to outlive the screen, as the static table's rows do.
RecordChooserVC::RecordChooserVC(const RecordChooserMember& member, QObject* parent)
    : MainBaseViewController(parent), m_member(member), m_netLayer(new NetLayer_TimeMachine(this))
{
}

void RecordChooserVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    setTitle(QString::fromUtf8(m_member.naviTitle));
    if (Button* custom = rightNaviButton()) {
        if (m_member.customButton) {
            custom->setTitle(QStringLiteral("自定义"), ControlStateNormal);
            custom->titleLabel()->setFont(Font::helveticaLight(15));
            custom->setContentEdgeInsets(EdgeInsets{-8, -16, -8, 4});
        } else {
            // Off the bar, which would show it again.
            custom->setHidden(true);
            navigationItem()->setRightBarButtonItem(nullptr);
        }
    }
    // The list is built before the request starts, so that there is a table to reload when the
    // answer comes.
    buildList();
    tieshiJudgement();
    startLoading();
    if (m_member.loadingPrompt)
        PromptManager::showLoadingPromptView();
}

void RecordChooserVC::tieshiJudgement()
{
    // Returning here leaves the key unused, so the tip can still appear on a visit after login.
    if (!VovePortal::share().isLogin())
        return;
    VBPoboTipsView::poboTipsOnce(QString::fromLatin1(m_member.firstUseKey), QString::fromUtf8(m_member.tip));
}

void RecordChooserVC::rightButtonTapAction()
{
    // The custom record goes out with cateId -1 and no title.
    if (m_member.customButton)
        openComposer(kCustomCateId, std::nullopt);
}

void RecordChooserVC::openComposer(const QVariant& cateId, const std::optional<QString>& title)
{
    // The id is turned into a number whatever type it came in: for a medicine with id "17" the
    // composer gets ecode 2 and cateId 17. Text that is no number becomes 0.
    QVariantMap properties{{QStringLiteral("ecode"), m_member.ecode},
                           {QStringLiteral("cateId"), cateId.toLongLong()}};
    // Without a title the key is left out altogether, whereas an empty title is still handed on.
    if (title)
        properties.insert(QStringLiteral("title"), *title);
    TimelineList::openScreen(this, QString::fromLatin1(kComposer), properties, false);
}

void RecordChooserVC::requestCategories(const QVariant& raceId,
                                        std::function<void(const QList<std::shared_ptr<VBCategory>>&)> complete,
                                        NetLayer_TimeMachine::Callback failure)
{
    // The callbacks are moved into the request, so they are not to be used here afterwards.
    m_netLayer->categoriesWithEcode(m_member.ecode, raceId, std::move(complete), std::move(failure));
}
