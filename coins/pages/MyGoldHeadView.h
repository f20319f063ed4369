#pragma once
#include <QPointer>

#include "core/session/VBMyCoinDetail.h"
#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// What the head row asks of its page.
class myGoldHeadViewdelegate {
public:
    virtual ~myGoldHeadViewdelegate() = default;
    // A login started from the head row succeeded.
    virtual void againHeadInfo() = 0;
    virtual void storePage() = 0;
    virtual void headImagePressed() = 0;
};

// The head row of the coin pages: a member's picture, name, total and
// today's coins, or, logged out, the login prompt with its login and store
// buttons.
class MyGoldHeadView : public BNNibView {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 155;

    static MyGoldHeadView* create() { return BNNibView::create<MyGoldHeadView>(); }
    ~MyGoldHeadView() override;

    // Held weakly: `owner` is the object behind the delegate.
    void setDelegate(QObject* owner, myGoldHeadViewdelegate* delegate);

    // With a detail, that member's figures; with none, the session member's
    // or, logged out, the login prompt.
    void configWithEntity(const std::shared_ptr<VBHisCoinDetail>& entity);
    void configWithName(const QString& name, const QString& userIcon, qint64 scoreTotal, qint64 scoreToday);
    // Nothing shown but the row's background (a member's figures not yet known).
    void blankView();
    void loginView();
    void nologinView();
    bool isLoginView() const { return m_loginShown; }

    void headImagePressed();
    void LoginSuccessed();

public Q_SLOTS:
    void loginBtnPressed();
    void storeBtnPressed();

public:
    platform::ImageView* myHeadImageView() const { return m_myHeadImageView; }
    platform::Label* nameLab() const { return m_nameLab; }
    platform::Label* goldLab() const { return m_goldLab; }
    platform::Label* todayCoinCountLab() const { return m_todayCoinCountLab; }
    platform::ImageView* myGoldImage() const { return m_myGoldImage; }
    platform::Button* storeButton() const { return m_storeButton; }
    platform::Button* loginbutton() const { return m_loginbutton; }
    platform::Button* storePageButton() const { return m_storePageButton; }

protected:
    void awakeFromLayout() override;

private:
    friend class BNNibView;
    MyGoldHeadView() = default;
    void cellInitOnce();
    QList<platform::View*> loggedInViews() const;
    QList<platform::View*> loggedOutViews() const;
    myGoldHeadViewdelegate* delegate() const;

    bool m_inited = false;
    bool m_loginShown = false;
    QPointer<QObject> m_delegateOwner;
    myGoldHeadViewdelegate* m_delegate = nullptr;
    QPointer<platform::ImageView> m_myHeadImageView;
    QPointer<platform::Label> m_nameLab;
    QPointer<platform::Label> m_goldLab;
    QPointer<platform::Label> m_todayLab;
    QPointer<platform::Label> m_todayCoinCountLab;
    QPointer<platform::ImageView> m_myGoldImage;
    QPointer<platform::Button> m_storeButton;
    QPointer<platform::Label> m_markLab;
    QPointer<platform::ImageView> m_coinMarkImage;
    QPointer<platform::Button> m_loginbutton;
    QPointer<platform::Label> m_loginPromptLab;
    QPointer<platform::Label> m_scoreNumLab;
    QPointer<platform::Label> m_scoreLab;
    QPointer<platform::Button> m_storePageButton;
    QPointer<platform::ImageView> m_goldTotalImage;
};
