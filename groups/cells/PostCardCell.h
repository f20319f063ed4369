#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/cells/PostCard.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ReviewStrip.h"

// The outlet names of a post row's layout resource, by role (null: the row
// has no such view).
struct PostCardOutlets {
    const char* background; // rounded, clips its content
    const char* container;  // follows the background's height
    const char* groupTitle;
    const char* groupButton;
    const char* time;
    const char* authorArea;
    const char* head;
    const char* headFrame;
    const char* sex;
    const char* name;
    const char* info;
    const char* follow;
    const char* eventBadge;
    const char* bestBadge;
    const char* topBadge;
    const char* questionBadge;
    const char* tagLabel;
    const char* title;
    const char* picture;
    const char* videoMark;
    const char* description;
    const char* buttonBar;
    const char* reply;
    const char* share;
    const char* remove;
    const char* lineOne;
    const char* lineTwo;
    const char* lineThree;
};

// A post row: lays one post out as a card (PostCard) from the layout resource
// named after its class, measures the height a post needs, and reports the
// member's taps through report...() to the row's delegate; it sends nothing
// itself. Taps that need a member show the login tips (a login from them
// repeats nothing); the delete button asks first.
class PostCardCell : public BNNibCell, public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    const PostCardLook& look() const { return *m_look; }
    const std::shared_ptr<VBPost>& post() const { return m_post; }
    // Which tip the row showed last: 0 the login tips, 1 the delete confirmation.
    int type() const { return m_type; }
    // The post the open delete confirmation is about: the one shown when
    // delete was tapped, even when the row has been given another since.
    const std::shared_ptr<VBPost>& deletingPost() const { return m_deletingPost; }

    // Lays the post out (every view it governs is set again).
    void configure(const std::shared_ptr<VBPost>& post);
    // The row height the post needs (on a measuring row of the same class).
    qreal heightFor(const VBPost& post) const;

    // The layout steps.
    void postCreaterInfo(const VBPostCreater& author);
    void configIsFriend(bool isFriend, const QVariant& pwoid);
    void configPostType(const VBPostType& type);
    void postTitleContent(const VBPost& post);
    void configPostImageAndDes();
    void configButtonView(const VBPostCreater& author);

    // The taps.
    void headImagePressed();
    void petNamePressedAction();
    void groupBtnAction();
    void poboBtnPressed();
    void replayBtnPressed();
    void shareBtnPressed();
    void deleteBtnPressedAction();
    void commonPoboTipsView();
    void confirmButtonAction() override;
    void LoginSuccessed() {}

    // The views by role.
    platform::View* cardBackground() const { return m_background; }
    platform::View* container() const { return m_container; }
    platform::Label* groupTitleLabel() const { return m_groupTitle; }
    platform::Button* groupButton() const { return m_groupButton; }
    platform::Label* timeLabel() const { return m_time; }
    platform::ImageView* headImage() const { return m_head; }
    platform::ImageView* headFrame() const { return m_headFrame; }
    platform::ImageView* sexImage() const { return m_sex; }
    platform::Label* nameLabel() const { return m_name; }
    platform::Label* infoLabel() const { return m_info; }
    platform::Button* followButton() const { return m_follow; }
    platform::ImageView* eventBadge() const { return m_eventBadge; }
    platform::ImageView* bestBadge() const { return m_bestBadge; }
    platform::ImageView* topBadge() const { return m_topBadge; }
    platform::ImageView* questionBadge() const { return m_questionBadge; }
    platform::Label* tagLabel() const { return m_tagLabel; }
    platform::Label* titleLabel() const { return m_title; }
    platform::ImageView* pictureView() const { return m_picture; }
    platform::ImageView* videoMark() const { return m_videoMark; }
    platform::View* reviewStrip() const { return m_review; }
    platform::Label* descriptionLabel() const { return m_description; }
    platform::View* buttonBar() const { return m_buttonBar; }
    platform::Button* replyButton() const { return m_reply; }
    platform::Button* shareButton() const { return m_share; }
    platform::Button* deleteButton() const { return m_delete; }
    platform::View* lineView() const { return m_lineView; }
    platform::View* lineTwoView() const { return m_lineTwo; }
    platform::View* lineThreeView() const { return m_lineThree; }
    qreal fx() const { return m_fx; }
    qreal fy() const { return m_fy; }

protected:
    PostCardCell(const QString& reuseIdentifier, const PostCardLook& look, const PostCardOutlets& outlets);
    ~PostCardCell() override;
    void awakeFromLayout() override;

    // What each row tells its delegate.
    virtual void reportHead() = 0;
    virtual void reportGroup() {}
    virtual void reportFollow() = 0;
    virtual void reportReply() = 0;
    virtual void reportShare(const platform::Image& picture) = 0;
    virtual void reportDelete() = 0;

private:
    template <class T>
    T* find(const char* name) const
    {
        return name ? outlet<T>(name) : nullptr;
    }
    void placeBadge(platform::ImageView* badge, bool shown, const char* picture, bool keepsPlace);
    void setTitleText(const PostCard::TitleText& text);
    static qreal textHeight(const QString& text, const platform::Font& font, qreal width,
                            const PostCardLook::TextBox& box);

    const PostCardLook* m_look;
    const PostCardOutlets* m_names;
    std::shared_ptr<VBPost> m_post;
    std::shared_ptr<VBPost> m_deletingPost;
    int m_type = 0;
    qreal m_fx = 0;
    qreal m_fy = 0;
    // From the layout resource: the title's y and the picture's height.
    qreal m_titleY = 0;
    qreal m_pictureHeight = 0;

    QPointer<platform::View> m_background, m_container, m_authorArea, m_buttonBar;
    QPointer<platform::Label> m_groupTitle, m_time, m_name, m_info, m_tagLabel, m_title, m_description;
    QPointer<platform::Button> m_groupButton, m_follow, m_reply, m_share, m_delete;
    QPointer<platform::ImageView> m_head, m_headFrame, m_sex, m_eventBadge, m_bestBadge, m_topBadge, m_questionBadge;
    QPointer<platform::ImageView> m_picture, m_videoMark;
    QPointer<platform::View> m_lineOne, m_lineTwo, m_lineThree, m_lineView;
    QPointer<ReviewStrip> m_review;
};
