#pragma once
#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextInput.h"
#include "publish/ComposerPanel.h"
#include "publish/SharePathRow.h"
#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"
#include "widgets/BNEmojiBoard.h"

class ServiceReply;
namespace platform {
class ImageView;
class PageControl;
class ScrollView;
} // namespace platform

// "发布": a new photo-wall item (a picture, or a video with its first frame)
// gets its text with emoji, at most one event tag and the outside networks it
// is shared to, then goes to the publish queue and the page leaves at once.
// The camera editor, the side bar's video path and the activity page open it
// by class name and fill it through its properties. The wall's share page
// extends it.
class ContentWallPublishVC : public MainBaseViewController,
                             public platform::TextViewDelegate,
                             public platform::NavigationControllerDelegate,
                             public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QObject* cameraNavi READ cameraNavi WRITE setCameraNavi)
    Q_PROPERTY(bool isVideo READ isVideo WRITE setIsVideo)
    Q_PROPERTY(QImage img READ img WRITE setImg)
    Q_PROPERTY(QUrl movieURL READ movieURL WRITE setMovieURL)
    Q_PROPERTY(QVariant eventId READ eventId WRITE setEventId)
    Q_PROPERTY(QVariant contentID READ contentID WRITE setContentID)
    Q_PROPERTY(QString sharePhotoPath READ sharePhotoPath WRITE setSharePhotoPath)
public:
    // The bottom bar's height while no keyboard shows; the navigation and
    // status bars take 64 points over the page.
    static constexpr qreal kBarHeight = ComposerPanel::kBarHeight;
    static constexpr qreal kTopBars = ComposerPanel::kTopBars;
    static constexpr double kPanelDuration = ComposerPanel::kDuration;
    // Share button kinds the binding page hands back.
    enum ShareButton {
        SinaWeiboButton = SharePathRow::SinaWeiboButton,
        DoubanButton = SharePathRow::DoubanButton,
        TencentWeiboButton = SharePathRow::TencentWeiboButton,
        QQSpaceButton = SharePathRow::QQSpaceButton
    };

    explicit ContentWallPublishVC(QObject* parent = nullptr);
    ~ContentWallPublishVC() override;

    // Inputs, set before the push.
    QObject* cameraNavi() const { return m_cameraNavi; }
    void setCameraNavi(QObject* v) { m_cameraNavi = v; }
    // Set by the video path; the page decides by `movieURL` alone.
    bool isVideo() const { return m_isVideo; }
    void setIsVideo(bool v) { m_isVideo = v; }
    QImage img() const { return m_img; }
    void setImg(const QImage& v) { m_img = v; }
    QUrl movieURL() const { return m_movieURL; }
    void setMovieURL(const QUrl& v) { m_movieURL = v; }
    QVariant eventId() const { return m_eventId; }
    void setEventId(const QVariant& v) { m_eventId = v; }
    // Carried for the share page.
    QVariant contentID() const { return m_contentID; }
    void setContentID(const QVariant& v) { m_contentID = v; }
    QString sharePhotoPath() const { return m_sharePhotoPath; }
    void setSharePhotoPath(const QString& v) { m_sharePhotoPath = v; }

    std::shared_ptr<VBShareBoundRecord> boundRecord() const { return m_shareRow->boundRecord(); }
    void setBoundRecord(std::shared_ptr<VBShareBoundRecord> record) { m_shareRow->setBoundRecord(std::move(record)); }
    std::shared_ptr<VBUserSelectedSharePaths> selectedSharePaths() const { return m_shareRow->selectedSharePaths(); }
    SharePathRow* shareRow() const { return m_shareRow; }
    QVariantList eventArray() const { return m_eventArray; }
    QVariant eventNumber() const { return m_eventNumber; }
    const QList<platform::Button*>& butArray() const { return m_butArray; }
    platform::HttpOperationPtr getEventRequest() const { return m_getEventRequest; }
    bool isLeaving() const { return m_leaving; }

    // Outlets.
    platform::TextView* publishTextView() const { return m_publishTextView; }
    platform::ImageView* myphotoview() const { return m_myphotoview; }
    platform::View* shareContentView() const { return m_shareContentView; }
    platform::View* publishPhotoShareButView() const { return m_publishPhotoShareButView; }
    platform::View* thirdSharebgView() const { return m_thirdSharebgView; }
    platform::View* topBackgroundView() const { return m_topBackgroundView; }
    platform::Button* weixFriend() const { return m_weixFriend; }
    platform::Button* weixFriendCircle() const { return m_weixFriendCircle; }
    platform::Button* sinaweibo() const { return m_sinaweibo; }
    platform::Button* tencentSpace() const { return m_tencentSpace; }
    platform::Button* tencentWeibo() const { return m_tencentWeibo; }
    platform::Button* douban() const { return m_douban; }
    platform::Button* eventMarkButton() const { return m_eventMarkButton; }
    platform::Button* phizButton() const { return m_phizButton; }
    platform::View* eventView() const { return m_eventView; }
    // The emoji panel: the widget kit's board laid into the bottom bar.
    BNEmojiBoard* emojiBoard() const { return m_emojiBoard; }
    platform::ScrollView* phizScrollView() const;
    platform::PageControl* phizPageControl() const;

    // The publish button: checks, entity, queue, leave.
    void rightButtonTapAction() override;

    // Event tags.
    void getEventInfoRequest();
    void requestFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);
    void dealWithEventInfo(const QVariantList& data);
    void eventbutPress(platform::Button* button);
    void activeBut(platform::Button* button);
    void inactiveBut(platform::Button* button);

    // Share targets.
    void usableSharePathsFetchAction();
    void setPathsSelectedWhenUsable();
    virtual void refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    // The share buttons' taps: a bound network flips its tick, an unbound
    // one opens the binding page; WeChat needs no binding.
    void sinaWeiboTapped();
    void doubanTapped();
    void tengxWeiboTapped();
    void tengxuSpaceTapped();
    void weixFriendTapped();
    void weixFriendCircleTapped();
    // Told by the binding page once the account is bound.
    Q_INVOKABLE void boundOKWithButtonType(int buttonType);

    // Text, emoji and panels.
    void emojiTextViewPressed();
    void phizBut();
    void addMarkBtnPressed();
    void addMarkLabelSelected();
    void addMarkLabelUnselected();
    // Cuts the text within 140 units, never inside a token or a character.
    void judgementFor140();

    // Login tips.
    void confirmButtonAction() override;
    void LoginSuccessed() {}

    // Text view delegate: token-wise backspace, the return key closes.
    bool textViewShouldChangeText(platform::TextView* textView, platform::TextRange range,
                                  const QString& replacement) override;
    void textViewDidChange(platform::TextView* textView) override;
    // Navigation delegate: finishes leaving.
    void didShowViewController(platform::NavigationController* navi, platform::ViewController* vc,
                               bool animated) override;

    void closeKeyboard();
    // The page's own frames for a keyboard of that height (0: none).
    void layoutForKeyboard(qreal keyboardHeight, bool animated);
    // Where the screen mode puts the event buttons (the 4-inch screen lower).
    static QRectF eventButtonFrame(int index, bool tallScreen);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void keyboardWillShow(const platform::Notification& note);
    void keyboardWillHide(const platform::Notification& note);
    void keyboardDidShow(const platform::Notification& note);

    // Shows the emoji panel in the bottom bar in place of the event tags.
    void showPhizPanel(bool animated);
    // The six share buttons' pictures from the ticks and the bound accounts;
    // the four outside networks are also marked selected when on.
    void applyShareButtonPictures(bool markWeChatSelected);

