#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"

// The coin exchange page ("啵啵兑换商城"): one picture, centred at the top of
// a vertically scrolling view.
class CoinStoreViewController : public MainBaseViewController {
    Q_OBJECT
public:
    explicit CoinStoreViewController(QObject* parent = nullptr);

    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::ImageView* storeImageView() const { return m_imageView; }

protected:
    void viewDidLoad() override;

private:
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::ImageView> m_imageView;
};
