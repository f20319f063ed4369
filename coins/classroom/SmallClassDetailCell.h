#pragma once
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/BNEmojiTextView_FULL.h"

class SmallClassTabledelegate {
public:
    virtual ~SmallClassTabledelegate() = default;
    // The author's head picture was tapped.
    virtual void classHeadImagePressed(const QVariant& authorId) = 0;
};

// The body of an article page: the author card, the picture and the text
// with emoji. The praise and comment areas of the layout stay hidden.
class SmallClassDetailCell : public BNNibView {
    Q_OBJECT
public:
    // The text view's place inside its backing, and the room under it.
    static constexpr qreal kTextTop = 10;
    static constexpr qreal kTextBottom = 20;

    SmallClassDetailCell();
    ~SmallClassDetailCell() override;
    static SmallClassDetailCell* create() { return BNNibView::create<SmallClassDetailCell>(); }
    // The text view as the body makes it, for measuring.
    static BNEmojiTextView_FULL* makeTextView();

    SmallClassTabledelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SmallClassTabledelegate* delegate) { m_delegate.set(delegate); }

    void setClassDict(const QVariantMap& classDict);
    void setImageView(const QString& url);
    void setIsMale(bool male);
    void setPetName(const QString& name);
    void setFamilyAndAge(const QString& family, qint64 agemonth);
    void setDetaiTime(const QVariant& milliseconds);
    void setTVimage(const QString& url);
    void setDescripton(const QString& text);
    void layoutSubviewsToClass();
    void headImagePressed();

    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::ImageView* petSexImageView() const { return m_petSexImageView; }
    platform::Label* petNameLab() const { return m_petNameLab; }
    platform::Label* petFamilyAndAgeLab() const { return m_petFamilyAndAgeLab; }
    platform::Label* classDetailTimeLab() const { return m_classDetailTimeLab; }
    platform::ImageView* classroomImageView() const { return m_classroomImageView; }
    platform::View* tvDesbgView() const { return m_tvDesbgView; }
    platform::View* tvdesbgAlphaView() const { return m_tvdesbgAlphaView; }
    BNEmojiTextView_FULL* emojiView() const { return m_emojiView; }

protected:
    void awakeFromLayout() override;

private:
    void setUpOnce();

    platform::WeakDelegate<SmallClassTabledelegate> m_delegate;
    QVariantMap m_classDict;
    bool m_inited = false;
    QPointer<platform::ImageView> m_headImageView;
    QPointer<platform::ImageView> m_petSexImageView;
    QPointer<platform::Label> m_petNameLab;
    QPointer<platform::Label> m_petFamilyAndAgeLab;
    QPointer<platform::Label> m_classDetailTimeLab;
    QPointer<platform::ImageView> m_classroomImageView;
    QPointer<platform::View> m_tvDesbgView;
    QPointer<platform::View> m_tvdesbgAlphaView;
    QPointer<BNEmojiTextView_FULL> m_emojiView;
};
