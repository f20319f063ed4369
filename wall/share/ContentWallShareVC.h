#pragma once
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextInput.h"
#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"

#include "widgets/BNEmojiBoard.h"

// "分享": re-shares someone's wall item (picture or video) to the member's
// bound outside networks through the service. The detail page and the pet TV
// open it by class name and fill it through its properties. The WeChat
// buttons of the composer are hidden here; WeChat goes through the sheets.
class ContentWallShareVC : public MainBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString defaultText READ defaultText WRITE setDefaultText)
    Q_PROPERTY(QVariant contentID READ contentID WRITE setContentID)
    Q_PROPERTY(QString sharePhotoPath READ sharePhotoPath WRITE setSharePhotoPath)
    Q_PROPERTY(QString taName READ taName WRITE setTaName)
    Q_PROPERTY(QVariant bywoId READ bywoId WRITE setBywoId)
    Q_PROPERTY(QVariant contentWoID READ contentWoID WRITE setContentWoID)
public:
    // The four outside networks move left into the room of the hidden
    // WeChat buttons.
    static constexpr qreal kWeixShift = 62;

    explicit ContentWallShareVC(QObject* parent = nullptr);
    ~ContentWallShareVC() override;

    QString defaultText() const { return m_defaultText; }
    void setDefaultText(const QString& v) { m_defaultText = v; }
    QVariant contentID() const { return m_contentID; }
    void setContentID(const QVariant& v) { m_contentID = v; }
    QString sharePhotoPath() const { return m_sharePhotoPath; }
    void setSharePhotoPath(const QString& v) { m_sharePhotoPath = v; }
    QString taName() const { return m_taName; }
    void setTaName(const QString& v) { m_taName = v; }
    QVariant bywoId() const { return m_bywoId; }
    void setBywoId(const QVariant& v) { m_bywoId = v; }
    QVariant contentWoID() const { return m_contentWoID; }
    void setContentWoID(const QVariant& v) { m_contentWoID = v; }

    platform::TextView* publishTextView() const { return m_publishTextView; }
    platform::ImageView* myphotoview() const { return m_myphotoview; }
    platform::Button* sinaweibo() const { return m_sinaweibo; }
    platform::Button* douban() const { return m_douban; }
    platform::Button* tencentWeibo() const { return m_tencentWeibo; }
    platform::Button* tencentSpace() const { return m_tencentSpace; }
    platform::Button* weixFriend() const { return m_weixFriend; }
    platform::Button* weixFriendCircle() const { return m_weixFriendCircle; }
    platform::Button* phizButton() const { return m_phizButton; }
    BNEmojiBoard* emojiBoard() const { return m_emojiBoard; }
    std::shared_ptr<VBUserSelectedSharePaths> selectedSharePaths() const { return m_selectedSharePaths; }
    std::shared_ptr<VBShareBoundRecord> boundRecord() const { return m_boundRecord; }
    void setBoundRecord(std::shared_ptr<VBShareBoundRecord> record) { m_boundRecord = std::move(record); }

    // The text shown when the item brings none.
    static QString defaultDocketText(const QString& taName);
    // What is sent: the text with the source suffix, trimmed at both ends.
    static QString shareText(const QString& text, const QString& taName);

    void defaultDocket();
    void hideWeixButton();
    void usableSharePathsFetchAction();
    void refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    // Refreshes the buttons; Sina Weibo, Douban or QQ Zone on counts, a
    // Tencent Weibo alone does not.
    bool isthirdShareSelect();
    void thirdShare();
    void rightButtonTapAction() override;

    // Network buttons: a bound network toggles its tick, an unbound one opens
    // the binding page.
    void sinaWeiboTapped();
    void doubanTapped();
    void tengxWeiboTapped();
    void tengxuSpaceTapped();
    void phizTapped();
    void bindPageWithShareType(int shareType, int buttonType);
    // Told by the binding page once the account is bound.
    Q_INVOKABLE void boundOKWithButtonType(int buttonType);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    platform::Button* networkButton(qreal x, qreal y, void (ContentWallShareVC::*tap)());

    QString m_defaultText;
    QVariant m_contentID;
    QString m_sharePhotoPath;
    QString m_taName;
    QVariant m_bywoId;
    QVariant m_contentWoID;

    QPointer<platform::TextView> m_publishTextView;
    QPointer<platform::ImageView> m_myphotoview;
    QPointer<platform::Button> m_sinaweibo;
    QPointer<platform::Button> m_douban;
    QPointer<platform::Button> m_tencentWeibo;
    QPointer<platform::Button> m_tencentSpace;
    QPointer<platform::Button> m_weixFriend;
    QPointer<platform::Button> m_weixFriendCircle;
    QPointer<platform::Button> m_phizButton;
    QPointer<BNEmojiBoard> m_emojiBoard;
    std::shared_ptr<VBUserSelectedSharePaths> m_selectedSharePaths = std::make_shared<VBUserSelectedSharePaths>();
    std::shared_ptr<VBShareBoundRecord> m_boundRecord;
};
