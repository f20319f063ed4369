/*
 * Runs a form with one text field, from building its views to sending the text and leaving the
 * screen. Each edit is first checked against the limit, then copied into m_content, from which the
 * send button and the count are set. Sending joins that text to the subclass's own parameters and
 * keeps the running request in m_requestSuggest, which doubles as the sign that a send is under
 * way. An accepted reply thanks the member and goes back; a refusal or a transport failure leaves
 * the text for another try.
 */
#include "nearby/services/StoreFeedbackForm.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "nearby/services/StorePages.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/PHTextView.h"

using namespace platform;

namespace {

constexpr double kMoveSeconds = 0.3;
constexpr qreal kRaisedY = -40;

} // namespace

StoreFeedbackForm::StoreFeedbackForm(Table table, QObject* parent)
    : OtherBaseViewController(parent), m_table(std::move(table))
{
}

StoreFeedbackForm::~StoreFeedbackForm() { NetOperation::cancelSlot(m_requestSuggest); }

bool StoreFeedbackForm::isBlank(const QString& text)
{
    // An empty text counts as blank, since the loop finds nothing. The tab is tested apart because
    // Unicode files it under control characters, not under spaces.
    for (const QChar c : text)
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return false;
    return true;
}

void StoreFeedbackForm::loadView()
{
    setView(store_pages::makeFormRoot());
}

void StoreFeedbackForm::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* root = view();
    const QRectF full = root->bounds();
    navigationItem()->setTitle(m_table.title);

    m_backButton = store_pages::addBackButton(this, [this] { goBack(); });
    m_sendButton = store_pages::addBarButton(this, store_pages::BarSide::Right, 50, QStringLiteral("btn_send.png"),
                                             QStringLiteral("btn_send_press.png"), [this] { sendStart(); });
    // The field starts empty; updateSendState() enables the button at the first edit that is not
    // blank.
    m_sendButton->setEnabled(false);
    store_pages::addFormBackdrop(root);

    // A tap beside the field lowers the keyboard.
    m_contentView = new Control(full);
    m_contentView->addTarget(this, [this](Control*) {
        if (m_textView)
            m_textView->resignFirstResponder();
    }, ControlEventTouchUpInside);
    root->addSubview(m_contentView);

    m_headingLabel = new Label;
    m_headingLabel->setFrame(QRectF(10, 0, 300, 50));
    m_headingLabel->setText(m_table.heading);
    m_headingLabel->setTextColor(colorWithHex(0xD34456));
    m_headingLabel->setFont(Font::helveticaLight(16));
    m_headingLabel->setBackgroundColor(Qt::transparent);
    m_contentView->addSubview(m_headingLabel);

    m_textView = new PHTextView(QRectF(10, 50, full.width() - 20, 130));
    m_textView->setBackgroundColor(Qt::white);
    m_textView->setCornerRadius(5);
    m_textView->setFont(Font::helveticaLight(14));
    m_textView->setPlaceHolder(m_table.placeholder);
    m_textView->setDelegate(this);
    m_contentView->addSubview(m_textView);

    m_numLabel = new Label;
    m_numLabel->setFrame(QRectF(10, 185, 300, 20));
    m_numLabel->setTextAlignment(TextAlignment::Right);
    m_numLabel->setTextColor(Color::darkGrayColor());
    m_numLabel->setFont(Font::helveticaLight(12));
    m_numLabel->setText(QStringLiteral("%1字").arg(kLimit));
    m_contentView->addSubview(m_numLabel);
}

void StoreFeedbackForm::viewDidAppear(bool animated)
{
    OtherBaseViewController::viewDidAppear(animated);
    if (m_textView)
        m_textView->becomeFirstResponder();
}

void StoreFeedbackForm::textViewDidBeginEditing(TextView*)
{
    // The closure holds a guarded pointer, so it does nothing if the view is gone by the time it
    // runs.
    QPointer<Control> content = m_contentView;
    animate(kMoveSeconds, [content] {
        if (content)
            content->setY(kRaisedY);
    });
}

void StoreFeedbackForm::textViewDidEndEditing(TextView*)
{
    QPointer<Control> content = m_contentView;
    animate(kMoveSeconds, [content] {
        if (content)
            content->setY(0);
    });
}

void StoreFeedbackForm::textViewDidChange(TextView* textView)
{
    // Sending, the button and the count all read this copy, not the field.
    m_content = textView->text();
    updateSendState();
}

bool StoreFeedbackForm::textViewShouldChangeText(TextView* textView, TextRange range, const QString& text)
{
    // The count's length: nothing while the text is only blanks.
    const QString current = textView->text();
    const qsizetype length = isBlank(current) ? 0 : current.size();
    // The length the text would have after the edit: at 138 units, replacing 3 by 5 gives 140 and
    // passes, replacing 3 by 6 gives 141 and is refused. Units are UTF-16, so most emoji take two
    // or more.
    return length - range.length + text.size() <= kLimit;
}

void StoreFeedbackForm::updateSendState()
{
    const bool blank = isBlank(m_content);
    if (m_sendButton)
        m_sendButton->setEnabled(!blank && !isSending());
    // Shows what is left: 25 units give 115, and a blank text shows the full 140.
    if (m_numLabel)
        m_numLabel->setText(QStringLiteral("%1字").arg(blank ? kLimit : kLimit - int(m_content.size())));
}

void StoreFeedbackForm::sendStart()
{
    if (isBlank(m_content) || isSending())
        return;
    if (m_textView && !m_table.lowersKeyboardOnReply)
        m_textView->resignFirstResponder();
    QVariantMap params = requestParameters();
    // Inserted last, so the typed text replaces any "content" the subclass may have put in.
    params.insert(QStringLiteral("content"), m_content);
    QPointer<StoreFeedbackForm> self(this);
    auto again = [self] {
        if (!self)
            return;
        // The slot must be emptied first: updateSendState() reads it through isSending() and would
        // otherwise keep the button disabled.
        self->m_requestSuggest.reset();
        self->updateSendState();
    };
    m_requestSuggest = NetOperation::operationStartImmediatelyWithPath(
        m_table.path, params,
        [self](HttpOperation& op, const ServiceReply&, qint64 code) {
            // Only the reply of the request now in the slot counts. This relies on the reply
            // coming after the assignment has filled the slot.
            if (self && self->m_requestSuggest.get() == &op)
                self->requestFinished(code);
        },
        NetOperation::failureUnlessCancelled(again));
    // Called after the assignment, so that the button sees the running request and goes disabled.
    updateSendState();
}

void StoreFeedbackForm::requestFinished(qint64 code)
{
    m_requestSuggest.reset();
    // Done before the code is looked at, so a refusal lowers the keyboard too.
    if (m_textView && m_table.lowersKeyboardOnReply)
        m_textView->resignFirstResponder();
    if (code != 0) {
        // Refused: the text stays for another try.
        updateSendState();
        return;
    }
    auto* alert = new AlertView(QString(), m_table.thanks, nullptr, QStringLiteral("确定"), {});
    QPointer<StoreFeedbackForm> self(this);
    // The screen is left only when the alert is answered, and the guard covers a form that is gone
    // by then.
    alert->onClick = [self](AlertView*, int) {
        if (self)
            self->goBack();
    };
    alert->show();
}

void StoreFeedbackForm::goBack() { store_pages::pop(this, true); }
