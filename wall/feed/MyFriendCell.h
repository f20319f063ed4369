/*
 * Declares a reusable feed row and the interface through which it reports taps. An owner sets the
 * delegate, then configures the row with a record and its index path; each tap comes back with
 * these same two values. Praise state is kept in the views and not in the row's own fields.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wall/feed/LRMyfriend.h"

#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/ReviewStrip.h"

// Not a QObject itself, so an implementing class has to derive from QObject as well.
class MyFrienddelegate {
public:
    virtual ~MyFrienddelegate() = default;
    // 0 head, 1 picture or arrow, 2 萌, 3 帅, 4 喜欢.
    virtual void myFriendCellTapActionWithType(int type, const std::shared_ptr<LRMyfriend>& friendNews,
                                               const platform::Image& image, const platform::IndexPath& indexPath) = 0;
};

// A row of the following feed: the member on the left, the item's line and
// picture in the middle, the three praise buttons on the right. Taps go to
// the delegate; the row itself asks the service nothing.
class MyFriendCell : public platform::TableViewCell {
    Q_OBJECT
public:
    // The backgrounds are 240 high, which leaves a gap of 5 between rows.
    static constexpr qreal kRowHeight = 245;

    explicit MyFriendCell(const QString& reuseIdentifier);
    ~MyFriendCell() override;

    // The delegate is held weakly: it must be a QObject to be called.
    void setDelegate(MyFrienddelegate* delegate);
    // Accepts a null record, which empties the row. The record is shared and not copied, so the
    // delegate gets the very object passed in here.
    void configWithMyFriends(const std::shared_ptr<LRMyfriend>& myFriend, const platform::IndexPath& indexPath);

    void headViewPressed();
    void picViewPressed();
    void mengButtonPressed();
    void shuaiButtonPressed();
    void xihuanButtonPressed();

    // These accessors return the guarded pointers as plain ones, so the result is null once the
    // view has been destroyed.
    platform::ImageView* headView() const { return m_headView; }
    platform::Label* nameLabel() const { return m_nameLabel; }
    platform::Label* timeLabel() const { return m_timeLabel; }
    platform::Label* desLabel() const { return m_desLabel; }
    BNEmojiTextView_LITE* desText() const { return m_desText; }
    platform::Button* arrowButton() const { return m_arrowButton; }
    platform::ImageView* picView() const { return m_picView; }
    platform::ImageView* playIcon() const { return m_playIcon; }
    platform::ImageView* eventIV() const { return m_eventIV; }
    platform::View* reviewBadge() const { return m_review; }
    platform::Button* mengButton() const { return m_mengButton; }
    platform::Button* shuaiButton() const { return m_shuaiButton; }
    platform::Button* xihuanButton() const { return m_xihuanButton; }
    platform::ImageView* mengIV() const { return m_mengIV; }
    platform::ImageView* shuaiIV() const { return m_shuaiIV; }
    platform::ImageView* xihuanIV() const { return m_xihuanIV; }

    // Both helpers return a view that has not been added anywhere; the caller must put it into the
    // row.
    platform::Button* createBut(const QString& imageName, const QRectF& frame);
    platform::Label* createLab(const QString& fontType, const QRectF& frame, int fontSize);

private:
    // The image view carries the given flag in its tag, so it must be the one that belongs to the
    // praise type. The tap type is the number reported to the delegate.
    void praisePressed(platform::ImageView* praiseIV, const QString& givenPicture, int praiseType, int tapType);
    void send(int type);

    std::shared_ptr<LRMyfriend> m_myFriend;
    platform::IndexPath m_indexPath;
    // Watches the lifetime of the object behind m_delegate. The two are set together and must stay
    // a pair.
    QPointer<QObject> m_delegateObject;
    // May be used only while m_delegateObject is not null.
    MyFrienddelegate* m_delegate = nullptr;

    // The pointers from here on do not own their views; they turn null when a view is destroyed,
    // which the destructor relies on.
    QPointer<platform::ImageView> m_headView;
    QPointer<platform::Label> m_nameLabel;
    QPointer<platform::Label> m_timeLabel;
    QPointer<platform::Label> m_desLabel;
    QPointer<BNEmojiTextView_LITE> m_desText;
    QPointer<platform::Button> m_arrowButton;
    QPointer<platform::ImageView> m_picView;
    QPointer<platform::ImageView> m_playIcon;
    QPointer<platform::ImageView> m_eventIV;
    QPointer<ReviewStrip> m_review;
    QPointer<platform::Button> m_mengButton;
    QPointer<platform::Button> m_shuaiButton;
    QPointer<platform::Button> m_xihuanButton;
    QPointer<platform::ImageView> m_mengIV;
    QPointer<platform::ImageView> m_shuaiIV;
    QPointer<platform::ImageView> m_xihuanIV;
};
