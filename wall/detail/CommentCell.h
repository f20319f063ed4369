#pragma once
#include <QPointer>
#include <QStringList>
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wall/detail/VBContentComment.h"

class BNEmojiTextView_LITE;
namespace platform {
class GestureRecognizer;
}

// Answers a tap on a comment row's head picture on the item detail page; the
// commenter's id is the tag of the recogniser's view.
class PhotoDetailHeaderViewDelegate {
public:
    virtual ~PhotoDetailHeaderViewDelegate() = default;
    virtual void headerImageViewPressed(platform::GestureRecognizer* tap) = 0;
};

// Answers a tap on a head picture of the pet TV's comment list.
class CommentViewCellDelegate {
public:
    virtual ~CommentViewCellDelegate() = default;
    virtual void commentCellHeadTimeMachine(const QVariant& cwoid) = 0;
};

// What the item detail's comment row and the pet TV's comment row share: the
// round head picture, the commenter's name, for a reply the reply word and
// the replied name, the time and the emoji text with the separator 15 points
// below it. The two differ only in the numbers and names of `Style`.
class CommentRowCell : public BNNibCell {
    Q_OBJECT
public:
    struct Style {
        const char* headOutlet;
        const char* nameOutlet;
        const char* replyOutlet;
        const char* replyNameOutlet;
        const char* timeOutlet;
        const char* lineOutlet; // none: nullptr
        QString placeholder;
        qreal headCornerRadius; // < 0: half the head's width
        qreal nameMaxWidth;
        qreal nameWidthWithoutReply; // < 0: as fitted
        qreal replyGap;              // after the name
        bool timeInParentheses;      // and placed after the last name
        QPointF textOrigin;
        qreal textWidth;
    };

    ~CommentRowCell() override;

    // The comment text's font and box, shared with the hosts' measuring views.
    static platform::Font textFont();
    // A measuring view with the row's text font and the given frame.
    static BNEmojiTextView_LITE* makeMeasuringView(const QPointF& origin, qreal width);
    // The row height the detail page gives a comment: text top + fitted text
    // height + 15.6, measured with `measure`.
    static qreal heightForContent(const QString& content, BNEmojiTextView_LITE* measure);

    const std::shared_ptr<VBContentComment>& comment() const { return m_comment; }
    platform::ImageView* headView() const { return m_head; }
    platform::Label* nameLabel() const { return m_name; }
    platform::Label* replyLabel() const { return m_reply; }
    platform::Label* replyNameLabel() const { return m_replyName; }
    platform::Label* timeLabel() const { return m_time; }
    BNEmojiTextView_LITE* textView() const { return m_text; }
    platform::View* sepView() const { return m_sep; }

protected:
    CommentRowCell(const QString& reuseIdentifier, const Style& style);
    void awakeFromLayout() override;
    void fill(const std::shared_ptr<VBContentComment>& comment);
    virtual void headTapped(platform::GestureRecognizer* tap) = 0;

private:
    void cellInitOnce();

    Style m_style;
    QPointer<platform::ImageView> m_head;
    QPointer<platform::Label> m_name;
    QPointer<platform::Label> m_reply;
    QPointer<platform::Label> m_replyName;
    QPointer<platform::Label> m_time;
    QPointer<platform::View> m_line;
    BNEmojiTextView_LITE* m_text = nullptr;
    platform::View* m_sep = nullptr;
    std::shared_ptr<VBContentComment> m_comment;
    QStringList m_shown; // what the row shows of m_comment
    platform::Image m_placeholder;
    bool m_initOK = false;
};

// A comment or reply on the item detail page.
class CommentCell : public CommentRowCell {
    Q_OBJECT
public:
    explicit CommentCell(const QString& reuseIdentifier = QStringLiteral("CommentCell"));
    static const Style& style();

    PhotoDetailHeaderViewDelegate* delegate() const { return (!m_isObject || m_delegateGuard) ? m_delegate : nullptr; }
    void setDelegate(PhotoDetailHeaderViewDelegate* delegate);
    void configWithDictionary(const std::shared_ptr<VBContentComment>& comment) { fill(comment); }

protected:
    void headTapped(platform::GestureRecognizer* tap) override;

private:
    PhotoDetailHeaderViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_isObject = false;
};

// A comment of the pet TV's full comment list.
class CommentViewCell : public CommentRowCell {
    Q_OBJECT
public:
    explicit CommentViewCell(const QString& reuseIdentifier = QStringLiteral("commentViewCell"));
    static const Style& style();

    CommentViewCellDelegate* delegate() const { return (!m_isObject || m_delegateGuard) ? m_delegate : nullptr; }
    void setDelegate(CommentViewCellDelegate* delegate);
    void configWithDictionary(const std::shared_ptr<VBTvComment>& comment) { fill(comment); }

protected:
    void headTapped(platform::GestureRecognizer* tap) override;

private:
    CommentViewCellDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_isObject = false;
};
