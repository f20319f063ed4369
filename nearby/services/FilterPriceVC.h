#pragma once
#include <QPointer>
#include <QStringList>
#include <optional>

#include "nearby/services/FilterPanelVC.h"
#include "platform/media/WeakDelegate.h"
#include "widgets/FilterCheckSlider.h"

class FilterPriceVC;

class FilterPriceDelegate {
public:
    virtual ~FilterPriceDelegate() = default;
    // filter: the lower and the upper step joined by one comma ("￥0,不限",
    // "￥50,￥300"); nothing after a mask tap.
    virtual void filterCheckWithFilter(FilterPriceVC* filterVC, const std::optional<QString>& filter) = 0;
};

// The store list's price drop-down: two thumbs over the price steps and a
// confirm button that hands the chosen pair to the delegate.
class FilterPriceVC : public FilterPanelVC {
    Q_OBJECT
public:
    // "￥0", "￥50", "￥150", "￥300", "￥500", "不限".
    static QStringList priceSteps();

    explicit FilterPriceVC(qreal tabBarHeight, QObject* parent = nullptr);

    FilterPriceDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(FilterPriceDelegate* delegate) { m_delegate.set(delegate); }
    // Both before showInView(). The pair holds one comma.
    QString filterCheck() const { return m_filterCheck; }
    void setFilterCheck(const QString& filterCheck) { m_filterCheck = filterCheck; }
    QStringList arrayCheck() const { return m_arrayCheck; }
    void setArrayCheck(const QStringList& steps) { m_arrayCheck = steps; }

    FilterCheckSlider* slider() const { return m_slider; }

protected:
    QString panelTitle() const override;
    SteppedSlider* makeSlider(const QRectF& frame) override;
    void confirmValue() override;
    void reportNothing() override;

private:
    platform::WeakDelegate<FilterPriceDelegate> m_delegate;
    QString m_filterCheck;
    QStringList m_arrayCheck;
    QPointer<FilterCheckSlider> m_slider;
};
