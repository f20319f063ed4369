/*
 * Fills and drives a group's header: a round logo, name, counts, a join button and a grid of tag
 * buttons. Child views are looked up once when the layout wakes and kept as weak pointers, each
 * checked before it is set up or filled, so a layout may lack some of them. The first group shown
 * builds the grid and grows the view, while later groups refresh just the texts, logo and join
 * state. Taps on the album, member and tag buttons go out through the delegate; a join tap goes to
 * the data layer, and the button changes when that answers.
 */
#include "groups/detail/VBGroupDetailHeadView.h"

#include "core/shell/RemoteImage.h"
#include "groups/common/JoinButtonLook.h"
#include "groups/data/NetLayer_Group.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

namespace {

// Swaps background and title colour together, so the white title sits on the pink image and the
// grey title on the grey one.
void lookChosen(Button* button, bool chosen)
{
    button->setBackgroundImage(Image::named(chosen ? QStringLiteral("groupDetailsPink@2x.png")
                                                   : QStringLiteral("groupDetailsGray@2x.png")));
    button->setTitleColor(chosen ? QColor(Qt::white) : QColor(0x55, 0x55, 0x55));
}

} // namespace

void VBGroupDetailHeadView::awakeFromLayout()
{
    m_bgOneView = outlet<View>("bgOneView");
    m_bgTwoView = outlet<View>("bgTwoView");
    m_bgTwoAlphaView = outlet<View>("bgTwoAlphaView");
    m_headbgImageView = outlet<ImageView>("headbgImageView");
    m_headbgView = outlet<ImageView>("headbgView");
    m_groupNameLab = outlet<Label>("groupNameLab");
    m_postNumLab = outlet<Label>("postNumLab");
    m_pictureButton = outlet<Button>("pictureButton");
    m_memberButton = outlet<Button>("memberButton");
    m_joinButton = outlet<Button>("joinButton");
    m_groupTagButton = outlet<Button>("groupTagButton");
    m_groupTag1Button = outlet<Button>("groupTag1Button");

    for (View* v : {m_bgOneView.data(), m_bgTwoView.data()})
        if (v)
            v->setBackgroundColor(Color::clearColor());
    for (ImageView* round : {m_headbgImageView.data(), m_headbgView.data()}) {
        if (!round)
            continue;
        // Half the width as radius makes a circle when the view is square; clipping is needed for
        // the image itself to be cut to it.
        round->setCornerRadius(round->width() / 2);
        round->setClipsToBounds(true);
        round->setShouldRasterize(true);
    }
    if (m_groupTag1Button) {
        m_groupTag1Button->titleLabel()->setLineBreakMode(LineBreakMode::CharWrap);
        m_groupTag1Button->setContentEdgeInsets(EdgeInsets{0, 6, 0, 6});
    }
    if (m_groupNameLab) {
        m_groupNameLab->setFont(Font::helveticaLight(17));
        m_groupNameLab->setTextColor(colorWithHex(0xF96B61));
    }
    // Until a group arrives the button shows the state of someone who has not joined.
    if (m_joinButton)
        switchJoinButtonStatusWithJoinedFlag(false);
}

void VBGroupDetailHeadView::setNetLayer(NetLayer_Group* layer) { m_layer = layer; }

qreal VBGroupDetailHeadView::heightForTagEntries(int entries)
{
    // Rounds up to whole rows: 5 entries give 9 / 5 = 1 row and a height of 170, 6 entries give 10
    // / 5 = 2 rows and 230. The lower bound of 1 keeps 0 entries at 170.
    const int rows = qMax(1, (entries + kTagsPerRow - 1) / kTagsPerRow);
    return kBaseHeight + kTagRowHeight * (rows - 1);
}

qreal VBGroupDetailHeadView::heightWithVBUserGroup(const VBUserGroup* group)
{
    // The extra 1 is the "全部" entry that buildTagGrid puts first. A null group therefore counts
    // one entry and gets the base height.
    return heightForTagEntries(int(group ? group->groupTags.size() : 0) + 1);
}

void VBGroupDetailHeadView::configWithDictionary(const std::shared_ptr<VBUserGroup>& group)
{
    if (!group)
        return;
    m_detail = group;
    // The table may call this on each reload. Building again would append a second set of buttons
    // and add the extra height twice.
    if (!m_isHeadInited)
        buildTagGrid(*group);
    if (m_headbgView)
        RemoteImage::setImageWithURL(m_headbgView, QUrl(group->logoUrlStr),
                                     Image::named(QStringLiteral("sideBarHeaderDefault.png")));
    if (m_groupNameLab) {
        m_groupNameLab->setText(group->name);
        // The label first takes its natural width and is then capped at 140, so a short name keeps
        // a tight label.
        m_groupNameLab->sizeToFit();
        if (m_groupNameLab->width() > 140)
            m_groupNameLab->setWidth(140);
    }
    if (m_postNumLab)
        m_postNumLab->setText(QStringLiteral("帖子 %1").arg(group->postTotalNum));
    if (m_pictureButton)
        m_pictureButton->setTitle(QStringLiteral("相册 %1").arg(group->pictureNum));
    if (m_memberButton)
        m_memberButton->setTitle(QStringLiteral("成员 %1").arg(group->memberNum));
    switchJoinButtonStatusWithJoinedFlag(group->hadJoined);
}

