/*
 * Runs one table row that holds two groups and turns a tap on either half into a delegate call
 * carrying that half's group ID and tags. awakeFromLayout finds the views and wires the buttons,
 * and configWithEntity then fills one half per call. The group stored there is the one report
 * reads at tap time, so a reused row must refresh both halves to keep picture and tap in step.
 */
#include "posts/compose/VBPostPublishCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QUrl>

using namespace platform;

VBPostPublishCell::VBPostPublishCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

VBPostPublishCell::~VBPostPublishCell()
{
    // A logo still loading must not be delivered to a view that is going away with the cell.
    for (ImageView* logo : {m_leftImageView.data(), m_rightImageView.data()})
        if (logo)
            RemoteImage::cancelImageRequestOperation(logo);
}

void VBPostPublishCell::awakeFromLayout()
{
    m_leftbgView = outlet<View>("leftbgView");
    m_rightbgView = outlet<View>("rightbgView");
    m_leftImageView = outlet<ImageView>("leftImageView");
    m_rightImageView = outlet<ImageView>("rightImageView");
    m_leftTitleLab = outlet<Label>("leftTitleLab");
    m_rightTitleLab = outlet<Label>("rightTitleLab");
    m_leftButton = outlet<Button>("leftButton");
    m_rightButton = outlet<Button>("rightButton");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    for (ImageView* logo : {m_leftImageView.data(), m_rightImageView.data()}) {
        if (!logo)
            continue;
        // Half the height makes a circle only of a square logo, and the radius is taken once, from
        // the layout's size.
        logo->setCornerRadius(logo->height() / 2);
        logo->setClipsToBounds(true);
        logo->setContentMode(ContentMode::ScaleAspectFill);
    }
    for (Label* title : {m_leftTitleLab.data(), m_rightTitleLab.data()}) {
        if (!title)
            continue;
        title->setFont(Font::helveticaLight(14));
        title->setTextColor(QColor(123, 123, 123));
        title->setTextAlignment(TextAlignment::Center);
    }
    if (m_leftButton)
        m_leftButton->addTarget(this, [this](Control*) { leftbuttonAction(); }, ControlEventTouchUpInside);
    if (m_rightButton)
        m_rightButton->addTarget(this, [this](Control*) { rightbuttonAction(); }, ControlEventTouchUpInside);
}

void VBPostPublishCell::configWithEntity(const std::shared_ptr<VBUserGroupSimplify>& group, int number)
{
    // Even indexes go left, odd ones right: 4 fills the left half, 5 the right half of the same
    // row.
    const bool left = number % 2 == 0;
    // A reused row may still hold a right group, so the group is dropped as well as the half
    // hidden.
    if (!left && !group) {
        m_rightGroup.reset();
        if (m_rightbgView)
            m_rightbgView->setHidden(true);
        return;
    }
    if (!group)
        return;
    (left ? m_leftGroup : m_rightGroup) = group;
    if (Label* title = left ? m_leftTitleLab : m_rightTitleLab)
        title->setText(group->name);
    if (ImageView* logo = left ? m_leftImageView : m_rightImageView)
        RemoteImage::setImageWithURL(logo, QUrl(group->logoUrlStr),
                                     Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
    // Undoes the hiding that an earlier use as a half-empty row may have left behind.
    if (View* half = left ? m_leftbgView : m_rightbgView)
        half->setHidden(false);
}

void VBPostPublishCell::report(const std::shared_ptr<VBUserGroupSimplify>& group)
{
    if (!group)
        return;
    if (VBPostPublishCellDelegate* d = delegate())
        d->postPublishWithGroupID(group->ID, group->groupTags);
}

void VBPostPublishCell::leftbuttonAction() { report(m_leftGroup); }

void VBPostPublishCell::rightbuttonAction() { report(m_rightGroup); }
