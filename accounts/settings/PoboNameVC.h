#pragma once
#include <QPointer>

#include "core/session/VBUser.h"
#include "core/shell/BaseScreens.h"
#include "platform/ui/TextInput.h"

// Told after the editor has changed the logged-in member.
class PoboNameViewDelegate {
public:
    virtual ~PoboNameViewDelegate() = default;
    virtual void poboNameViewData(VBUser& user) = 0;
};
class SignViewDelegate {
public:
    virtual ~SignViewDelegate() = default;
    virtual void SignViewData(VBUser& user) = 0;
};

// What the name and the signature editors share: a counter of the
// characters left (negative past the limit), a clear button, and the save
// button that cuts the text to the limit, writes it into the logged-in
// member, tells the delegate and goes back.
class ProfileTextEditorVC : public MainBaseViewController {
    Q_OBJECT
public:
    int limit() const { return m_limit; }
    platform::Label* textNum() const { return m_textNum; }
    platform::Button* clearBut() const { return m_clearBut; }
    // The text as typed.
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;

    void clearBtnPressed();
    void rightButtonTapAction() override;

    // The first `limit` characters, never half a surrogate pair.
    static QString cutToLimit(const QString& text, int limit);
    static constexpr quint32 kCountColour = 0x7B7B7B;
    static constexpr quint32 kWarningColour = 0xFF7B80;

protected:
    ProfileTextEditorVC(int limit, QObject* parent);
    // Shows N - n for a text of n characters.
    void showCount(int length);
    void buildCounterAndClear(const QRectF& counter, const platform::Font& counterFont, const QRectF& clear,
                              const QPointF& crossAt);
    // Writes the saved text into the member and tells the delegate.
    virtual void save(VBUser& user, const QString& text) = 0;
    // False (with a prompt) for a text that cannot be saved.
    virtual bool acceptable(const QString&) const { return true; }
    virtual void resignInput() = 0;
    // The keyboard leaves with the editor.
    void viewWillDisappear(bool animated) override;

private:
    int m_limit;
    QPointer<platform::Label> m_textNum;
    QPointer<platform::Button> m_clearBut;
};

// "名称": the pet's name, at most 8 characters.
class PoboNameVC : public ProfileTextEditorVC, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit PoboNameVC(QObject* parent = nullptr);

    void setOldName(const QString& name) { m_oldName = name; }
    QString oldName() const { return m_oldName; }
    void setPbNameViewDelegate(PoboNameViewDelegate* delegate, QObject* guard);
    platform::TextField* poNameText() const { return m_poNameText; }

    QString text() const override;
    void setText(const QString& text) override;

    bool textFieldShouldChangeCharacters(platform::TextField* field, platform::TextRange range,
                                         const QString& replacement) override;

protected:
    void viewDidLoad() override;
    void save(VBUser& user, const QString& text) override;
    bool acceptable(const QString& text) const override;
    void resignInput() override
    {
        if (m_poNameText)
            m_poNameText->resignFirstResponder();
    }

private:
    QString m_oldName;
    QPointer<platform::TextField> m_poNameText;
    PoboNameViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
};

// "签名": the signature, at most 24 characters.
class SignViewController : public ProfileTextEditorVC, public platform::TextViewDelegate {
    Q_OBJECT
public:
    explicit SignViewController(QObject* parent = nullptr);

    void setSignViewDelegate(SignViewDelegate* delegate, QObject* guard);
    platform::TextView* SingView() const { return m_singView; }

    QString text() const override;
    void setText(const QString& text) override;

    void textViewDidChange(platform::TextView* textView) override;

protected:
    void viewDidLoad() override;
    void save(VBUser& user, const QString& text) override;
    void resignInput() override
    {
        if (m_singView)
            m_singView->resignFirstResponder();
    }

private:
    QPointer<platform::TextView> m_singView;
    SignViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
};
