#include "nearby/services/FilterPriceVC.h"

QStringList FilterPriceVC::priceSteps()
{
    return {QStringLiteral("￥0"), QStringLiteral("￥50"), QStringLiteral("￥150"),
            QStringLiteral("￥300"), QStringLiteral("￥500"), QStringLiteral("不限")};
}

FilterPriceVC::FilterPriceVC(qreal tabBarHeight, QObject* parent) : FilterPanelVC(tabBarHeight, parent) {}

QString FilterPriceVC::panelTitle() const { return QStringLiteral("价格"); }

SteppedSlider* FilterPriceVC::makeSlider(const QRectF& frame)
{
    m_slider = new FilterCheckSlider(frame);
    // The texts first, then the steps, which place both thumbs.
    const int comma = int(m_filterCheck.indexOf(QLatin1Char(',')));
    m_slider->setMinThumb(comma < 0 ? m_filterCheck : m_filterCheck.left(comma));
    m_slider->setMaxThumb(comma < 0 ? QString() : m_filterCheck.mid(comma + 1));
    m_slider->setArrayCheck(m_arrayCheck);
    return m_slider;
}

void FilterPriceVC::confirmValue()
{
    if (m_slider)
        m_filterCheck = m_slider->minThumb() + QLatin1Char(',') + m_slider->maxThumb();
    if (auto* d = m_delegate.get())
        d->filterCheckWithFilter(this, m_filterCheck);
}

void FilterPriceVC::reportNothing()
{
    if (auto* d = m_delegate.get())
        d->filterCheckWithFilter(this, std::nullopt);
}
