#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBPost.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class VBPostTitleCellDelegate {
public:
    virtual ~VBPostTitleCellDelegate() = default;
    virtual void titleTagButtonPressedWithTagID(const QVariant& tagId) { Q_UNUSED(tagId); }
};

// The thread's title row: the post's badges over the start of its title (at
// most three lines), its tag, its time and its reply count.
class VBPostTitleCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kBadgeStartX = 12;
    static constexpr qreal kTitleWidth = 300;
    static constexpr int kTitleLines = 3;
    static VBPostTitleCell* create() { return BNNibCell::create<VBPostTitleCell>(); }
    explicit VBPostTitleCell(const QString& reuseIdentifier = QStringLiteral("VBPostTitleCell"));

    // The blanks that leave room for the badges: 0, 7, 12, 17 or 22 for none
    // to four of the event, best, top and question flags.
    static int postTypeSize(const VBPostType& type);
    // The blanks, then the title.
    static QString postTitleContent(const VBPost& post);

    VBPostTitleCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBPostTitleCellDelegate* delegate) { m_delegate.set(delegate); }

    void configWithEntity(const std::shared_ptr<VBPost>& post);
    void configPostType(const VBPostType& type);
    // The row height of `post`, laid out on this cell (a measuring one).
    qreal heightWithEntity(const std::shared_ptr<VBPost>& post);
    void tagButtonPressed();

    platform::View* bgView() const { return m_bgView; }
    platform::ImageView* huoDongIV() const { return m_huoDongIV; }
    platform::ImageView* jingPinIV() const { return m_jingPinIV; }
    platform::ImageView* zhiDingIV() const { return m_zhiDingIV; }
    platform::ImageView* zixunIV() const { return m_zixunIV; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Button* tagButton() const { return m_tagButton; }
    platform::Label* timeLabel() const { return m_timeLabel; }
    platform::Label* replayCountLabel() const { return m_replayCountLabel; }
    platform::ImageView* replyTagImage() const { return m_replyTagImage; }
    qreal rowHeight() const { return m_rowHeight; }

protected:
    void awakeFromLayout() override;

private:
    qreal placeBadge(platform::ImageView* badge, bool set, const char* picture, qreal x, qreal gap, bool move);

    platform::WeakDelegate<VBPostTitleCellDelegate> m_delegate;
    std::shared_ptr<VBPost> m_post;
    qreal m_rowHeight = 0;
    QPointer<platform::View> m_bgView;
    QPointer<platform::ImageView> m_huoDongIV, m_jingPinIV, m_zhiDingIV, m_zixunIV, m_replyTagImage;
    QPointer<platform::Label> m_titleLabel, m_timeLabel, m_replayCountLabel;
    QPointer<platform::Button> m_tagButton;
};
