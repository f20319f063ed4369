#pragma once
// The endless picture pager (the store's full-screen picture viewer). It keeps
// the name the screens know it by; it is not the platform's scroll view,
// which it uses as its strip.
#include "platform/media/WeakDelegate.h"
#include "platform/screens/ScrollView.h"

#include <QList>

class ScrollView;

class ScrollViewDataSource {
public:
    virtual ~ScrollViewDataSource() = default;
    virtual int numberOfPages() = 0;
    // A fresh page view (null for none), made for this call. The view passes
    // to the pager, which deletes it once it leaves the three slots (at the
    // next move or reload) and with itself: a data source must neither keep
    // it nor hand it out again.
    virtual platform::View* pageAtIndex(int index) = 0;
};

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void didClickPage(::ScrollView* pager, int index) { Q_UNUSED(pager) Q_UNUSED(index) }
};

// Three slots (previous, current, next) that wrap around at both ends; at
// each edge slot the pager moves the current page by one and asks its data
// source for the three pages again.
class ScrollView : public platform::View, public platform::ScrollViewDelegate {
    Q_OBJECT
public:
    explicit ScrollView(const QRectF& frame, QWidget* parent = nullptr);

    platform::ScrollView* scrollView() const { return m_scrollView; }
    int totalPages() const { return m_totalPages; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    const QList<platform::View*>& curViews() const { return m_curViews; }

    ScrollViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(ScrollViewDataSource* dataSource);
    ::ScrollViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(::ScrollViewDelegate* delegate) { m_delegate.set(delegate); }

    // Asks the data source again; with no pages the strip shows nothing.
    void reloadData();
    void loadData();
    void getDisplayImagesWithCurpage(int page);
    int validPageValue(int value) const;
    void handleTap();
    // The middle page becomes `view` (taken over like a data source's page);
    // the page it replaces is deleted.
    void setViewContent(platform::View* view, int index);

    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;

private:
    void layoutPages();

    platform::ScrollView* m_scrollView = nullptr;
    int m_totalPages = 0;
    int m_currentPage = 0;
    QList<platform::View*> m_curViews;
    platform::WeakDelegate<ScrollViewDataSource> m_dataSource;
    platform::WeakDelegate<::ScrollViewDelegate> m_delegate;
};
