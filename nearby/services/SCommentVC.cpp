/*
 * Collects a star rating and a text for a store and posts them as a review. The two controls
 * report their changes, which are stored in m_rate and m_content, and sending reads those members,
 * not the controls. sendStart() checks the login, the text and a running request in that order,
 * then starts the request and disables the send button. requestEnded() enables the button again
 * and, for an accepted review, posts the notification and closes the form.
 */
#include "nearby/services/SCommentVC.h"

#include "core/net/NetOperation.h"
#include "core/session/VovePortal.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "widgets/CommentBar.h"
#include "widgets/PHTextView.h"

#include <cmath>

using namespace platform;

SCommentVC::SCommentVC(QObject* parent) : OtherBaseViewController(parent) {}

// A review still being sent is cancelled when its form goes away.
SCommentVC::~SCommentVC() { NetOperation::cancelSlot(m_requestComment); }

int SCommentVC::rateFromRating(float rating)
{
    // Each half star is worth 5: a rating of 3.5 doubles to 7 and gives 35. Anything between is
    // cut down, so 3.3 gives 6.6, then 6 and 30. Five stars or more give 50, a negative rating 0.
    const float twice = 2 * rating;
    if (twice >= 10)
        return 50;
    return qMax(0, 5 * int(std::trunc(twice)));
}

void SCommentVC::loadView()
{
    setView(store_pages::makeFormRoot());
}

void SCommentVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* root = view();
    const qreal w = root->bounds().width();
    navigationItem()->setTitle(QStringLiteral("评论"));
    m_backButton = store_pages::addBackButton(this, [this] { goBack(); });
    m_sendButton = store_pages::addBarButton(this, store_pages::BarSide::Right, 50, QStringLiteral("btn_send.png"),
                                             QStringLiteral("btn_send_press.png"), [this] { sendStart(); });
    store_pages::addFormBackdrop(root);

    m_ratingView = new RatingView(QRectF(30, 10, 180, 30));
    // Passing this before displayRating() is called lets the first rating reach ratingChanged()
    // and set m_rate.
    m_ratingView->setImagesDeselected(QStringLiteral("star.png"), QStringLiteral("star_half.png"),
                                      QStringLiteral("star_highlighted.png"), this);
    root->addSubview(m_ratingView);
    // Three stars to begin with, which the control reports: rate 30.
    m_ratingView->displayRating(3.0f);

    m_textView = new PHTextView(QRectF(10, 50, w - 20, 140));
    m_textView->setBackgroundColor(Qt::white);
    m_textView->setCornerRadius(5);
    m_textView->setEditable(true);
    m_textView->setFont(Font::helveticaLight(14));
    m_textView->setDelegate(this);
    root->addSubview(m_textView);
}

void SCommentVC::ratingChanged(float rating) { m_rate = rateFromRating(rating); }

void SCommentVC::textViewDidChange(TextView* textView) { m_content = textView->text(); }

void SCommentVC::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &SCommentVC::LoginSuccessed));
}

void SCommentVC::sendStart()
{
    // Ends the editing even when one of the checks below stops the sending.
    if (m_textView)
        m_textView->resignFirstResponder();
    VovePortal& portal = VovePortal::share();
    if (!portal.isLogin()) {
        VBPoboOperateTipsView::loginTipsWithDelegate(this);
        return;
    }
    if (CommentBar::isBlankComment(m_content)) {
        VBPoboTipsView::poboTipsWithText(kEmptyTip);
        return;
    }
    // A further call while a request is running is dropped, so the same review is not sent twice.
    if (isSending())
        return;
    // Read only past the login check above, on which the dereference below relies.
    const std::shared_ptr<VBUser> user = portal.user();
    // A missing "woId" is sent as an empty text, while a missing price is left out altogether.
    QVariantMap params{{QStringLiteral("storeId"), m_storeId},
                       {QStringLiteral("woId"), isNil(user->woid()) ? QString() : toText(user->woid())},
                       {QStringLiteral("rate"), m_rate},
                       {QStringLiteral("content"), m_content}};
    // The member's token and "tId" go with the request's own parameters.
    if (!isNil(m_price))
        params.insert(QStringLiteral("price"), m_price);

    QPointer<SCommentVC> self(this);
    // Makes both end callbacks: true for a reply with code 0, false for another code or a failure.
    // They hold a guarded pointer because a reply may come when the form is gone.
    auto ended = [self](bool accepted) {
        return [self, accepted] {
            if (self)
                self->requestEnded(accepted);
        };
    };
    m_requestComment = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("store/addComment"), params, NetOperation::codeZeroOr(ended(true), ended(false)),
        NetOperation::failureUnlessCancelled(ended(false)));
    if (m_sendButton)
        m_sendButton->setEnabled(false);
}

void SCommentVC::requestEnded(bool accepted)
{
    m_requestComment.reset();
    if (m_sendButton)
        m_sendButton->setEnabled(true);
    // A refused or failed review leaves the form open with its text, ready for another try.
    if (!accepted)
        return;
    // The review list listens for this and loads again from its first page.
    NotificationCenter::defaultCenter().post(kCommentSuccessNotification);
    goBack();
}

void SCommentVC::goBack() { store_pages::pop(this, true); }
