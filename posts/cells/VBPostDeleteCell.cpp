/*
 * Styles the outlets of the deleted floor's row once, when the layout is loaded, and afterwards
 * changes nothing but the floor number. Each outlet is tested before use, so a layout without one
 * still works.
 */
#include "posts/cells/VBPostDeleteCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "posts/cells/FloorCell.h"

using namespace platform;

VBPostDeleteCell::VBPostDeleteCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void VBPostDeleteCell::awakeFromLayout()
{
    m_floorNumLabel = outlet<Label>("floorNumLabel");
    m_bgView = outlet<View>("bgView");
    m_deleteTitleLab = outlet<Label>("deleteTitleLab");
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_bgView) {
        m_bgView->setCornerRadius(7);
        m_bgView->setClipsToBounds(true);
    }
    if (m_deleteTitleLab)
        m_deleteTitleLab->setFont(Font::helveticaLight(14));
    if (m_floorNumLabel) {
        const QColor green(124, 209, 108);
        m_floorNumLabel->setFont(Font::helveticaLight(15));
        m_floorNumLabel->setTextColor(green);
        m_floorNumLabel->setBorderColor(green);
        m_floorNumLabel->setBorderWidth(2);
        // Half the height as radius rounds the ends fully: a label 24 high gets 12. The height is
        // read once, here.
        m_floorNumLabel->setCornerRadius(m_floorNumLabel->height() / 2);
        m_floorNumLabel->setClipsToBounds(true);
        m_floorNumLabel->setAdjustsFontSizeToFitWidth(true);
    }
}

// A null comment leaves the former number standing, which matters when the cell is reused.
void VBPostDeleteCell::configWithPostComment(const std::shared_ptr<VBPostComment>& comment)
{
    if (comment && m_floorNumLabel)
        m_floorNumLabel->setText(FloorCell::floorText(comment->commentFloor));
}
