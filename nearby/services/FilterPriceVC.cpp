/*
 * Splits the stored price pair at its comma to set up the two-thumb slider, and joins the thumbs'
 * texts with a comma again when the choice is read.
 */
#include "nearby/services/FilterPriceVC.h"

QStringList FilterPriceVC::priceSteps()
{
    return {QStringLiteral("￥0"), QStringLiteral("￥50"), QStringLiteral("￥150"),
            QStringLiteral("￥300"), QStringLiteral("￥500"), QStringLiteral("不限")};
}

FilterPriceVC::FilterPriceVC(qreal tabBarHeight, QObject* parent) : FilterPricePanel(tabBarHeight, parent) {}

QString FilterPriceVC::panelTitle() const { return QStringLiteral("价格"); }

SteppedSlider* FilterPriceVC::makeSlider(const QRectF& frame)
{
    m_slider = new FilterCheckSlider(frame);
    // The texts first, then the steps, which place both thumbs.
    const int comma = int(m_value.indexOf(QLatin1Char(',')));
    // "￥50,￥300" gives "￥50" and "￥300". Without a comma the whole text goes to the lower thumb
    // and the upper one gets an empty text.
    m_slider->setMinThumb(comma < 0 ? m_value : m_value.left(comma));
    m_slider->setMaxThumb(comma < 0 ? QString() : m_value.mid(comma + 1));
    m_slider->setArrayCheck(m_steps);
    return m_slider;
}

QString FilterPriceVC::sliderValue() const
{
    return m_slider->minThumb() + QLatin1Char(',') + m_slider->maxThumb();
}