void VBGroupDetailHeadView::buildTagGrid(const VBUserGroup& group)
{
    m_isHeadInited = true;
    // This entry gets a name but no ID, so its button reports the ID's default value to the
    // delegate.
    auto all = std::make_shared<VBGroupTag>();
    all->name = QStringLiteral("全部");
    m_array = {all};
    m_array += group.groupTags;
    const int n = int(m_array.size());
    // With 7 entries this is 230 - 170 = 60, one row more than the layout already has room for.
    const qreal extra = heightForTagEntries(n) - kBaseHeight;
    if (m_bgTwoAlphaView) {
        m_bgTwoAlphaView->setHeight(m_bgTwoAlphaView->height() + extra);
        m_bgTwoAlphaView->setBackgroundColor(colorWithHex(0xFFFFFF, 0.6));
        m_bgTwoAlphaView->setUserInteractionEnabled(true);
    }
    if (m_bgTwoView) {
        // Copied after the translucent view has grown, so both backgrounds end at the same height.
        if (m_bgTwoAlphaView)
            m_bgTwoView->setHeight(m_bgTwoAlphaView->height());
        m_bgTwoView->setUserInteractionEnabled(true);
    }
    setHeight(kBaseHeight + extra);
    for (int i = 0; i < n; ++i) {
        // Rows of five, one under the other.
        const QRectF frame(9 + 63 * (i % kTagsPerRow), 10 + kTagRowHeight * (i / kTagsPerRow), kTagSide, kTagSide);
        // Entry 6 falls in column 1 of row 1, so its frame starts at x = 9 + 63 = 72 and y = 10 +
        // 60 = 70.
        Button* button = createBut(i, frame, m_array.at(i)->name);
        m_butArray << button;
        if (m_bgTwoView)
            m_bgTwoView->addSubview(button);
        else
            button->setParent(this);
    }
    // Must follow the loop, because it recolours the buttons already in m_butArray.
    chooseTag(0);
}

Button* VBGroupDetailHeadView::createBut(int index, const QRectF& frame, const QString& title)
{
    auto* button = new Button(ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(Color::clearColor());
    button->setTitle(title);
    button->titleLabel()->setFont(Font::helveticaLight(13));
    button->titleLabel()->setNumberOfLines(2);
    button->titleLabel()->setLineBreakMode(LineBreakMode::CharWrap);
    button->titleLabel()->setTextAlignment(TextAlignment::Center);
    button->setContentEdgeInsets(EdgeInsets{0, 6, 0, 6});
    button->setTag(index);
    lookChosen(button, false);
    // The captured index stays valid because m_array is filled before the buttons are made and is
    // not changed afterwards. The look changes before the delegate is told, and also when there is
    // no delegate.
    button->addTarget(this, [this, index](Control*) {
        chooseTag(index);
        if (auto* d = delegate())
            d->postTagBtnPressedAction(m_array.at(index)->ID);
    }, ControlEventTouchUpInside);
    return button;
}

void VBGroupDetailHeadView::chooseTag(int index)
{
    m_chosen = index;
    // Going over all buttons clears the former choice in the same pass, so one tag at a time looks
    // chosen.
    for (Button* button : std::as_const(m_butArray))
        lookChosen(button, button->tag() == index);
}

void VBGroupDetailHeadView::switchJoinButtonStatusWithJoinedFlag(bool joined)
{
    showJoinButtonLook(m_joinButton, joined);
}

void VBGroupDetailHeadView::pictureBtnPressed()
{
    if (auto* d = delegate())
        d->pictureBtnPressedAction();
}

void VBGroupDetailHeadView::memberBtnPressed()
{
    if (auto* d = delegate())
        d->memberBtnPressedAction();
}

void VBGroupDetailHeadView::joinGroupBtnPressed()
{
    if (!m_detail || !m_layer || !m_joinButton)
        return;
    // The state asked for is the state taken on success (two quick taps each
    // take their own, the later one last).
    const bool join = m_joinButton->tag() == 0;
    // The answer can come after the view is gone, so the callback holds it weakly.
    QPointer<VBGroupDetailHeadView> self(this);
    m_layer->setJoined(m_detail->ID, m_detail, join, [self, join](const std::shared_ptr<VBUserGroup>& group) {
        // Compares the objects, not their ids: if the header has been given another group object
        // meanwhile, the late answer leaves its button alone.
        if (self && self->m_detail == group)
            self->switchJoinButtonStatusWithJoinedFlag(join);
    });
}
