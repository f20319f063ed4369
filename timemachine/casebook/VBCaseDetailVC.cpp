/*
 * Pages sideways through a member's case records, one full page view per record, with a "current /
 * total" bar on top. Records arrive in batches: requestAction fetches from m_startIndex, appends
 * to m_array and rebuilds the pages, and paging forward can trigger the next batch through
 * requestNextPage. m_currentPage indexes both m_array and the page views, so the two must stay in
 * the same order. Movies are stopped before the page changes or the screen is left.
 */
#include "timemachine/casebook/VBCaseDetailVC.h"

#include "core/shell/PromptManager.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr qreal kPageWidth = 320;
// Serves both as the scroll view's top inset and as the top of the number bar, so the two move
// together.
constexpr qreal kCaseTopInset = 64;
// A page leaves this much of the screen to the bars.
constexpr qreal kPageHeightCut = 89;
constexpr qreal kNumberBarHeight = 30;

} // namespace

VBCaseDetailVC::VBCaseDetailVC(QObject* parent)
    : MainBaseViewController(parent), m_layer(new NetLayer_TimeMachine(this))
{
}

// The scroll view and the pages hold this controller as their delegate; clearing it keeps them
// from calling into a destroyed object if they outlive it or report while going away.
VBCaseDetailVC::~VBCaseDetailVC()
{
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
    for (const auto& page : m_detailViews)
        if (page)
            page->setDelegate(nullptr);
}

void VBCaseDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("病历本"));

    m_scrollView = new ScrollView(view()->bounds());
    m_scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentInsetTop(kCaseTopInset);
    m_scrollView->setDelegate(this);
    view()->addSubview(m_scrollView);

    m_pageNumberView = new View(QRectF(0, kCaseTopInset, view()->width(), kNumberBarHeight));
    m_pageNumberView->setBackgroundColor(QColor(0, 0, 0, 90));
    m_pageNumberLab = new Label(m_pageNumberView->bounds());
    m_pageNumberLab->setTextAlignment(TextAlignment::Center);
    m_pageNumberLab->setFont(Font::helveticaLight(14));
    m_pageNumberLab->setTextColor(Color::whiteColor());
    m_pageNumberView->addSubview(m_pageNumberLab);
    m_pageNumberView->setHidden(true);
    view()->addSubview(m_pageNumberView);

    // The empty-state view and the number bar both start hidden; the first successful reply
    // decides which of them appears.
    m_commonView = VBMyGroupCommonView::create();
    m_commonView->hideCommonButton();
    if (Label* one = m_commonView->desOneLab())
        one->setText(QStringLiteral("还没发布任何记录哦~"));
    if (Label* two = m_commonView->desTwoLab())
        two->setHidden(true);
    m_commonView->setY(40);
    m_commonView->setHidden(true);
    view()->addSubview(m_commonView);

    requestAction();
    PromptManager::showLoadingPromptView();
}

void VBCaseDetailVC::requestAction()
{
    // The reply can come after the screen has gone, hence the guarded pointer. The start offset is
    // captured as well, so a reply is judged by the offset it was asked with and not by what
    // m_startIndex has become.
    QPointer<VBCaseDetailVC> self(this);
    const int start = m_startIndex;
    m_layer->casesBookDetailWithUserID(
        m_userID, start, kCountPage,
        [self, start](const QList<std::shared_ptr<VBRecordDetail>>& records, int total) {
            if (!self)
                return;
            // A reply for offset 0 replaces the list, while later batches are added behind the
            // records already held.
            if (start == 0)
                self->m_array.clear();
            self->m_array << records;
            if (!self->m_array.isEmpty()) {
                self->initDetailScrollView();
                // The total has to be stored before showPageNumber, which prints it.
                self->m_totalNum = total;
                self->showPageNumber();
                if (self->m_commonView)
                    self->m_commonView->setHidden(true);
                if (self->m_pageNumberView)
                    self->m_pageNumberView->setHidden(false);
            } else {
                if (View* mask = self->maskView())
                    mask->removeFromSuperview();
                if (self->m_commonView)
                    self->m_commonView->setHidden(false);
                if (self->m_pageNumberView)
                    self->m_pageNumberView->setHidden(true);
            }
        },
        [self, start] {
            // A batch that did not come is asked for again on the next move
            // forward from the same page.
            if (self && start > 0 && self->m_startIndex == start)
                self->m_startIndex -= kCountPage;
        });
}

