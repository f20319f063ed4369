/*
 * Lays out a question as floor 1 by reusing the base cell's text view for the title and a label
 * from the layout for the body. The base's configWithEntity places the media and then calls
 * layoutBody here, whose result decides where the time row goes.
 */
#include "posts/cells/VBHelpOnlineFloorCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

const FloorCell::Look& VBHelpOnlineFloorCell::questionLook() { return floorLook(); }

VBHelpOnlineFloorCell::VBHelpOnlineFloorCell(const QString& reuseIdentifier)
    : VBPost1stFloorCell(reuseIdentifier, questionLook())
{
}

void VBHelpOnlineFloorCell::awakeFromLayout()
{
    VBPost1stFloorCell::awakeFromLayout();
    postDescription()->setTextColor(Qt::black);
    m_postContent = outlet<Label>("postContent");
    if (m_postContent) {
        m_postContent->setFont(Font::helveticaLight(15));
        m_postContent->setNumberOfLines(0);
        m_postContent->setLineBreakMode(LineBreakMode::WordWrap);
    }
}

// Without the body label the row ends below the title. An empty body still costs its 10 point gap:
// from y 100 with a title 20 high, the body sits at 135 and the answer is 145.
qreal VBHelpOnlineFloorCell::layoutBody(const VBPost& post, qreal y)
{
    // The title, then the body.
    BNEmojiTextView_LITE* title = postDescription();
    title->setY(y + 5);
    title->setEmojiString(post.title);
    title->sizeToFit();
    y = title->y() + title->height() + 10;
    if (!m_postContent)
        return y;
    m_postContent->setY(y);
    m_postContent->setText(post.content);
    const qreal width = m_postContent->width();
    m_postContent->setHeight(post.content.isEmpty() ? 0
                                                    : sizeOfText(post.content, m_postContent->font(),
                                                                 QSizeF(width, kTextNoLimit), LineBreakMode::WordWrap, 0)
                                                          .height());
    return m_postContent->y() + m_postContent->height() + 10;
}