private:
    platform::Button* createBut(const QRectF& frame, const QString& title, int index);
    void stopBeingNaviDelegate();

    QPointer<QObject> m_cameraNavi;
    bool m_isVideo = false;
    QImage m_img;
    QUrl m_movieURL;
    QVariant m_eventId;
    QVariant m_contentID;
    QString m_sharePhotoPath;

    SharePathRow* m_shareRow = nullptr;
    QVariantList m_eventArray;
    QVariant m_eventNumber;
    QList<platform::Button*> m_butArray;
    platform::HttpOperationPtr m_getEventRequest;
    bool m_leaving = false;
    // Which screen started this publish flow, as it was when the page left.
    int m_leavingEntrance = 0;
    QPointer<platform::NavigationController> m_delegatingNavi;

    QPointer<platform::TextView> m_publishTextView;
    QPointer<platform::ImageView> m_myphotoview;
    QPointer<platform::View> m_shareContentView;
    QPointer<platform::View> m_publishPhotoShareButView;
    QPointer<platform::View> m_thirdSharebgView;
    QPointer<platform::View> m_topBackgroundView;
    QPointer<platform::Button> m_weixFriend;
    QPointer<platform::Button> m_weixFriendCircle;
    QPointer<platform::Button> m_sinaweibo;
    QPointer<platform::Button> m_tencentSpace;
    QPointer<platform::Button> m_tencentWeibo;
    QPointer<platform::Button> m_douban;
    QPointer<platform::Button> m_eventMarkButton;
    QPointer<platform::Button> m_phizButton;
    QPointer<platform::View> m_eventView;
    QPointer<platform::View> m_phizView;
    QPointer<BNEmojiBoard> m_emojiBoard;
    bool m_viewGone = false;
};