QList<VBCaseDetailView*> VBCaseDetailVC::detailViews() const
{
    QList<VBCaseDetailView*> pages;
    for (const auto& page : m_detailViews)
        if (page)
            pages << page.data();
    return pages;
}

// Throws away every page and builds one per record in m_array, so it must run after each change to
// that list. Page i sits at x = 320 * i: three records give pages at 0, 320 and 640 in content 960
// wide.
void VBCaseDetailVC::initDetailScrollView()
{
    if (!m_scrollView)
        return;
    for (const auto& page : m_detailViews) {
        if (!page)
            continue;
        // A page may be the one asking for this rebuild: it goes once its call ends.
        page->setDelegate(nullptr);
        page->stopMoviePlayer();
        page->removeFromSuperview();
        page->deleteLater();
    }
    m_detailViews.clear();
    m_scrollView->setContentSize(QSizeF(m_array.size() * kPageWidth, 300));
    const qreal pageHeight = view()->height() - kPageHeightCut;
    for (int i = 0; i < m_array.size(); ++i) {
        VBCaseDetailView* page = VBCaseDetailView::create(QRectF(kPageWidth * i, 0, kPageWidth, pageHeight));
        page->configWithEntity(m_array.at(i), m_userID);
        page->setDelegate(this);
        m_scrollView->addSubview(page);
        m_detailViews << page;
    }
}

void VBCaseDetailVC::showPageNumber()
{
    if (m_pageNumberLab)
        m_pageNumberLab->setText(QStringLiteral("%1 / %2").arg(m_currentPage + 1).arg(m_totalNum));
}

void VBCaseDetailVC::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    if (scrollView != m_scrollView || scrollView->width() <= 0)
        return;
    // Whole widths scrolled give the page: at a width of 320, offset 640 is page 2, the third
    // record. The lower bound keeps an offset left of the first page at 0.
    const int page = std::max(0, int(scrollView->contentOffset().x() / scrollView->width()));
    if (page == m_currentPage)
        return;
    stopMoivePlayer();
    // Must run before m_currentPage is updated, because requestNextPage tests the page being left.
    if (m_currentPage < page)
        requestNextPage();
    m_currentPage = page;
    showPageNumber();
}

void VBCaseDetailVC::requestNextPage()
{
    if (m_totalNum <= kCountPage)
        return;
    // The next batch is asked for when the second page of the newest batch is left going forward,
    // and only while records remain beyond that batch. With m_startIndex 0, leaving page 1 asks
    // from kCountPage on. Since m_startIndex then moves ahead, leaving page 1 again does not ask
    // twice.
    m_isNextRequest = m_currentPage == m_startIndex + 1 && m_startIndex + kCountPage < m_totalNum;
    if (!m_isNextRequest)
        return;
    m_startIndex += kCountPage;
    requestAction();
}

void VBCaseDetailVC::scrollViewDidEndDragging(ScrollView* scrollView, bool)
{
    // The offset is negative only while the first page is pulled to the right, so a drag ending
    // anywhere else does nothing here.
    if (scrollView != m_scrollView || scrollView->contentOffset().x() >= 0)
        return;
    // Pulled past the first page: the pager goes.
    stopMoivePlayer();
    leave();
}

void VBCaseDetailVC::stopMoivePlayer()
{
    for (const auto& page : m_detailViews)
        if (page)
            page->stopMoviePlayer();
}

void VBCaseDetailVC::backButtonTapAction()
{
    stopMoivePlayer();
    leave();
}

void VBCaseDetailVC::leave()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void VBCaseDetailVC::deleteCurrentDetail()
{
    // With no records loaded, page 0 is already out of range and nothing is removed.
    if (m_currentPage < 0 || m_currentPage >= m_array.size())
        return;
    m_array.removeAt(m_currentPage);
    initDetailScrollView();
}
