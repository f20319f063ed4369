#pragma once
#include <QStringList>
#include <optional>

#include "nearby/services/FilterPanelVC.h"
#include "widgets/FilterRedioSlider.h"

class FilterDistanceVC;

class FilterDistanceDelegate {
public:
    virtual ~FilterDistanceDelegate() = default;
    // filter: the chosen step's text ("3KM内" … "不限"); nothing after a mask tap.
    virtual void filterRedioWithFilter(FilterDistanceVC* filterVC, const std::optional<QString>& filter) = 0;
};

using FilterDistancePanel = FilterPanelOf<FilterDistanceVC, FilterRedioSlider, FilterDistanceDelegate,
    &FilterDistanceDelegate::filterRedioWithFilter>;

// The store list's distance drop-down: one thumb over the distance steps and
// a confirm button that hands the chosen step's text to the delegate.
class FilterDistanceVC : public FilterDistancePanel {
    Q_OBJECT
public:
    // "3KM内", "5KM内", "10KM内", "20KM内", "30KM内", "不限".
    static QStringList distanceSteps();

    explicit FilterDistanceVC(qreal tabBarHeight, QObject* parent = nullptr);

    // Both before showInView().
    QString filterRadio() const { return m_value; }
    void setFilterRadio(const QString& filterRadio) { m_value = filterRadio; }
    QStringList arrayRadio() const { return m_steps; }
    void setArrayRadio(const QStringList& steps) { m_steps = steps; }

protected:
    QString panelTitle() const override;
    SteppedSlider* makeSlider(const QRectF& frame) override;
    QString sliderValue() const override;
};
