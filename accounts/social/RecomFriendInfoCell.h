/*
 * Declares the row for a recommended member and the interface through which it reports taps. The
 * row shares the member object with its caller instead of copying it, so a tick made here is
 * visible to whoever holds the same object. The owner sets the delegate and calls
 * configWithDictionaryEntity() for each member shown; the setters can also be called singly to
 * redraw one part.
 */
#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "accounts/social/VBPoBo.h"
#include "core/shell/BNNibView.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// Told after the member ticks or unticks a recommended member.
class RecomFriendInfodelegate {
public:
    virtual ~RecomFriendInfodelegate() = default;
    // The empty body makes this optional to override; the tick has already been changed in the
    // entity by the time it is called.
    virtual void kissButtonPressed(const platform::IndexPath&) {}
};

// A recommended member after sign-up: head, name, sex, family and age, the
// latest pictures in a row, and the tick. The tick lives in the member, so a
// reused row shows its own member's.
class RecomFriendInfoCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kPictureSide = 25;
    // Must stay above kPictureSide or the pictures overlap: 30 against 25 leaves a gap of 5.
    static constexpr qreal kPictureStep = 30;
    static constexpr QPointF kFirstPicture{100, 60};

    explicit RecomFriendInfoCell(const QString& reuseIdentifier);
    ~RecomFriendInfoCell() override;
    static RecomFriendInfoCell* create()
    {
        return BNNibCell::create<RecomFriendInfoCell>(QStringLiteral("RecomFriendInfoCell"));
    }

    void configWithDictionaryEntity(const std::shared_ptr<VBRecommendPobo>& entity, const platform::IndexPath& path);
    void setIsMale(bool male);
    void setPetFamilyAndAge(const QString& family, qint64 agemonthNum);
    void setPetpublishImage(const QVariantList& urls);
    void setIsPobo(bool pobo);
    // The tick's tap.
    void pobo();

    RecomFriendInfodelegate* delegate() const { return m_delegate; }
    void setDelegate(RecomFriendInfodelegate* delegate) { m_delegate = delegate; }
    std::shared_ptr<VBRecommendPobo> entity() const { return m_entity; }
    platform::IndexPath indexPath() const { return m_indexPath; }
    platform::ImageView* headImage() const { return m_headImage; }
    platform::Label* petName() const { return m_petName; }
    platform::ImageView* sexImage() const { return m_sexImage; }
    platform::Label* raceLab() const { return m_raceLab; }
    platform::Button* poboBut() const { return m_poboBut; }
    // Leaves out pictures that have been deleted meanwhile, so an index here need not match the
    // index in the member's picture list.
    QList<platform::ImageView*> friendheadImageArray() const;

protected:
    void awakeFromLayout() override;

private:
    void cellInitOnce();

    // The caller's own object: pobo() writes ifFriend into it.
    std::shared_ptr<VBRecommendPobo> m_entity;
    platform::IndexPath m_indexPath;
    // A plain pointer, neither owned nor cleared by itself: the delegate must outlive the row or
    // be reset with setDelegate(nullptr).
    RecomFriendInfodelegate* m_delegate = nullptr;
    bool m_styled = false;
    QList<QPointer<platform::ImageView>> m_friendheadImageArray;
    QPointer<platform::ImageView> m_headImage;
    QPointer<platform::Label> m_petName;
    QPointer<platform::ImageView> m_sexImage;
    QPointer<platform::Label> m_raceLab;
    QPointer<platform::Button> m_poboBut;
};
