#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBUserGroup.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class NetLayer_Group;

class VBGroupDetailHeadDelegate {
public:
    virtual ~VBGroupDetailHeadDelegate() = default;
    virtual void pictureBtnPressedAction() {}
    virtual void memberBtnPressedAction() {}
    // The tag chosen; nil for "全部".
    virtual void postTagBtnPressedAction(const QVariant& tagId) {}
};

// The group page's header: the group's logo, name and counts, the album and
// member buttons, the join button and the tag grid ("全部" first, rows of
// five, 60 points a row).
class VBGroupDetailHeadView : public BNNibView {
    Q_OBJECT
public:
    static constexpr qreal kBaseHeight = 170;
    static constexpr qreal kTagRowHeight = 60;
    static constexpr int kTagsPerRow = 5;
    static constexpr qreal kTagSide = 50;

    static VBGroupDetailHeadView* create() { return BNNibView::create<VBGroupDetailHeadView>(); }

    VBGroupDetailHeadDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBGroupDetailHeadDelegate* delegate) { m_delegate.set(delegate); }
    // The page's data layer, through which the join button joins and quits.
    void setNetLayer(NetLayer_Group* layer);

    // Shows the group; the tag grid is built from the first group shown.
    void configWithDictionary(const std::shared_ptr<VBUserGroup>& group);
    // 170 plus 60 for each further row of five tags ("全部" counts).
    static qreal heightWithVBUserGroup(const VBUserGroup* group);
    static qreal heightForTagEntries(int entries);
    void switchJoinButtonStatusWithJoinedFlag(bool joined);

    // The tags shown ("全部" first), their buttons in order, the chosen one.
    const QList<std::shared_ptr<VBGroupTag>>& array() const { return m_array; }
    const QList<platform::Button*>& tagButtons() const { return m_butArray; }
    int chosenTagIndex() const { return m_chosen; }
    bool isHeadInited() const { return m_isHeadInited; }

    platform::View* bgOneView() const { return m_bgOneView; }
    platform::View* bgTwoView() const { return m_bgTwoView; }
    platform::View* bgTwoAlphaView() const { return m_bgTwoAlphaView; }
    platform::ImageView* headbgImageView() const { return m_headbgImageView; }
    platform::ImageView* headbgView() const { return m_headbgView; }
    platform::Label* groupNameLab() const { return m_groupNameLab; }
    platform::Label* postNumLab() const { return m_postNumLab; }
    platform::Button* pictureButton() const { return m_pictureButton; }
    platform::Button* memberButton() const { return m_memberButton; }
    platform::Button* joinButton() const { return m_joinButton; }

public Q_SLOTS:
    void pictureBtnPressed();
    void memberBtnPressed();
    void joinGroupBtnPressed();

protected:
    friend class BNNibView;
    VBGroupDetailHeadView() = default;
    void awakeFromLayout() override;

private:
    void buildTagGrid(const VBUserGroup& group);
    platform::Button* createBut(int index, const QRectF& frame, const QString& title);
    void chooseTag(int index);

    platform::WeakDelegate<VBGroupDetailHeadDelegate> m_delegate;
    QPointer<NetLayer_Group> m_layer;
    std::shared_ptr<VBUserGroup> m_detail;
    QList<std::shared_ptr<VBGroupTag>> m_array;
    QList<platform::Button*> m_butArray;
    int m_chosen = 0;
    bool m_isHeadInited = false;
    QPointer<platform::View> m_bgOneView, m_bgTwoView, m_bgTwoAlphaView;
    QPointer<platform::ImageView> m_headbgImageView, m_headbgView;
    QPointer<platform::Label> m_groupNameLab, m_postNumLab;
    QPointer<platform::Button> m_pictureButton, m_memberButton, m_joinButton, m_groupTagButton, m_groupTag1Button;
};
