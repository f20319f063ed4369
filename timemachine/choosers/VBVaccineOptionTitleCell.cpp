/*
 * Runs the two-tab switch row: a tap goes out to the delegate as index 0 or 1, and
 * moveTopBGToIndex slides the highlight. A tap does not move the highlight by itself, so the
 * delegate decides whether the tab changes.
 */
#include "timemachine/choosers/VBVaccineOptionTitleCell.h"

#include "platform/interaction/Animation.h"

using namespace platform;

VBVaccineOptionTitleCell::VBVaccineOptionTitleCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void VBVaccineOptionTitleCell::awakeFromLayout()
{
    m_topBG = outlet<ImageView>("topBG");
    m_dogBG = outlet<View>("dogBG");
    m_dogIconIV = outlet<ImageView>("dogIconIV");
    m_catBG = outlet<View>("catBG");
    m_catIconIV = outlet<ImageView>("catIconIV");
    for (View* round : {static_cast<View*>(m_dogBG), static_cast<View*>(m_dogIconIV), static_cast<View*>(m_catBG),
                        static_cast<View*>(m_catIconIV)}) {
        if (!round)
            continue;
        // Half the width as radius turns a square view into a circle: 60 points wide gives a
        // radius of 30.
        round->setCornerRadius(round->width() / 2);
        round->setClipsToBounds(true);
    }
}

void VBVaccineOptionTitleCell::moveTopBGToIndex(int index)
{
    if ((index != 0 && index != 1) || !m_topBG)
        return;
    // The animation holds a guarded copy, not this cell, so it does nothing if the image is gone
    // by then.
    QPointer<ImageView> bg = m_topBG;
    const qreal x = index == 0 ? kDogOffset : kCatOffset;
    animate(0.25, [bg, x] {
        if (bg)
            bg->setX(x);
    });
}

void VBVaccineOptionTitleCell::dogCateTapped() { tapped(0); }
void VBVaccineOptionTitleCell::catCateTapped() { tapped(1); }

void VBVaccineOptionTitleCell::tapped(int index)
{
    if (auto* d = delegate())
        d->vaccineOptionTitleTappedWithIndex(index);
}
