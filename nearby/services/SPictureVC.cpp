/*
 * Pages through a store's pictures full screen, with a zooming scroll view for each page. Two
 * scroll view classes meet here: the global ::ScrollView is the pager, which asks this screen for
 * pages, and platform::ScrollView is a single page, which asks it for the view to zoom. The
 * picture list and the start index must be set before the view loads, since viewDidLoad hands the
 * index to the pager and loads the pages at once.
 */
#include "nearby/services/SPictureVC.h"

#include "core/session/DataCenter.h"
#include "core/shell/RemoteImage.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"

#include <QUrl>

using namespace platform;

SPictureVC::SPictureVC(QObject* parent) : OtherBaseViewController(parent) {}

SPictureVC::~SPictureVC()
{
    // Cuts the pager's links to this screen, which serves as both its data source and its
    // delegate.
    if (m_scrollView) {
        m_scrollView->setDataSource(nullptr);
        m_scrollView->setDelegate(nullptr);
    }
}

void SPictureVC::loadView()
{
    // The pager lays its strip out once, from its first frame: the screen's.
    const QSizeF screen = DataCenter::screenSize();
    // An empty screen size would give the pager an empty first frame, so 320 by 568 stands in for
    // it.
    setView(new View(QRectF(QPointF(0, 0), screen.isEmpty() ? QSizeF(320, 568) : screen)));
}

void SPictureVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* root = view();
    const QRectF full = root->bounds();
    navigationItem()->setTitle(QStringLiteral("商家相册"));
    store_pages::addBackButton(this, [this] { goBack(); });
    // The backdrop's picture is a 320-point square in the middle.
    store_pages::addBackdrop(root, QRectF(full.center() - QPointF(160, 160), QSizeF(320, 320)), full);

    m_scrollView = new ::ScrollView(full);
    m_scrollView->setBackgroundColor(Color::blackColor());
    m_scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(m_scrollView);
    // The start page and the data source are both in place before reloadData, so the first load
    // can begin at the tapped picture.
    m_scrollView->setCurrentPage(m_selectedIndex);
    m_scrollView->setDataSource(this);
    m_scrollView->setDelegate(this);
    m_scrollView->reloadData();
}

View* SPictureVC::pageAtIndex(int index)
{
    if (!m_scrollView)
        return nullptr;
    auto* page = new platform::ScrollView(QRectF(QPointF(0, 0), m_scrollView->bounds().size()));
    page->setBackgroundColor(Color::whiteColor());
    page->setBounces(true);
    page->setAlwaysBounceHorizontal(true);
    page->setShowsHorizontalScrollIndicator(false);
    page->setShowsVerticalScrollIndicator(false);
    page->setScrollsToTop(false);
    page->setClipsToBounds(false);
    page->setDecelerationRate(platform::ScrollView::kDecelerationRateFast);
    page->setMinimumZoomScale(1.0);
    page->setMaximumZoomScale(2.0);
    // As the page's delegate, this screen answers viewForZoomingInScrollView with the page's
    // picture, which is what gets scaled between the two zoom limits.
    page->setDelegate(this);
    page->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);

    auto* picture = new ImageView(page->bounds());
    picture->setContentMode(ContentMode::ScaleAspectFit);
    page->addSubview(picture);
    // Uses the entry's picPath, whereas the thumbnail grid loads smallPicPath from the same
    // entries.
    const QString url = textFor(mapAt(m_arrayImage, index), QStringLiteral("picPath"));
    RemoteImage::setImageWithURL(picture, QUrl(url));
    return page;
}

ImageView* SPictureVC::pictureOf(View* page)
{
    if (!page)
        return nullptr;
    // Returns the first image view among the direct children; pageAtIndex adds exactly one.
    for (View* v : page->subviews())
        if (auto* picture = qobject_cast<ImageView*>(v))
            return picture;
    return nullptr;
}

platform::ScrollView* SPictureVC::currentPage() const
{
    // The page on show is taken from position 1 of the pager's current views, so with fewer than
    // two there is nothing to return.
    if (!m_scrollView || m_scrollView->curViews().size() < 2)
        return nullptr;
    return qobject_cast<platform::ScrollView*>(m_scrollView->curViews().at(1));
}

void SPictureVC::didClickPage(::ScrollView*, int)
{
    // A tap brings a hidden navigation bar back; it does not hide a visible one.
    if (NavigationController* navi = navigationController(); navi && navi->isNavigationBarHidden())
        navi->setNavigationBarHidden(false, true);
}

void SPictureVC::goBack() { store_pages::pop(this, false); }
