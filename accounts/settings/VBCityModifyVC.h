#pragma once
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "core/shell/BaseScreens.h"
#include "platform/screens/TableView.h"

// A column of index letters beside a list; reports the position touched.
class VBCityIndexBar : public platform::View {
    Q_OBJECT
public:
    explicit VBCityIndexBar(const QRectF& frame, QWidget* parent = nullptr);
    void setLetters(const QStringList& letters);
    QStringList letters() const { return m_letters; }
    std::function<void(int index)> onChoose;
    // The position at a point of the bar (-1 outside the letters).
    int indexAt(const QPointF& point) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    void chooseAt(const platform::TouchSet& touches);
    QStringList m_letters;
    int m_last = -1;
};

// "城市选择": the provinces and cities shipped with the client. A chosen
// city becomes the member's, goes to the service and, once the service has
// accepted it, into the stored account.
class VBCityModifyVC : public MainBaseViewController,
                       public platform::TableViewDataSource,
                       public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit VBCityModifyVC(QObject* parent = nullptr);
    ~VBCityModifyVC() override;

    static QVariantList readCitiesData();
    QVariantList cities() const { return m_cities; }
    QStringList cityIndexes() const { return m_cityIndexes; }
    QStringList cityNamesToIndex() const { return m_cityNamesToIndex; }
    platform::TableView* tableView() const { return m_tableView; }
    VBCityIndexBar* indexBar() const { return m_indexBar; }

    // The first section whose province title contains the name, else 0.
    int sectionIndexForProvince(const QString& province) const;
    // A letter of the index bar, by position.
    void chooseIndex(int index);
    // A city row.
    void chooseCity(const platform::IndexPath& path);

    int numberOfSectionsInTableView(platform::TableView*) override { return int(m_cities.size()); }
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView*, int) override { return 30; }
    platform::View* viewForHeaderInSection(platform::TableView* table, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    QVariantList citiesOf(int section) const;

    QVariantList m_cities;
    QStringList m_cityIndexes;
    QStringList m_cityNamesToIndex;
    QPointer<platform::TableView> m_tableView;
    QPointer<VBCityIndexBar> m_indexBar;
};
