#include "nearby/services/FilterDistanceVC.h"

QStringList FilterDistanceVC::distanceSteps()
{
    return {QStringLiteral("3KM内"), QStringLiteral("5KM内"), QStringLiteral("10KM内"),
            QStringLiteral("20KM内"), QStringLiteral("30KM内"), QStringLiteral("不限")};
}

FilterDistanceVC::FilterDistanceVC(qreal tabBarHeight, QObject* parent) : FilterPanelVC(tabBarHeight, parent) {}

QString FilterDistanceVC::panelTitle() const { return QStringLiteral("范围"); }

SteppedSlider* FilterDistanceVC::makeSlider(const QRectF& frame)
{
    m_slider = new FilterRedioSlider(frame);
    m_slider->setArrayRadio(m_arrayRadio);
    // The current choice glides into place as the panel opens.
    m_slider->setFilterRadio(m_filterRadio, true);
    return m_slider;
}

void FilterDistanceVC::confirmValue()
{
    if (m_slider)
        m_filterRadio = m_slider->filterRadio();
    if (auto* d = m_delegate.get())
        d->filterRedioWithFilter(this, m_filterRadio);
}

void FilterDistanceVC::reportNothing()
{
    if (auto* d = m_delegate.get())
        d->filterRedioWithFilter(this, std::nullopt);
}
