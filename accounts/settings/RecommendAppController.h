/*
 * A list screen of applications and the cell that draws one of its rows. The cell keeps its row's
 * data and index path, and passes on a request for details through a small delegate interface,
 * which the screen itself implements. The screen is also the table's data source and delegate, so
 * the row count comes straight from its application array.
 */
#pragma once
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include "core/shell/BNNibView.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"

class RecomAppDelegate {
public:
    virtual ~RecomAppDelegate() = default;
    virtual void recomAppCellDeTailsWithIndexRow(const platform::IndexPath& path) = 0;
};

// One recommended application: logo, name, description and a details button.
class RecomAppCell : public BNNibCell {
    Q_OBJECT
public:
    explicit RecomAppCell(const QString& reuseIdentifier);
    platform::ImageView* appImageView() const { return m_appImageView; }
    platform::Label* appName() const { return m_appName; }
    platform::Label* appInfo() const { return m_appInfo; }
    platform::Button* appDetailsBtn() const { return m_appDetailsBtn; }
    void setDelegate(RecomAppDelegate* delegate) { m_delegate = delegate; }

    void configWithRecomApp(const QVariantMap& app, const platform::IndexPath& path);
    void appDetailsBtnPressed();

protected:
    void awakeFromLayout() override;

private:
    void cellInitOnce();
    // The four views are held as QPointer, so a getter returns null before the view is set and
    // again after it has been destroyed.
    QPointer<platform::ImageView> m_appImageView;
    QPointer<platform::Label> m_appName;
    QPointer<platform::Label> m_appInfo;
    QPointer<platform::Button> m_appDetailsBtn;
    // A plain pointer, neither owned nor cleared by itself: the delegate must outlive the cell, or
    // be taken out with setDelegate(nullptr).
    RecomAppDelegate* m_delegate = nullptr;
    QVariantMap m_app;
    platform::IndexPath m_indexPath;
    bool m_initialised = false;
};

// "应用推荐": applications the service recommends; a details button opens an
// application's page in the in-app web page screen.
class RecommendAppController : public MainBaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public RecomAppDelegate {
    Q_OBJECT
public:
    explicit RecommendAppController(QObject* parent = nullptr);
    ~RecommendAppController() override;

    platform::TableView* appTableView() const { return m_appTableView; }
    QVariantList appDataArray() const { return m_appDataArray; }
    // Borrowed from m_request, which stays the owner; callers must not delete it.
    platform::HttpOperation* request() const { return m_request.get(); }

    void recomAppCellDeTailsWithIndexRow(const platform::IndexPath& path) override;

    // Read from the array at the moment of the call, so a change to m_appDataArray needs a table
    // reload to keep rows and data in step.
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_appDataArray.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return 69; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadList();

    QVariantList m_appDataArray;
    QPointer<platform::TableView> m_appTableView;
    platform::HttpOperationPtr m_request;
    // Entries turn null when their cell is destroyed, so test each one before use.
    QList<QPointer<RecomAppCell>> m_cells;
};
