/*
 * Lays out one picture in a scroll view when the page loads. The steps depend on each other: the
 * halved picture size gives the centre, and its height then gives the scrollable height.
 */
#include "coins/pages/CoinStoreViewController.h"

#include "core/session/DataCenter.h"

using namespace platform;

CoinStoreViewController::CoinStoreViewController(QObject* parent) : MainBaseViewController(parent) {}

void CoinStoreViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵兑换商城"));
    m_scrollView = new ScrollView(view()->bounds());
    m_scrollView->setContentInset(EdgeInsets{64, 0, 0, 0});
    view()->addSubview(m_scrollView);
    m_imageView = new ImageView(Image::named(QStringLiteral("pbStoreImage@2x.jpg")));
    m_imageView->setContentMode(ContentMode::ScaleAspectFill);
    // Drawn large: shown at half the size it takes from the picture.
    const QSizeF taken = m_imageView->frame().size();
    // A picture of 640 by 800 is shown at 320 by 400. Its centre is then placed 200 down, which
    // puts its top edge at 0.
    m_imageView->setBounds(QRectF(0, 0, taken.width() / 2, taken.height() / 2));
    m_imageView->setCenter(QPointF(DataCenter::appSize().width() / 2, m_imageView->height() / 2));
    m_scrollView->addSubview(m_imageView);
    m_scrollView->setContentSize(QSizeF(view()->width(), m_imageView->height()));
}
