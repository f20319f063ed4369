#pragma once
#include <QPointer>
#include <QVariant>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/ui/TextInput.h"
#include "widgets/RatingView.h"

#include "widgets/PHTextView.h"

// Posted, without object, once the service took a store review.
inline const QString kCommentSuccessNotification = QStringLiteral("CommentSuccessNotification");

// "评论": a logged-in member gives a store whole stars and a review. Send
// is off from a tap until the reply; a refused or failed review keeps the
// text and the stars for another try. A text of blanks only is no review.
class SCommentVC : public OtherBaseViewController,
                   public platform::TextViewDelegate,
                   public RatingViewDelegate,
                   public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString storeId READ storeId WRITE setStoreId)
    Q_PROPERTY(QVariant price READ price WRITE setPrice)
public:
    explicit SCommentVC(QObject* parent = nullptr);
    ~SCommentVC() override;

    static inline const QString kEmptyTip = QStringLiteral("亲爱的啵啵，还要进行评价哦~");
    // The 0-50 rate of the control's stars (half stars give 5, 15 ... 45).
    static int rateFromRating(float rating);

    QString storeId() const { return m_storeId; }
    void setStoreId(const QString& storeId) { m_storeId = storeId; }
    QVariant price() const { return m_price; }
    void setPrice(const QVariant& price) { m_price = price; }
    int rate() const { return m_rate; }
    QString content() const { return m_content; }

    RatingView* ratingView() const { return m_ratingView; }
    PHTextView* textView() const { return m_textView; }
    platform::Button* sendButton() const { return m_sendButton; }
    platform::Button* backButton() const { return m_backButton; }
    bool isSending() const { return m_requestComment != nullptr; }

    void sendStart();
    void goBack();
    void ratingChanged(float rating) override;
    void textViewDidChange(platform::TextView* textView) override;
    void confirmButtonAction() override;
    // After a login the member taps Send again.
    void LoginSuccessed() {}

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void requestEnded(bool accepted);

    QString m_storeId;
    QVariant m_price;
    int m_rate = 3;
    QString m_content;
    QPointer<RatingView> m_ratingView;
    QPointer<PHTextView> m_textView;
    QPointer<platform::Button> m_sendButton;
    QPointer<platform::Button> m_backButton;
    platform::HttpOperationPtr m_requestComment;
};
