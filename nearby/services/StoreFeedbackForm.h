#pragma once
#include <QPointer>
#include <QVariantMap>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/ui/TextInput.h"
#include "widgets/PHTextView.h"

namespace platform {
class Control;
class ScrollView;
} // namespace platform

// The pet-services directory's short forms (a suggestion, a store's
// corrections): a text of at most 140 units sent with one request; what
// differs between them is the table given at creation. A text of blanks
// only is none: it is not sent and counts 0 for the limit and the count.
class StoreFeedbackForm : public OtherBaseViewController, public platform::TextViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLimit = 140;

    struct Table {
        QString title;       // navigation title
        QString heading;     // the line above the field
        QString placeholder; // shown while the field is empty
        QString path;        // service path
        QString thanks;      // the alert's message once accepted
        // When the keyboard goes down: at Send, or when the reply comes
        // (a transport failure then leaves it up).
        bool lowersKeyboardOnReply = false;
    };

    explicit StoreFeedbackForm(Table table, QObject* parent = nullptr);
    ~StoreFeedbackForm() override;

    // Only spaces of any width and tabs; a line break is content.
    static bool isBlank(const QString& text);

    QString content() const { return m_content; }
    PHTextView* textView() const { return m_textView; }
    platform::Label* numLabel() const { return m_numLabel; }
    platform::Label* headingLabel() const { return m_headingLabel; }
    platform::Control* contentView() const { return m_contentView; }
    platform::Button* sendButton() const { return m_sendButton; }
    platform::Button* backButton() const { return m_backButton; }
    bool isSending() const { return m_requestSuggest != nullptr; }

    void sendStart();
    void goBack();

    void textViewDidBeginEditing(platform::TextView*) override;
    void textViewDidEndEditing(platform::TextView*) override;
    void textViewDidChange(platform::TextView*) override;
    bool textViewShouldChangeText(platform::TextView*, platform::TextRange range, const QString& text) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The form's own fields beside "content".
    virtual QVariantMap requestParameters() const = 0;

private:
    void updateSendState();
    void requestFinished(qint64 code);

    Table m_table;
    QString m_content;
    QPointer<PHTextView> m_textView;
    QPointer<platform::Label> m_numLabel;
    QPointer<platform::Label> m_headingLabel;
    QPointer<platform::Control> m_contentView;
    QPointer<platform::Button> m_sendButton;
    QPointer<platform::Button> m_backButton;
    platform::HttpOperationPtr m_requestSuggest;
};
