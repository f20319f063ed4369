/*
 * Fills the head row and switches it between three looks: blank, a member's figures, and the
 * logged-out prompt. Loading the layout finds the widgets and hides them all; a later
 * configWithEntity call chooses the source of the figures, shows the matching group and has
 * configWithName write the texts. Taps and a finished login go out through the delegate, which is
 * used only while its owner is alive.
 */
#include "coins/pages/MyGoldHeadView.h"

#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

MyGoldHeadView::~MyGoldHeadView()
{
    if (m_myHeadImageView)
        RemoteImage::cancelImageRequestOperation(m_myHeadImageView);
}

void MyGoldHeadView::awakeFromLayout()
{
    m_myHeadImageView = outlet<ImageView>("myHeadImageView");
    m_nameLab = outlet<Label>("nameLab");
    m_goldLab = outlet<Label>("goldLab");
    m_todayLab = outlet<Label>("todayLab");
    m_todayCoinCountLab = outlet<Label>("todayCoinCountLab");
    m_myGoldImage = outlet<ImageView>("myGoldImage");
    m_storeButton = outlet<Button>("storeButton");
    m_markLab = outlet<Label>("markLab");
    m_coinMarkImage = outlet<ImageView>("coinMarkImage");
    m_loginbutton = outlet<Button>("loginbutton");
    m_loginPromptLab = outlet<Label>("loginPromptLab");
    m_scoreNumLab = outlet<Label>("scoreNumLab");
    m_scoreLab = outlet<Label>("scoreLab");
    m_storePageButton = outlet<Button>("storePageButton");
    m_goldTotalImage = outlet<ImageView>("goldTotalImage");
    // Both groups start hidden, so neither shows until a config call has chosen one.
    blankView();
}

void MyGoldHeadView::setDelegate(QObject* owner, myGoldHeadViewdelegate* delegate)
{
    m_delegateOwner = owner;
    m_delegate = delegate;
}

// The raw delegate pointer can't tell when its object is gone, but the owner's QPointer can, so
// callers get null from then on and must check for it.
myGoldHeadViewdelegate* MyGoldHeadView::delegate() const { return m_delegateOwner ? m_delegate : nullptr; }

void MyGoldHeadView::cellInitOnce()
{
    if (m_inited)
        return;
    // Each config call comes through here; without the flag, every one would attach another tap
    // recognizer and a single tap would be reported several times.
    m_inited = true;
    if (m_nameLab)
        m_nameLab->setFont(Font::helveticaLight(17));
    if (m_goldLab)
        m_goldLab->setFont(Font::helveticaLight(15));
    for (Label* l : {m_todayLab.data(), m_todayCoinCountLab.data()}) {
        if (l)
            l->setFont(Font::helveticaLight(20));
    }
    if (m_myHeadImageView) {
        m_myHeadImageView->setCornerRadius(25);
        m_myHeadImageView->setClipsToBounds(true);
        m_myHeadImageView->setUserInteractionEnabled(true);
        new TapGestureRecognizer(m_myHeadImageView, [this](GestureRecognizer*) { headImagePressed(); });
    }
}

void MyGoldHeadView::configWithEntity(const std::shared_ptr<VBHisCoinDetail>& entity)
{
    cellInitOnce();
    // A given entity wins over the session, so another member's figures can be shown whether or
    // not anybody is logged in.
    if (entity) {
        loginView();
        configWithName(entity->userName, entity->userIcon, entity->coinTotal,
                       entity->currentCoinSevenItemsTotalCount());
        return;
    }
    auto user = VovePortal::share().user();
    if (!user) {
        nologinView();
        return;
    }
    loginView();
    auto detail = VovePortal::share().currentCoinDetail();
    // The total comes from the user, so it is right even before the session has a detail; only
    // today's count falls back to 0.
    configWithName(user->nickname(), user->icon(), user->score(), detail ? detail->currentCoinSevenItemsTotalCount() : 0);
}

void MyGoldHeadView::configWithName(const QString& name, const QString& userIcon, qint64 scoreTotal,
                                    qint64 scoreToday)
{
    if (m_nameLab)
        m_nameLab->setText(name);
    if (m_myHeadImageView)
        RemoteImage::setImageWithURL(m_myHeadImageView, QUrl(userIcon));
    // The text is the tail of a bracketed phrase: a total of 1200 gives ": 1200)".
    if (m_goldLab)
        m_goldLab->setText(QStringLiteral(": %1)").arg(scoreTotal));
    if (m_todayCoinCountLab) {
        // sizeToFit may change the height as well as the width, so the layout's height is put back
        // afterwards. The coin picture then follows the number: a right edge at 134 puts it at
        // 136.
        const qreal height = m_todayCoinCountLab->height();
        m_todayCoinCountLab->setText(QString::number(scoreToday));
        m_todayCoinCountLab->sizeToFit();
        m_todayCoinCountLab->setHeight(height);
        if (m_myGoldImage)
            m_myGoldImage->setX(m_todayCoinCountLab->frame().right() + 2);
    }
}

QList<View*> MyGoldHeadView::loggedInViews() const
{
    // Each widget belongs to just one of the two lists; one left out of both would keep its
    // visibility through every switch. Entries can be null, so users of the lists check each.
    return {m_myHeadImageView, m_nameLab, m_goldLab, m_todayLab, m_todayCoinCountLab,
            m_myGoldImage,     m_storeButton, m_markLab, m_coinMarkImage};
}

QList<View*> MyGoldHeadView::loggedOutViews() const
{
    return {m_loginbutton, m_loginPromptLab, m_scoreNumLab, m_scoreLab, m_storePageButton, m_goldTotalImage};
}

void MyGoldHeadView::blankView()
{
    // The flag is false for the blank row too, so isLoginView() alone can't tell it from the
    // logged-out prompt.
    m_loginShown = false;
    for (View* v : loggedInViews() + loggedOutViews()) {
        if (v)
            v->setHidden(true);
    }
}

void MyGoldHeadView::loginView()
{
    m_loginShown = true;
    for (View* v : loggedInViews()) {
        if (v)
            v->setHidden(false);
    }
    for (View* v : loggedOutViews()) {
        if (v)
            v->setHidden(true);
    }
}

void MyGoldHeadView::nologinView()
{
    m_loginShown = false;
    for (View* v : loggedInViews()) {
        if (v)
            v->setHidden(true);
    }
    for (View* v : loggedOutViews()) {
        if (v)
            v->setHidden(false);
    }
}

void MyGoldHeadView::loginBtnPressed()
{
    // Success comes back to LoginSuccessed, which only asks the delegate for new head info; the
    // row doesn't fill itself.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &MyGoldHeadView::LoginSuccessed));
}

void MyGoldHeadView::LoginSuccessed()
{
    if (auto* d = delegate())
        d->againHeadInfo();
}

void MyGoldHeadView::storeBtnPressed()
{
    if (auto* d = delegate())
        d->storePage();
}

void MyGoldHeadView::headImagePressed()
{
    if (auto* d = delegate())
        d->headImagePressed();
}
