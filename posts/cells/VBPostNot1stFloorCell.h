#pragma once
#include <memory>

#include "groups/models/VBPostComment.h"
#include "platform/media/WeakDelegate.h"
#include "platform/screens/TableView.h"
#include "posts/cells/FloorCell.h"

class BNEmojiTextView_LITE;

// What a reply floor tells its thread.
class VBPostNot1stFloorCellDelegate {
public:
    virtual ~VBPostNot1stFloorCellDelegate() = default;
    virtual void notFirstFloorHeaderPressedActionWithUserID(const QVariant& userId) { Q_UNUSED(userId); }
    virtual void notFirstFloorReplyAction(const QVariant& commentId, const QVariant& createrId)
    {
        Q_UNUSED(commentId);
        Q_UNUSED(createrId);
    }
    // The floor's id (despite the name) and the row it stood in.
    virtual void notFirstFloorDeleteActionWithUserID(const QVariant& commentId, const platform::IndexPath& indexPath)
    {
        Q_UNUSED(commentId);
        Q_UNUSED(indexPath);
    }
};

// One reply floor: the author line with the floor's number, the quote of the
// floor it answers, its first picture or video, its text, the time, the reply
// button and, on the member's own floors, the delete button.
class VBPostNot1stFloorCell : public FloorCell {
    Q_OBJECT
public:
    static const Look& floorLook();
    static VBPostNot1stFloorCell* create() { return BNNibCell::create<VBPostNot1stFloorCell>(); }
    explicit VBPostNot1stFloorCell(const QString& reuseIdentifier = QStringLiteral("VBPostNot1stFloorCell"));

    // "回复 name: words", the words trimmed of blanks and tabs at both ends.
    static QString quoteText(const QString& name, const QString& words);

    VBPostNot1stFloorCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBPostNot1stFloorCellDelegate* delegate) { m_delegate.set(delegate); }

    void configWithPostComment(const std::shared_ptr<VBPostComment>& comment, const platform::IndexPath& indexPath);
    void setFloorNum(int floor);
    int floorNum() const { return m_floorNum; }
    // The row height of `comment`, laid out on this cell (a measuring one).
    qreal heightWithPostComment(const std::shared_ptr<VBPostComment>& comment);

    void deleteButtonAction();

    const std::shared_ptr<VBPostComment>& comment() const { return m_comment; }
    platform::IndexPath curIndexPath() const { return m_curIndexPath; }
    platform::Button* deleteButton() const { return m_deleteButton; }
    platform::View* breplyView() const { return m_breplyView; }
    platform::Label* byReplyDesc() const { return m_byReplyDesc; }
    BNEmojiTextView_LITE* replyDesc() const { return m_replyDesc; }
    qreal rowHeight() const { return m_rowHeight; }

protected:
    void awakeFromLayout() override;
    void reportHead() override;
    void reportReply() override;

private:
    platform::WeakDelegate<VBPostNot1stFloorCellDelegate> m_delegate;
    std::shared_ptr<VBPostComment> m_comment;
    platform::IndexPath m_curIndexPath;
    int m_floorNum = 0;
    qreal m_rowHeight = 0;
    QPointer<platform::Button> m_deleteButton;
    platform::View* m_breplyView = nullptr;
    platform::Label* m_byReplyDesc = nullptr;
    BNEmojiTextView_LITE* m_replyDesc = nullptr;
};
