/*
 * Fills a vaccine row and works out how tall it must be. The drawing path and the height path both
 * go through contentLabHeightWithCate, so they agree as long as rows share the same font and
 * width. awakeFromLayout has to find the labels first: without the description label the measured
 * height is 0.
 */
#include "timemachine/choosers/VBVaccineOptionCommonCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

VBVaccineOptionCommonCell::VBVaccineOptionCommonCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void VBVaccineOptionCommonCell::awakeFromLayout()
{
    m_titleLabel = outlet<Label>("titleLabel");
    m_contentLabel = outlet<Label>("contentLabel");
    m_hLine = outlet<View>("hLine");
    if (m_titleLabel) {
        m_titleLabel->setFont(Font::helveticaLight(18));
        m_titleLabel->setTextColor(Color::colorWithHex(0xF96B61));
    }
    if (m_contentLabel) {
        m_contentLabel->setFont(Font::helveticaLight(12));
        m_contentLabel->setTextColor(QColor(123, 123, 123));
        m_contentLabel->setNumberOfLines(0);
    }
    if (m_hLine) {
        m_hLine->setHeight(0.5);
        m_hLine->setBackgroundColor(QColor(183, 183, 183));
    }
}

qreal VBVaccineOptionCommonCell::contentLabHeightWithCate(const std::shared_ptr<VBCategory>& cate) const
{
    if (!cate || !m_contentLabel || cate->content.isEmpty())
        return 0;
    // The measure runs on this row's own label, so the drawn text is what was measured.
    m_contentLabel->setText(cate->content);
    // Fixes the width and leaves the height open, so the label wraps and reports the height it
    // needs. The method is const, yet it replaces the label's text.
    return m_contentLabel->sizeThatFits(QSizeF(kContentWidth, kTextNoLimit)).height();
}

qreal VBVaccineOptionCommonCell::heightWithEntity(const std::shared_ptr<VBCategory>& cate) const
{
    // A description 40 points high gives a row of 40 + 59 = 99; an empty one gives 59.
    return contentLabHeightWithCate(cate) + kExtraHeight;
}

void VBVaccineOptionCommonCell::configWithCate(const std::shared_ptr<VBCategory>& cate)
{
    if (!cate)
        return;
    const qreal height = contentLabHeightWithCate(cate);
    if (m_titleLabel)
        m_titleLabel->setText(cate->title);
    if (m_contentLabel) {
        m_contentLabel->setText(cate->content);
        m_contentLabel->setFrame(QRectF(m_contentLabel->x(), m_contentLabel->y(), kContentWidth, height));
    }
    // The line follows the description: for 40 points it sits at 97, two points above the end of
    // the 99-point row.
    if (m_hLine)
        m_hLine->setY(height + kLineOffset);
}
