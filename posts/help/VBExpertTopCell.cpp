/*
 * Fills and lays out the expert card, whose introduction can fold to two lines. The heights found
 * in the layout are kept at load, and later sizes are computed from them rather than from the
 * current ones, so refilling a reused card does not add up. heightWithExpert gives the row height
 * and decides whether the text can expand; configWithGroup relies on that decision, so measuring
 * has to come first for an expert. Taps go to the delegate, and the card does not change its own
 * state on them.
 */
#include "posts/help/VBExpertTopCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <QUrl>
#include <QtMath>

using namespace platform;

namespace {

const QColor kExpertGrey(123, 123, 123);

// Measuring uses this font, so it must stay the same as the one awakeFromLayout gives the
// introduction label, or the computed heights no longer fit the text.
Font introFont() { return Font::helveticaLight(12); }

void look(Label* label, qreal size, const QColor& colour)
{
    if (!label)
        return;
    label->setFont(Font::helveticaLight(size));
    label->setTextColor(colour);
}

void makeRound(ImageView* view)
{
    if (!view)
        return;
    view->setCornerRadius(view->width() / 2);
    view->setClipsToBounds(true);
    view->setUserInteractionEnabled(true);
}

} // namespace

void VBExpertTopCell::awakeFromLayout()
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    m_top = outlet<View>("topBG");
    m_box = outlet<View>("teacherInfoBG");
    m_bottom = outlet<View>("bgVIewBottom");
    m_groupHead = outlet<ImageView>("groupHeadIV");
    m_teacherHead = outlet<ImageView>("teacherHeadIV");
    m_groupName = outlet<Label>("groupNameLbl");
    m_solved = outlet<Label>("solvedCountLbl");
    m_teacherName = outlet<Label>("teacherNameLbl");
    m_position = outlet<Label>("teacherPositionLbl");
    m_organization = outlet<Label>("organizationLbl");
    m_content = outlet<Label>("contentLbl");
    m_caption = outlet<Label>("label3");
    m_smell = outlet<Button>("smellBtn");
    m_expand = outlet<Button>("expandButton");

    // Taken before anything is resized: the heights of the whole card, the introduction label and
    // the grey box as the layout has them. They are the base for the later arithmetic.
    m_d = height();
    m_c = m_content ? m_content->height() : 0;
    m_b = m_box ? m_box->height() : 0;
    m_laidHeight = m_d;

    if (m_top)
        m_top->setBackgroundColor(colorWithHex(0xFCFBF7));
    if (m_box) {
        m_box->setBackgroundColor(colorWithHex(0xF0F0F0));
        m_box->setCornerRadius(6);
        m_box->setClipsToBounds(true);
    }
    makeRound(m_groupHead);
    makeRound(m_teacherHead);
    look(m_groupName, 18, colorWithHex(0xF46B5F));
    look(m_solved, 12, kExpertGrey);
    look(m_teacherName, 17, colorWithHex(0xF46B5F));
    look(m_position, 14, colorWithHex(0xF46B5F));
    look(m_organization, 13, colorWithHex(0x487CF4));
    look(m_content, 12, kExpertGrey);
    look(m_caption, 15, kExpertGrey);
    if (m_content) {
        m_content->setWidth(kIntroWidth);
        m_content->setLineBreakMode(LineBreakMode::WordWrap);
    }
    if (m_groupHead)
        new TapGestureRecognizer(m_groupHead, [this](GestureRecognizer*) { tapOnGroupHeadIVAction(); });
    if (m_teacherHead)
        new TapGestureRecognizer(m_teacherHead, [this](GestureRecognizer*) { tapOnTeacherHeadIVAction(); });
    if (m_smell)
        m_smell->addTarget(this, [this](Control*) { smellBtnPressed(); }, ControlEventTouchUpInside);
    if (m_expand)
        m_expand->addTarget(this, [this](Control*) { expandBtnPressed(); }, ControlEventTouchUpInside);
}

// A line count of 0 measures the whole text; the width is the one the label is given.
qreal VBExpertTopCell::introHeight(const QString& intro, int lines) const
{
    if (intro.isEmpty())
        return 0;
    return sizeOfText(intro, introFont(), QSizeF(kIntroWidth, kTextNoLimit), LineBreakMode::WordWrap, lines).height();
}

// Say the card is 200 high, its introduction label 30 and the button 20. A text of 75 gives an
// extra of 45: 200 folded, 245 expanded. A text of 25 fits, so the button's room is dropped and
// the row is 180, as it is without an expert.
qreal VBExpertTopCell::heightWithExpert(VBExpert* expert) const
{
    const qreal button = m_expand ? m_expand->height() : 0;
    const qreal extra = introHeight(expert ? expert->jobInfo->intro : QString(), 0) - m_c;
    if (!expert || extra <= 0) {
        if (expert)
            expert->canExpand = false;
        return m_d - button;
    }
    expert->canExpand = true;
    return expert->isExpanding ? m_d + extra : m_d;
}

