#pragma once
#include <QPointer>
#include <QVariantList>

#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"
#include "widgets/ScrollView.h"

// The store's pictures full screen, one a page, wrapping at both ends; each
// page zooms from 1.0 to 2.0, and a page paged away comes back unzoomed.
class SPictureVC : public OtherBaseViewController,
                   public ScrollViewDataSource,
                   public ::ScrollViewDelegate,
                   public platform::ScrollViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariantList arrayImage READ arrayImage WRITE setArrayImage)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex)
public:
    explicit SPictureVC(QObject* parent = nullptr);
    ~SPictureVC() override;

    QVariantList arrayImage() const { return m_arrayImage; }
    void setArrayImage(const QVariantList& images) { m_arrayImage = images; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    ::ScrollView* scrollView() const { return m_scrollView; }
    // The zooming page shown now, and its picture.
    platform::ScrollView* currentPage() const;
    static platform::ImageView* pictureOf(platform::View* page);

    void goBack();

    int numberOfPages() override { return int(m_arrayImage.size()); }
    platform::View* pageAtIndex(int index) override;
    void didClickPage(::ScrollView* pager, int index) override;
    platform::View* viewForZoomingInScrollView(platform::ScrollView* page) override { return pictureOf(page); }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QVariantList m_arrayImage;
    int m_selectedIndex = 0;
    QPointer<::ScrollView> m_scrollView;
};
