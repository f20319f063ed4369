#pragma once
#include <QDateTime>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <memory>

#include "accounts/settings/PetChooserSheet.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/ImagePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "publish/ComposerMedia.h"
#include "widgets/BNEmojiBoard.h"

class VBRecordPublishEntity;
namespace platform {
struct Notification;
}

// "发布" of a record: a disease, medicine, vaccine or memorial-day record of
// the pet with its title, a text with emoji, one picture or one video and
// its date. The record choosers open it by class name with the record's
// kind, category and (for a listed category) title; the record goes to the
// publish queue and the page returns to the root at once.
class VBPublishSuperVC : public MainBaseViewController,
                         public platform::TextViewDelegate,
                         public platform::TextFieldDelegate,
                         public ComposerMedia,
                         public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant ecode READ ecode WRITE setEcode)
    Q_PROPERTY(QVariant cateId READ cateId WRITE setCateId)
    // The category's title; the page's own navigation title stays "发布".
    Q_PROPERTY(QString title READ recordTitle WRITE setRecordTitle)
public:
    // The bottom bar, the panel under it and the block over the text.
    static constexpr qreal kBarHeight = 45;
    static constexpr qreal kTextTop = 164;
    // Longest typed title, in UTF-16 units.
    static constexpr int kTitleLimit = 18;
    static const QString kNoTitleTip;
    static const QString kPlaceholder;

    // What lies under the bar: the keyboard, the panel (media menu or emoji
    // board) or nothing.
    enum class Input { Keyboard, Panel, None };

    explicit VBPublishSuperVC(QObject* parent = nullptr);
    ~VBPublishSuperVC() override;

    QVariant ecode() const { return m_ecode; }
    void setEcode(const QVariant& v) { m_ecode = v; }
    QVariant cateId() const { return m_cateId; }
    void setCateId(const QVariant& v) { m_cateId = v; }
    QString recordTitle() const { return m_recordTitle; }
    void setRecordTitle(const QString& v) { m_recordTitle = v; }

    // The confirmed date (invalid until one is confirmed).
    QDateTime recordDate() const { return m_recordDate; }
    PetChooserSheet* pickerView() const { return m_pickerView; }
    platform::PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    Input input() const { return m_input; }

    // Outlets.
    platform::View* contentbgView() const { return m_contentbgView; }
    platform::View* halvingLineView() const { return m_halvingLineView; }
    platform::TextField* titleTextField() const { return m_titleTextField; }
    platform::Label* ecodeTimeLab() const { return m_ecodeTimeLab; }
    platform::Button* recordTimeBtn() const { return m_recordTimeBtn; }
    platform::TextView* contentTextView() const { return m_contentTextView; }
    platform::Label* placeholderLab() const { return m_placeholderLab; }
    platform::ImageView* thumbImagView() const { return m_thumbImagView; }
    platform::View* buttonbgView() const { return m_buttonbgView; }
    platform::Button* cameraButton() const { return m_cameraButton; }
    platform::Button* phizButton() const { return m_phizButton; }
    platform::View* publishActionView() const { return m_publishActionView; }
    platform::View* cameraView() const { return m_cameraView; }
    platform::View* phizView() const { return m_phizView; }
    BNEmojiBoard* emojiBoard() const { return m_emojiBoard; }

    // Submit: the checks, the record to the queue, then to the root.
    void rightButtonTapAction() override;
    // The record a submit hands to the queue, from what the page holds.
    std::shared_ptr<VBRecordPublishEntity> publishEntity() const;
    // Milliseconds since 1970 of the confirmed date, else of today's local midnight.
    double realtime() const;

    // The record date.
    void recordTimeBtnAction();
    void brithButPress();
    void confirm();
    void cancel();
    // "<kind's prefix><date>".
    void ecodeTimelabelValue(const QString& date);
    static QString timePrefix(int ecode);
    // Today as "yyyy-MM-dd", by the client's clock.
    static QString getCurrentTime();

    // The bottom bar.
    void phizBtnAction();
    void cameraBtnAction();
    void emojiTextViewPressed();
    // A pan on the text: the keyboard goes and the bar drops to the bottom.
    void gestureRecognizerHandle();
    // The bar back at the bottom with nothing under it, editing ended.
    void initPublishView();
    // Frames of the bar, the panel and the text for what lies under the bar.
    void layoutInput(Input input, qreal keyboardHeight, bool animated);

    // Tips and login.
    void commonTipsView(const QString& text);
    void commonPoboTipsView();
    void confirmButtonAction() override;
    void LoginSuccessed() {}

    bool textFieldShouldChangeCharacters(platform::TextField* field, platform::TextRange range,
                                         const QString& replacement) override;
    void textViewDidChange(platform::TextView* textView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void keyboardWillShow(const platform::Notification& note);
    void keyboardWillHide();
    void showMenu(bool camera, bool animated);
    void refreshPlaceholder();
    void closeKeyboard();
    static platform::Image named(const char* name);

    QVariant m_ecode;
    QVariant m_cateId;
    QString m_recordTitle;
    QDateTime m_recordDate;
    QDateTime m_sheetOpenedAt;
    Input m_input = Input::None;
    bool m_viewGone = false;
    bool m_appeared = false;
    QPointer<PetChooserSheet> m_pickerView;
    QPointer<platform::PanGestureRecognizer> m_pan;

    QPointer<platform::View> m_contentbgView;
    QPointer<platform::View> m_halvingLineView;
    QPointer<platform::TextField> m_titleTextField;
    QPointer<platform::Label> m_ecodeTimeLab;
    QPointer<platform::Button> m_recordTimeBtn;
    QPointer<platform::TextView> m_contentTextView;
    QPointer<platform::Label> m_placeholderLab;
    QPointer<platform::ImageView> m_thumbImagView;
    QPointer<platform::View> m_buttonbgView;
    QPointer<platform::Button> m_cameraButton;
    QPointer<platform::Button> m_phizButton;
    QPointer<platform::View> m_publishActionView;
    QPointer<platform::View> m_cameraView;
    QPointer<platform::View> m_phizView;
    QPointer<BNEmojiBoard> m_emojiBoard;
};
