/*
 * Shows a pet's case book on a scrolling card and opens the pager of its records. On load the
 * screen builds the card from its layout, wires the button and the left swipe to the same action,
 * shows the tip and asks the service for the book. The reply is kept in m_casesBook and written
 * into labels that are found by name. The user id must be set before the view loads, because both
 * the request and the pager take it from m_userID.
 */
#include "timemachine/casebook/VBCasebookVC.h"

#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "timemachine/casebook/VBCaseDetailVC.h"
#include "timemachine/casebook/VBCaseDetailView.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

constexpr qreal kCasebookTopInset = 64;
const char* const kLines[] = {"lineOneView",  "lineTwoView",   "lineThreeView", "lineFourView", "lineFiveView",
                              "lineSixView", "lineSevenView", "lineEightView", "lineNineView"};

} // namespace

const QString VBCasebookVC::kEnteredKey = QStringLiteral("KEY_CaseBook_ENTERED");

VBCasebookVC::VBCasebookVC(QObject* parent) : MainBaseViewController(parent), m_layer(new NetLayer_TimeMachine(this))
{
}

VBCasebookVC::~VBCasebookVC() = default;

void VBCasebookVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("病历本"));

    m_backgroundView = new ScrollView(view()->bounds());
    m_backgroundView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_backgroundView->setAlwaysBounceVertical(true);
    m_backgroundView->setContentInsetTop(kCasebookTopInset);
    view()->addSubview(m_backgroundView);

    m_card = new View(QRectF(0, 0, view()->width(), 0));
    applyNibLayout(QStringLiteral("VBCasebookVC"), m_card);
    m_backgroundView->addSubview(m_card);
    // Read after the layout has been applied, since the card is created with height 0.
    m_backgroundView->setContentSize(QSizeF(view()->width(), m_card->height()));
    // The nine rules are thinned to half a point, which is one pixel on a double-density screen. A
    // name not found on the card is skipped.
    for (const char* name : kLines)
        if (auto* line = m_card->findChild<View*>(QString::fromLatin1(name)))
            line->setHeight(0.5);
    // The remark runs on over three lines: each shrinks rather than cut its part.
    for (const char* name : {"remarkValueOneLab", "remarkValueTwoLab", "remarkThreeValueLab"})
        if (Label* l = label(name)) {
            // The text may shrink to 70 percent of its size at most, so a 10-point font goes no
            // lower than 7.
            l->setAdjustsFontSizeToFitWidth(true);
            l->setMinimumScaleFactor(0.7);
        }
    m_caseDetailButton = m_card->findChild<Button*>(QStringLiteral("caseDetailButton"));
    if (m_caseDetailButton)
        m_caseDetailButton->addTarget(this, [this](Control*) { caseDetailAction(); }, ControlEventTouchUpInside);
    // A swipe to the left turns to the records, as the pager turns its pages.
    new SwipeGestureRecognizer(m_backgroundView, SwipeDirectionLeft, [this](GestureRecognizer*) { swipOneViewAction(); });

    tieshiJudgement();
    requestAction();
    PromptManager::showLoadingPromptView();
}

// Answers null before the card exists as well as for an unknown name, so callers test the result.
Label* VBCasebookVC::label(const char* name) const
{
    return m_card ? m_card->findChild<Label*>(QString::fromLatin1(name)) : nullptr;
}

void VBCasebookVC::tieshiJudgement()
{
    VBPoboTipsView::poboTipsOnce(kEnteredKey, QStringLiteral("我的时光机中记录的疫苗、用药、疾病等信息会自动生成专属病历哦"));
}

// The reply may come after the screen has gone, so the callback holds a guarded pointer and gives
// up when it is null. An empty book is dropped the same way, and m_casesBook keeps its former
// value.
void VBCasebookVC::requestAction()
{
    QPointer<VBCasebookVC> self(this);
    m_layer->casesWithUserID(
        m_userID,
        [self](const std::shared_ptr<VBCasesBook>& book) {
            if (!self || !book)
                return;
            self->m_casesBook = book;
            self->fill(*book);
        },
        {});
}

QString VBCasebookVC::parseTimeWithDate(qint64 seconds) { return VBCaseDetailView::parseTimeWithDate(seconds); }

// The three remark labels read on as one sentence. A book created on 2014-03-05 with 3
// vaccinations, 2 illnesses and 4 medicines gives "2014-03-05建立病历，到目前为止", then "打了3次疫苗，患了2次病，吃了",
// then "4次药". Changing one part means checking that the others still join up with it.
void VBCasebookVC::fill(const VBCasesBook& book)
{
    auto set = [this](const char* name, const QString& text) {
        if (Label* l = label(name))
            l->setText(text);
    };
    set("nameValueLab", book.name);
    set("sexValueLab", book.isMale() ? QStringLiteral("男") : QStringLiteral("女"));
    set("birthdyValueLab", parseTimeWithDate(book.birthday));
    set("raceValueLab", book.raceName);
    set("famliyValueLab", book.familyName);
    set("remarkValueOneLab", QStringLiteral("%1建立病历，到目前为止").arg(parseTimeWithDate(book.createTime)));
    set("remarkValueTwoLab",
        QStringLiteral("打了%1次疫苗，患了%2次病，吃了").arg(book.yimiaoNumber).arg(book.jibingNumber));
    set("remarkThreeValueLab", QStringLiteral("%1次药").arg(book.yongyaoNumber));
}

// Each call makes a new pager, so nothing is carried over from an earlier visit. The user id goes
// in before the push, to be in place when the pager loads.
void VBCasebookVC::enterIntoCaseDetailVC()
{
    auto* pager = new VBCaseDetailVC;
    pager->setUserID(m_userID);
    wall::pushScreen(this, pager);
}
