#pragma once
#include <QPointer>
#include <QStringList>
#include <optional>

#include "nearby/services/FilterPanelVC.h"
#include "platform/media/WeakDelegate.h"
#include "widgets/FilterRedioSlider.h"

class FilterDistanceVC;

class FilterDistanceDelegate {
public:
    virtual ~FilterDistanceDelegate() = default;
    // filter: the chosen step's text ("3KM内" … "不限"); nothing after a mask tap.
    virtual void filterRedioWithFilter(FilterDistanceVC* filterVC, const std::optional<QString>& filter) = 0;
};

// The store list's distance drop-down: one thumb over the distance steps and
// a confirm button that hands the chosen step's text to the delegate.
class FilterDistanceVC : public FilterPanelVC {
    Q_OBJECT
public:
    // "3KM内", "5KM内", "10KM内", "20KM内", "30KM内", "不限".
    static QStringList distanceSteps();

    explicit FilterDistanceVC(qreal tabBarHeight, QObject* parent = nullptr);

    FilterDistanceDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(FilterDistanceDelegate* delegate) { m_delegate.set(delegate); }
    // Both before showInView().
    QString filterRadio() const { return m_filterRadio; }
    void setFilterRadio(const QString& filterRadio) { m_filterRadio = filterRadio; }
    QStringList arrayRadio() const { return m_arrayRadio; }
    void setArrayRadio(const QStringList& steps) { m_arrayRadio = steps; }

    FilterRedioSlider* slider() const { return m_slider; }

protected:
    QString panelTitle() const override;
    SteppedSlider* makeSlider(const QRectF& frame) override;
    void confirmValue() override;
    void reportNothing() override;

private:
    platform::WeakDelegate<FilterDistanceDelegate> m_delegate;
    QString m_filterRadio;
    QStringList m_arrayRadio;
    QPointer<FilterRedioSlider> m_slider;
};
