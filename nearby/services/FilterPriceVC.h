#pragma once
#include <QStringList>
#include <optional>

#include "nearby/services/FilterPanelVC.h"
#include "widgets/FilterCheckSlider.h"

class FilterPriceVC;

class FilterPriceDelegate {
public:
    virtual ~FilterPriceDelegate() = default;
    // filter: the lower and the upper step joined by one comma ("￥0,不限",
    // "￥50,￥300"); nothing after a mask tap.
    virtual void filterCheckWithFilter(FilterPriceVC* filterVC, const std::optional<QString>& filter) = 0;
};

using FilterPricePanel = FilterPanelOf<FilterPriceVC, FilterCheckSlider, FilterPriceDelegate,
    &FilterPriceDelegate::filterCheckWithFilter>;

// The store list's price drop-down: two thumbs over the price steps and a
// confirm button that hands the chosen pair to the delegate.
class FilterPriceVC : public FilterPricePanel {
    Q_OBJECT
public:
    // "￥0", "￥50", "￥150", "￥300", "￥500", "不限".
    static QStringList priceSteps();

    explicit FilterPriceVC(qreal tabBarHeight, QObject* parent = nullptr);

    // Both before showInView(). The pair holds one comma.
    QString filterCheck() const { return m_value; }
    void setFilterCheck(const QString& filterCheck) { m_value = filterCheck; }
    QStringList arrayCheck() const { return m_steps; }
    void setArrayCheck(const QStringList& steps) { m_steps = steps; }

protected:
    QString panelTitle() const override;
    SteppedSlider* makeSlider(const QRectF& frame) override;
    QString sliderValue() const override;
};
