/*
 * Supplies the distance choices, the title and the slider that fill in a shared filter panel.
 */
#include "nearby/services/FilterDistanceVC.h"

QStringList FilterDistanceVC::distanceSteps()
{
    return {QStringLiteral("3KM内"), QStringLiteral("5KM内"), QStringLiteral("10KM内"),
            QStringLiteral("20KM内"), QStringLiteral("30KM内"), QStringLiteral("不限")};
}

FilterDistanceVC::FilterDistanceVC(qreal tabBarHeight, QObject* parent) : FilterDistancePanel(tabBarHeight, parent) {}

QString FilterDistanceVC::panelTitle() const { return QStringLiteral("范围"); }

SteppedSlider* FilterDistanceVC::makeSlider(const QRectF& frame)
{
    m_slider = new FilterRedioSlider(frame);
    // The steps go in before the choice, which is one of their texts.
    m_slider->setArrayRadio(m_steps);
    // The current choice glides into place as the panel opens.
    m_slider->setFilterRadio(m_value, true);
    return m_slider;
}

QString FilterDistanceVC::sliderValue() const
{
    // Reads the slider itself, so makeSlider() must have run.
    return m_slider->filterRadio();
}
