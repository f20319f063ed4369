#pragma once
#include <QPointer>
#include <QStringList>

#include "accounts/settings/PetChooserSheet.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Label.h"
#include "posts/compose/VBPostPublishVC.h"

// A question to one kind of expert (6 doctor, 7 trainer, 8 stylist, 9
// dietitian): the question with emoji, a photo or video, for the doctor the
// pet's deworming and vaccine state, copy to the wall and the outside
// networks. It is a post in the expert's group, built and queued by the
// post composer's kit; the question is the post's title and the pet's
// status line its text. The help home and the expert pages open it by
// class name with the kind and the group.
class VBHelpPublishVC : public VBPostPublishVC {
    Q_OBJECT
    Q_PROPERTY(int helpType READ helpType WRITE setHelpType)
public:
    // The bar of the mode buttons (and the doctor's rows) over the panel.
    static constexpr qreal kBarHeight = 100;
    static constexpr qreal kSheetHeight = 211;
    static const QString kEmptyTip;
    static const QString kRowsTip;
    static const QString kShortTip;
    static const QString kMediaTip;
    // Shortest question, in UTF-16 units.
    static constexpr int kShortestQuestion = 10;

    explicit VBHelpPublishVC(QObject* parent = nullptr);
    ~VBHelpPublishVC() override;

    // The kind as the opener gave it.
    int helpType() const { return m_helpType; }
    void setHelpType(int type) { m_helpType = type; }
    // The kind the page works as: the given one when it names an expert,
    // else the kind of the expert group, else the dietitian.
    int kind() const;
    bool isDoctor() const { return kind() == 6; }

    int quchong() const { return m_quchong; }
    int yimiao() const { return m_yimiao; }
    bool iskeyboard() const { return m_iskeyboard; }
    QString shareContent() const { return m_shareContent; }
    QString placeholder() const { return m_placeholder; }
    PetChooserSheet* pickerView() const { return m_pickerView; }
    // The pet's status line of the question, from the logged-in member.
    QString statusLine() const;

    platform::Label* placeholderLab() const { return m_placeholderLab; }
    platform::View* operationBtnView() const { return m_operationBtnView; }
    platform::View* publishActionView() const { return m_publishActionView; }
    platform::View* qcAndymbgView() const { return m_qcAndymbgView; }
    platform::Label* quchongLab() const { return m_quchongLab; }
    platform::Label* yimiaoLab() const { return m_yimiaoLab; }
    platform::Button* quchongBtn() const { return m_quchongBtn; }
    platform::Button* yimiaoBtn() const { return m_yimiaoBtn; }
    platform::PanGestureRecognizer* panRecognizer() const { return m_pan; }

    void rightButtonTapAction() override;
    std::shared_ptr<VBPostPublishEntity> publishEntity() const override;
    void commonTipsView(const QString& text) override;
    void phizBut() override;
    void cameraBtnPressed() override;
    void layoutForKeyboard(qreal keyboardHeight, bool animated) override;

    // The doctor's rows and their sheet.
    void quchongBtnAction();
    void yimiaoBtnAction();
    void confirm();
    void cancel();
    // A pan on the question: the keyboard goes and the bar drops to the bottom.
    void gestureRecognizerHandle();

protected:
    QString layoutName() const override { return QStringLiteral("VBHelpPublishVC"); }
    bool writesTitleAndTags() const override { return false; }
    bool showsGroupAfterPublish() const override { return false; }
    void copiedToWallGuideClosed() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void keyboardWillShow(const platform::Notification& note) override;

private:
    void refreshPlaceholder();
    void openSheet(int tag);
    void closeSheet(bool restore);
    void showAnswer(int tag);
    platform::Label* rowLabel(int tag) const { return tag == 0 ? m_quchongLab : m_yimiaoLab; }
    int& answer(int tag) { return tag == 0 ? m_quchong : m_yimiao; }
    static bool unanswered(const platform::Label* label);
    void placeBar(qreal barTop, qreal textHeight, bool panelShown, bool animated);

    int m_helpType = 0;
    int m_quchong = 0;
    int m_yimiao = 0;
    // The answer a sheet found on opening, put back by its cancel.
    int m_answerBeforeSheet = 0;
    bool m_iskeyboard = false;
    QString m_shareContent;
    QString m_placeholder;
    QStringList m_qcArray;
    QStringList m_ymArray;
    QPointer<PetChooserSheet> m_pickerView;
    QPointer<platform::PanGestureRecognizer> m_pan;

    QPointer<platform::Label> m_placeholderLab;
    QPointer<platform::View> m_operationBtnView;
    QPointer<platform::View> m_publishActionView;
    QPointer<platform::View> m_qcAndymbgView;
    QPointer<platform::Label> m_quchongLab;
    QPointer<platform::Label> m_yimiaoLab;
    QPointer<platform::Button> m_quchongBtn;
    QPointer<platform::Button> m_yimiaoBtn;
};
