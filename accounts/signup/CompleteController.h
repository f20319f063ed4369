/*
 * Declares the sign-up summary page and the state behind its share buttons. Two shared objects
 * drive the ticks: the choices, which exist from construction, and the bound record, which is null
 * until it is fetched or a binding sets it. Taps, the fetch and the binding page change these
 * objects and then call the same refresh, so the buttons hold no state of their own.
 */
#pragma once
#include <QImage>
#include <QPointer>
#include <memory>

#include "accounts/login/LoginRegisterBaseVC.h"
#include "platform/foundation/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"

// A forward declaration is enough, since this header takes the reply by reference.
class ServiceReply;

// The summary after a saved pet profile: the new pet as the member now is,
// and the outside networks on which its arrival may be announced. Finishing
// announces it when the member has a bound account, then the recommended
// members end the sign-up.
class CompleteController : public LoginRegisterBaseVC {
    Q_OBJECT
    Q_PROPERTY(QImage headImage READ headImage WRITE setHeadImage)
    Q_PROPERTY(QString mypetAge READ mypetAge WRITE setMypetAge)
public:
    explicit CompleteController(QObject* parent = nullptr);
    ~CompleteController() override;

    QImage headImage() const { return m_headImage; }
    // Set this and the age before the view loads; they are copied into the views once, and later
    // changes are not shown.
    void setHeadImage(const QImage& image) { m_headImage = image; }
    QString mypetAge() const { return m_mypetAge; }
    void setMypetAge(const QString& age) { m_mypetAge = age; }

    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::Label* myname() const { return m_myname; }
    platform::Label* mySex() const { return m_mySex; }
    platform::Label* myBirth() const { return m_myBirth; }
    platform::Label* myAge() const { return m_myAge; }
    platform::Label* myFamily() const { return m_myFamily; }
    platform::Label* myRace() const { return m_myRace; }
    platform::View* completeView() const { return m_completeView; }
    platform::View* shareButView() const { return m_shareButView; }
    platform::Button* completeBut() const { return m_completeBut; }
    platform::Button* sinaweibo() const { return m_sinaweibo; }
    platform::Button* tencentSpace() const { return m_tencentSpace; }
    platform::Button* tencentWeibo() const { return m_tencentWeibo; }
    // Does not share the name of its layout view as its neighbours do, because douban() is the tap
    // action.
    platform::Button* doubanButton() const { return m_douban; }
    // Hands out the live object. A caller that changes it has to call the refresh to bring the
    // ticks up to date.
    std::shared_ptr<VBUserSelectedSharePaths> selectedSharePaths() const { return m_selectedSharePaths; }
    // Null means that nothing is known to be bound.
    std::shared_ptr<VBShareBoundRecord> boundRecord() const { return m_boundRecord; }
    platform::HttpOperationPtr getShareListRequest() const { return m_getShareListRequest; }

    // The race word of a race id; any id but 1 to 5 is "其他".
    static QString raceWord(int raceId);

    void complete();
    void sinaWeibo();
    void douban();
    void tengxuweibo();
    void tengxunSpace();
    // The button numbers are 0 for Sina, 1 for Douban, 2 for the Tencent microblog and 3 for the
    // Tencent space.
    void bindPageWithShareType(int thirdType, int buttonType);
    // Told by the binding page once the account is bound.
    Q_INVOKABLE void boundOKWithButtonType(int buttonType);
    void refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    void requestBangdingShare();
    void setPathsSelectedWhenUsable();
    void thirdShare();
    void goBackPage();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestFinished(const ServiceReply& reply, qint64 code);
    void toRecomFriend();

    QImage m_headImage;
    QString m_mypetAge;
    // Present from construction, so the methods dereference it without a test.
    std::shared_ptr<VBUserSelectedSharePaths> m_selectedSharePaths = std::make_shared<VBUserSelectedSharePaths>();
    std::shared_ptr<VBShareBoundRecord> m_boundRecord;
    // Holds the pending list request; a reply from a different operation is ignored.
    platform::HttpOperationPtr m_getShareListRequest;

    // These views are looked up when the view loads and belong to its tree; the guarded pointers
    // turn null when the views are deleted.
    QPointer<platform::ImageView> m_headImageView;
    QPointer<platform::Label> m_myname;
    QPointer<platform::Label> m_mySex;
    QPointer<platform::Label> m_myBirth;
    QPointer<platform::Label> m_myAge;
    QPointer<platform::Label> m_myFamily;
    QPointer<platform::Label> m_myRace;
    QPointer<platform::View> m_completeView;
    QPointer<platform::View> m_shareButView;
    QPointer<platform::Button> m_completeBut;
    QPointer<platform::Button> m_sinaweibo;
    QPointer<platform::Button> m_tencentSpace;
    QPointer<platform::Button> m_tencentWeibo;
    QPointer<platform::Button> m_douban;
};