void VBExpertTopCell::switchJoinButtonStatusWithFriendFlag(bool followed)
{
    if (!m_smell)
        return;
    // The tag holds the follow state; smellBtnPressed reads it to tell which way to toggle.
    m_smell->setTag(followed ? 1 : 0);
    m_smell->setBackgroundImage(Image::named(followed ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
}

void VBExpertTopCell::configWithGroup(const std::shared_ptr<VBUserGroup>& group, const std::shared_ptr<VBExpert>& expert)
{
    if (!group)
        return;
    m_group = group;
    m_expert = expert;
    const Image placeholder = Image::named(QStringLiteral("starDefaultImage"));
    if (m_groupHead)
        RemoteImage::setImageWithURL(m_groupHead, QUrl(group->logoUrlStr), placeholder);
    if (m_groupName)
        m_groupName->setText(group->name);
    if (m_solved)
        m_solved->setText(QStringLiteral("已回答： %1").arg(group->postTotalNum));
    switchJoinButtonStatusWithFriendFlag(group->isCreaterMyFriend);

    // Stands in when there is no expert, so that a reused card loses the previous job texts.
    VBJobInfo none;
    const VBJobInfo& job = expert ? *expert->jobInfo : none;
    if (m_teacherName) {
        m_teacherName->setText(expert ? expert->name : QString());
        // The name is fitted first, because the position label is placed at its right edge.
        m_teacherName->sizeToFit();
    }
    if (m_position) {
        m_position->setText(QStringLiteral("(%1)").arg(job.name));
        m_position->sizeToFit();
        if (m_teacherName)
            m_position->setX(m_teacherName->x() + m_teacherName->width());
    }
    if (m_organization)
        m_organization->setText(job.company);
    if (m_teacherHead) {
        if (expert && !expert->icon.isEmpty())
            RemoteImage::setImageWithURL(m_teacherHead, QUrl(expert->icon), placeholder);
        else {
            // A load still running for the previous expert could otherwise replace the
            // placeholder.
            RemoteImage::cancelImageRequestOperation(m_teacherHead);
            m_teacherHead->setImage(placeholder);
        }
    }

    const bool canExpand = expert && expert->canExpand;
    const qreal button = m_expand ? m_expand->height() : 0;
    qreal e = 0;
    if (m_content) {
        const bool open = canExpand && expert->isExpanding;
        // Two lines apply only to a long text that is folded; a short text needs no limit.
        m_content->setNumberOfLines(open || !canExpand ? 0 : 2);
        m_content->setText(job.intro);
        m_content->setWidth(kIntroWidth);
        m_content->setHeight(introHeight(job.intro, m_content->numberOfLines()));
        // Growth over the laid-out label, not below 0, so a shorter text does not shrink the card
        // here. With the label at 30, a text of 75 gives 45, the same extra heightWithExpert adds.
        e = qMax<qreal>(0, m_content->height() - m_c);
    }
    if (m_expand) {
        m_expand->setHidden(!canExpand);
        if (canExpand) {
            // The button may be gone when the animation runs. The angle is set on a fresh
            // transform, so refilling does not turn the arrow further.
            QPointer<Button> turn = m_expand.data();
            const qreal angle = expert->isExpanding ? 180 : 0;
            animate(kTurnDuration, [turn, angle] {
                if (turn)
                    turn->setTransform(QTransform().rotate(angle));
            });
            if (m_content)
                m_expand->setY(m_content->y() + m_content->height());
        }
    }
    // Takes off the hidden button's height, as heightWithExpert does for the row.
    if (!canExpand)
        e -= button;
    if (m_top)
        m_top->setHeight(kTopHeight + e);
    if (m_box)
        m_box->setHeight(m_b + e);
    // Needs the box's new height from above. The box is converted to the content view's
    // coordinates, and the caption then follows the bottom view.
    if (m_bottom && m_box)
        m_bottom->setY(m_box->convertRectToView(m_box->bounds(), contentView()).bottom() + 13);
    if (m_caption && m_bottom)
        m_caption->setY(m_bottom->y() + 1);
    m_laidHeight = m_d + e;
}

void VBExpertTopCell::expandBtnPressed()
{
    if (auto* d = delegate())
        d->expertTopCellExpandButtonPressed();
}

void VBExpertTopCell::smellBtnPressed()
{
    if (!m_smell)
        return;
    // Asks for the opposite of the shown state; the button itself changes when
    // switchJoinButtonStatusWithFriendFlag is called.
    if (auto* d = delegate())
        d->expertTopCellFollowPressed(m_smell->tag() != 1);
}

void VBExpertTopCell::tapOnGroupHeadIVAction()
{
    if (!m_group)
        return;
    if (auto* d = delegate())
        d->expertTopCellGroupHeadIVTappedWithUserID(m_group->createrID);
}

void VBExpertTopCell::tapOnTeacherHeadIVAction()
{
    if (!m_expert)
        return;
    if (auto* d = delegate())
        d->expertTopCellExpertHeadIVTappedWithUserID(m_expert->ID);
}
