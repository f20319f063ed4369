/*
 * Shows an endless run of pages through a strip of three slots, with the current page in the
 * middle. Reaching an edge slot changes the current page, fetches three pages from the data source
 * and puts the strip back in the middle, so the same three slots serve any number of pages.
 * Everything that changes the pages ends in layoutPages, which also disposes of the views no
 * longer in m_curViews.
 */
#include "widgets/ScrollView.h"

#include "platform/interaction/Gestures.h"

#include <cmath>

namespace {
// Marks a page that already has its tap recognizer, so laying it out again does not make one tap
// count twice.
const char* const kPagerTap = "bobowoPagerTap";
}

::ScrollView::ScrollView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    m_scrollView = new platform::ScrollView(QRectF(0, 0, w, h));
    m_scrollView->setContentSize(QSizeF(3 * w, h - 64));
    // Set before the pager becomes the strip's delegate, so this first move cannot reach
    // scrollViewDidScroll.
    m_scrollView->setContentOffset(QPointF(w, 0));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setContentInset(platform::EdgeInsets{});
    m_scrollView->setDelegate(this);
    addSubview(m_scrollView);
}

void ::ScrollView::setDataSource(ScrollViewDataSource* dataSource)
{
    m_dataSource.set(dataSource);
    reloadData();
}

void ::ScrollView::reloadData()
{
    auto* source = m_dataSource.get();
    m_totalPages = source ? source->numberOfPages() : 0;
    if (m_totalPages > 0) {
        loadData();
        return;
    }
    // No pages (or a broken count): the earlier pages go, nothing shows.
    m_totalPages = 0;
    m_curViews.clear();
    layoutPages();
}

int ::ScrollView::validPageValue(int value) const
{
    // Wraps one step past either end: with 5 pages, -1 gives 4 and 5 gives 0. Other values pass
    // through unchanged.
    if (value == -1)
        return m_totalPages - 1;
    if (value == m_totalPages)
        return 0;
    return value;
}

void ::ScrollView::getDisplayImagesWithCurpage(int page)
{
    m_curViews.clear();
    auto* source = m_dataSource.get();
    if (!source || m_totalPages == 0)
        return;
    // With a single page all three requests are for index 0, which is why the data source has to
    // make a new view for each call.
    for (int index : {validPageValue(m_currentPage - 1), page, validPageValue(m_currentPage + 1)}) {
        if (platform::View* view = source->pageAtIndex(index))
            m_curViews << view;
    }
}

void ::ScrollView::loadData()
{
    getDisplayImagesWithCurpage(m_currentPage);
    layoutPages();
}

void ::ScrollView::layoutPages()
{
    // Pages no longer shown are dropped; the ones shown again stay.
    const QList<platform::View*> old = m_scrollView->subviews();
    for (platform::View* v : old) {
        v->removeFromSuperview();
        if (!m_curViews.contains(v))
            v->deleteLater();
    }
    for (int i = 0; i < m_curViews.size() && i < 3; ++i) {
        platform::View* page = m_curViews.at(i);
        page->setUserInteractionEnabled(true);
        if (!page->property(kPagerTap).toBool()) {
            page->setProperty(kPagerTap, true);
            new platform::TapGestureRecognizer(page, [this](platform::GestureRecognizer*) { handleTap(); });
        }
        QRectF frame = page->frame();
        frame.moveLeft(frame.x() + i * frame.width());
        page->setFrame(frame);
        m_scrollView->addSubview(page);
    }
    // Back to the middle slot; a glide that brought the strip to an edge
    // ends here rather than carrying on from the middle.
    m_scrollView->setContentOffset(QPointF(m_scrollView->width(), 0), false);
}

void ::ScrollView::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    // With no pages there is nothing to ask for, however far it is pulled.
    if (m_totalPages == 0)
        return;
    const int x = int(std::trunc(scrollView->contentOffset().x()));
    const qreal w = width();
    // At width 320, offset 640 moves one page on and offset 0 one page back; anything between
    // changes nothing. loadData leaves the offset at 320, between both limits, so recentring does
    // not turn another page.
    if (x >= 2 * w) {
        m_currentPage = validPageValue(m_currentPage + 1);
        loadData();
    } else if (x <= 0) {
        m_currentPage = validPageValue(m_currentPage - 1);
        loadData();
    }
}

void ::ScrollView::scrollViewDidEndDecelerating(platform::ScrollView* scrollView)
{
    scrollView->setContentOffset(QPointF(scrollView->width(), 0), true);
}

void ::ScrollView::handleTap()
{
    if (auto* d = m_delegate.get())
        d->didClickPage(this, m_currentPage);
}

void ::ScrollView::setViewContent(platform::View* view, int index)
{
    // Only the page on show can be replaced. On this early return the view is not taken over and
    // stays with the caller.
    if (index != m_currentPage || !view || m_curViews.size() < 2)
        return;
    // The replaced page is still in the strip but no longer in the list, which is how layoutPages
    // knows to delete it.
    m_curViews[1] = view;
    layoutPages();
}
