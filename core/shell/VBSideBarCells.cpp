/*
 * Fills two nib-based rows of the side menu: each looks up its label by outlet name once the
 * layout is loaded, clears its backgrounds so that the menu shows through, and sets the font. The
 * text row passes its string on to the label, while the version row writes its own text and needs
 * nothing from the table.
 */
#include "core/shell/VBSideBarCells.h"

#include "core/net/NetOperation.h"
#include "platform/ui/Font.h"

using namespace platform;

// --- VBSideBarTextCell -------------------------------------------------------------

VBSideBarTextCell::VBSideBarTextCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void VBSideBarTextCell::awakeFromLayout()
{
    m_label = outlet<Label>("label");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_label)
        m_label->setFont(Font::helveticaLight(18));
}

QString VBSideBarTextCell::text() const { return m_label ? m_label->text() : QString(); }

void VBSideBarTextCell::setText(const QString& text)
{
    // Without the label the text is dropped, and text() returns an empty string.
    if (m_label)
        m_label->setText(text);
}

// --- VBVersionCell -----------------------------------------------------------------

VBVersionCell::VBVersionCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void VBVersionCell::awakeFromLayout()
{
    m_versionLbl = outlet<Label>("versionLbl");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_versionLbl) {
        m_versionLbl->setFont(Font::helveticaLight(14));
        m_versionLbl->setText(QStringLiteral("版本：%1").arg(VBUtility::versionShort()));
    }
}
