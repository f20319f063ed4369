/*
 * Draws one section header from a VBUserGroup and reports its tap. awakeFromLayout binds the
 * outlets and sets the fixed styling; configWithDictionary then fills the header anew for each
 * group it is used for, a null group clearing the texts and hiding the badge. The section stored
 * there is what groupDetailBtnPressed hands to the delegate, so a header answers for the section
 * it was last configured with.
 */
#include "groups/mine/VBMyGroupTableHeadView.h"

#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

// Cancels a logo request that may still be running for the image view.
VBMyGroupTableHeadView::~VBMyGroupTableHeadView()
{
    if (m_groupImageView)
        RemoteImage::cancelImageRequestOperation(m_groupImageView);
}

void VBMyGroupTableHeadView::awakeFromLayout()
{
    m_bgView = outlet<View>("bgView");
    m_iconBgIV = outlet<ImageView>("iconBgIV");
    m_groupImageView = outlet<ImageView>("groupImageView");
    m_groupNameLab = outlet<Label>("groupNameLab");
    m_groupInfoLab = outlet<Label>("groupInfoLab");
    m_groupNewNumberLab = outlet<Label>("groupNewNumberLab");

    setBackgroundColor(Color::clearColor());
    if (m_bgView)
        m_bgView->setBackgroundColor(Color::clearColor());
    for (ImageView* round : {m_iconBgIV.data(), m_groupImageView.data()}) {
        if (!round)
            continue;
        round->setClipsToBounds(true);
        // Half the height as radius turns a square view into a circle, and the clipping above
        // makes the image follow that edge.
        round->setCornerRadius(round->height() / 2);
    }
    if (m_iconBgIV)
        m_iconBgIV->setBackgroundColor(Color::whiteColor());
    if (m_groupNameLab) {
        m_groupNameLab->setFont(Font::helveticaLight(17));
        m_groupNameLab->setTextColor(colorWithHex(0xF96B61));
    }
    if (m_groupInfoLab) {
        m_groupInfoLab->setFont(Font::helveticaLight(13));
        m_groupInfoLab->setTextColor(QColor(123, 123, 123));
    }
    if (m_groupNewNumberLab) {
        m_groupNewNumberLab->setFont(Font::helveticaLight(10));
        m_groupNewNumberLab->setTextAlignment(TextAlignment::Center);
        m_groupNewNumberLab->setTextColor(Qt::white);
        m_groupNewNumberLab->setBackgroundColor(colorWithHex(0xFF0C19));
        m_groupNewNumberLab->setHeight(kBadgeHeight);
        m_groupNewNumberLab->setCornerRadius(8);
        m_groupNewNumberLab->setClipsToBounds(true);
        // Stays hidden until configWithDictionary meets a group with at least one new post.
        m_groupNewNumberLab->setHidden(true);
    }
}

void VBMyGroupTableHeadView::configWithDictionary(const std::shared_ptr<VBUserGroup>& group, int section)
{
    m_userGroup = group;
    m_section = section;
    if (m_groupImageView)
        RemoteImage::setImageWithURL(m_groupImageView, group ? QUrl(group->logoUrlStr) : QUrl(),
                                     Image::named(QStringLiteral("sideBarHeaderDefault.png")));
    if (m_groupNameLab) {
        m_groupNameLab->setText(group ? group->name : QString());
        m_groupNameLab->sizeToFit();
        // The fitted width is capped at 220, which also limits how far right the badge can be
        // pushed.
        if (m_groupNameLab->width() > kNameMaxWidth)
            m_groupNameLab->setWidth(kNameMaxWidth);
    }
    if (m_groupNewNumberLab) {
        const int news = group ? group->newsNum : 0;
        m_groupNewNumberLab->setHidden(news < 1);
        if (news >= 1) {
            m_groupNewNumberLab->setText(QString::number(news));
            // Wide enough for the digits, never narrower than round.
            const qreal digits = m_groupNewNumberLab->sizeThatFits(QSizeF(100, kBadgeHeight)).width() + 8;
            // A text fitted at 6 points gives 14, so the badge stays 16 wide, a circle at its
            // corner radius of 8; one fitted at 20 gives 28.
            m_groupNewNumberLab->setWidth(qMax(kBadgeHeight, digits));
        }
        // Needs the name's final width, so it follows the fit and cap above. A name at x 60 and
        // 100 wide puts a shown badge at 163.
        if (m_groupNameLab)
            m_groupNewNumberLab->setX(m_groupNameLab->x() + m_groupNameLab->width() + (news >= 1 ? kBadgeGap : 0));
    }
    if (m_groupInfoLab)
        m_groupInfoLab->setText(group ? QStringLiteral("帖子 %1  相册 %2  成员 %3")
                                            .arg(group->postTotalNum)
                                            .arg(group->pictureNum)
                                            .arg(group->memberNum)
                                      : QString());
}

void VBMyGroupTableHeadView::groupDetailBtnPressed()
{
    // Without a delegate the tap does nothing.
    if (MyGroupTableHeadviewDelegate* d = m_delegate.get())
        d->groupDetailBtnPressed(m_section);
}
