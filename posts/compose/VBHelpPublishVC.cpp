/*
 * Turns the post composer into a question page for one kind of expert, chosen by kind().
 * viewDidLoad takes the views from the layout; from then on layoutForKeyboard places the text, the
 * bar and the panel for the keyboard, the panel or the dropped state. Doctor questions add two
 * rows answered through a sheet, whose choice is provisional until it is confirmed.
 * rightButtonTapAction checks the question step by step, queues the entity from publishEntity and
 * leaves the page.
 */
#include "posts/compose/VBHelpPublishVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "posts/share/ExpertKinds.h"
#include "publish/ComposerPanel.h"
#include "publish/VBPostPublishEntity.h"
#include "publish/VBPublishModel.h"

using namespace platform;

// The tips of rightButtonTapAction, in the order it tests for them; the rows and media tips are
// for doctor questions.
const QString VBHelpPublishVC::kEmptyTip = QStringLiteral("还木有填写内容哦~");
const QString VBHelpPublishVC::kRowsTip = QStringLiteral("驱虫和疫苗状态有利于医生更准确的判断病情，快去选择吧~");
const QString VBHelpPublishVC::kShortTip = QStringLiteral("提问不能少于10个字，描述越详细，回复的越准确哦~");
const QString VBHelpPublishVC::kMediaTip = QStringLiteral("附加相关的图片或视频会利于医生更准确的诊断哦，快去添加吧");

namespace {
constexpr int kDoctor = 6;
constexpr int kFallbackKind = 9;
// The word an unanswered row shows until its sheet is confirmed.
const QString kUnansweredWord = QStringLiteral("选择");
} // namespace

VBHelpPublishVC::VBHelpPublishVC(QObject* parent) : VBPostPublishVC(parent)
{
    // The order counts: index 0 is the "yes" answer and 1 the "no", as showAnswer and statusLine
    // read them.
    m_qcArray = {QStringLiteral("已经驱虫"), QStringLiteral("没有驱虫")};
    m_ymArray = {QStringLiteral("已打疫苗"), QStringLiteral("未打疫苗")};
}

// The sheet's callbacks hold this page, so the sheet must not outlive it.
VBHelpPublishVC::~VBHelpPublishVC() { PetChooserSheet::dismiss(m_pickerView); }

// Takes the page's own help type if the table knows it, then the expert of its group, then the
// fallback.
int VBHelpPublishVC::kind() const
{
    if (ExpertKinds::byHelpType(m_helpType))
        return m_helpType;
    // A page opened without its kind (a banner) asks as its group's expert.
    if (const auto expert = ExpertKinds::byGroupID(toInteger(groupID())))
        return expert->helpType;
    return kFallbackKind;
}

// --- Loading ---------------------------------------------------------------------------

void VBHelpPublishVC::viewDidLoad()
{
    VBPostPublishVC::viewDidLoad();
    View* v = view();
    // Looks a view up by type and object name and stops the program if it is absent, so the code
    // below uses these members without tests.
    auto find = [v]<class T>(QPointer<T>& member, const char* name) {
        member = v->findChild<T*>(QString::fromLatin1(name));
        if (!member)
            qFatal("VBHelpPublishVC: the layout lacks %s", name);
    };
    find(m_placeholderLab, "placeholderLab");
    find(m_operationBtnView, "operationBtnView");
    find(m_publishActionView, "publishActionView");
    find(m_qcAndymbgView, "qcAndymbgView");
    find(m_quchongLab, "quchongLab");
    find(m_yimiaoLab, "yimiaoLab");
    find(m_quchongBtn, "quchongBtn");
    find(m_yimiaoBtn, "yimiaoBtn");

    const int expertKind = kind();
    const auto expert = ExpertKinds::byHelpType(expertKind);
    // Empty if the table does not know the kind; the page title and the name in the share text are
    // then empty too.
    const QString word = expert ? expert->word : QString();
    navigationItem()->setTitle(word);
    m_placeholder = expertKind == kDoctor
                        ? QStringLiteral("请在这里添加描述：问诊的内容、主要症状，啵啵小医生会根据您的描述给予详细的回复~")
                        : QStringLiteral("请在这里添加描述~");
    m_qcAndymbgView->setHidden(expertKind != kDoctor);
    m_shareContent =
        QStringLiteral("[话筒]我向 #%1# 发起了一个提问，在线求助功能真不错，赞一个[good]宠物有问题就找啵啵窝").arg(word);

    TextView* text = publishTextView();
    m_placeholderLab->setNumberOfLines(0);
    m_placeholderLab->setFont(Font::helveticaLight(15));
    m_placeholderLab->setTextColor(Color::colorWithHex(0xB7B7B7));
    m_placeholderLab->setText(m_placeholder);
    // The generous height leaves the wrapped text free to grow, so the label becomes as tall as
    // its lines need at its width.
    const QSizeF fit = m_placeholderLab->sizeThatFits(QSizeF(m_placeholderLab->width(), 10000));
    m_placeholderLab->setFrame(QRectF(m_placeholderLab->x(), 72, m_placeholderLab->width(), fit.height()));
    text->setFrame(QRectF(text->x(), ComposerPanel::kTopBars, text->width(), text->height()));
    // Questions are never cut; the backspace still takes whole tokens.
    emojiBoard()->setTextLimit(BNEmojiTokens::kNoLimit);
    connect(text, &TextView::textChanged, this, [this] { refreshPlaceholder(); });
    refreshPlaceholder();

    for (Label* row : {m_quchongLab.data(), m_yimiaoLab.data()}) {
        row->setFont(Font::helveticaLight(14));
        row->setTextColor(Color::white(2.0 / 3, 1));
        row->setTextAlignment(TextAlignment::Right);
    }
    for (const char* name : {"quchongTitleLab", "yimiaoTitleLab"}) {
        if (auto* title = v->findChild<Label*>(QString::fromLatin1(name))) {
            title->setFont(Font::helveticaLight(14));
            title->setTextColor(Color::colorWithHex(0x5C5C5C));
        }
    }
    m_quchongBtn->addTarget(this, [this](Control*) { quchongBtnAction(); }, ControlEventTouchUpInside);
    m_yimiaoBtn->addTarget(this, [this](Control*) { yimiaoBtnAction(); }, ControlEventTouchUpInside);

    // The first movement of a drag over the text drops the keyboard; later states of the same drag
    // do nothing.
    m_pan = new PanGestureRecognizer(text, [this](GestureRecognizer* pan) {
        if (pan->state() == GestureState::Began)
            gestureRecognizerHandle();
    });
    // The media menu is what the panel shows until a mode button is used.
    showPanel(Panel::Camera, false);
    // The keyboard may already be up from the page before, so its present height is asked for
    // instead of waiting for a notification.
    layoutForKeyboard(Keyboard::instance().isShown() ? Keyboard::instance().frame().height() : 0, false);

    copiedToWallTraining();
    // The keyboard stays away while the guide covers the page; copiedToWallGuideClosed gives the
    // text the focus back.
    if (guideImageView())
        text->resignFirstResponder();
}

void VBHelpPublishVC::viewWillAppear(bool animated)
{
    VBPostPublishVC::viewWillAppear(animated);
    // The question took the keyboard while the page was built, before the
    // page listened to it: the bar takes its place now.
    Keyboard& keyboard = Keyboard::instance();
    if (keyboard.isShown() && publishTextView() && publishTextView()->isFirstResponder()) {
        // Recorded here as keyboardWillShow would do it, so that closing a sheet brings the
        // keyboard back.
        m_iskeyboard = true;
        layoutForKeyboard(keyboard.frame().height(), false);
    }
}

void VBHelpPublishVC::copiedToWallGuideClosed()
{
    if (publishTextView())
        publishTextView()->becomeFirstResponder();
}

// The label is emptied instead of hidden, and gets its words back when the text is cleared.
void VBHelpPublishVC::refreshPlaceholder()
{
    if (m_placeholderLab && publishTextView())
        m_placeholderLab->setText(publishTextView()->text().isEmpty() ? m_placeholder : QString());
}

// --- Layout ----------------------------------------------------------------------------

void VBHelpPublishVC::placeBar(qreal barTop, qreal textHeight, bool panelShown, bool animated)
{
    ComposerPanel::placeBar(publishTextView(), ComposerPanel::kTopBars, textHeight, m_operationBtnView, barTop,
                            m_publishActionView, view()->width(), panelShown, animated);
}

// Chooses among three states: keyboard up, dropped by a pan, or panel shown. A disabled pan
// recognizer is the mark of the dropped state, so callers must set it before they call with height
// 0.
void VBHelpPublishVC::layoutForKeyboard(qreal keyboardHeight, bool animated)
{
    if (viewGone() || !m_operationBtnView || !m_publishActionView || !publishTextView())
        return;
    const qreal height = view()->height();
    if (keyboardHeight > 0) {
        // The text takes what the top bars, the keyboard and the bar leave, which puts the bar's
        // lower edge on the keyboard. If the view were 600, the top bars 64, the keyboard 216 and
        // the bar 40, the text would be 280 high and the bar would run from 344 to 384.
        const qreal textHeight = height - ComposerPanel::kTopBars - keyboardHeight - kBarHeight;
        placeBar(ComposerPanel::kTopBars + textHeight, textHeight, false, animated);
    } else if (m_pan && !m_pan->isEnabled()) {
        // Dropped by a pan: the bar stays at the bottom until the keyboard
        // or a mode button brings the panel back.
        const qreal barTop = height - kBarHeight;
        placeBar(barTop, barTop - ComposerPanel::kTopBars - kBarHeight, false, animated);
    } else {
        // The bar stands above the panel, whose height is ComposerPanel's own kBarHeight; the
        // unqualified kBarHeight is the bar of this page.
        const qreal barTop = height - ComposerPanel::kBarHeight - kBarHeight;
        placeBar(barTop, barTop - ComposerPanel::kTopBars, true, animated);
    }
}

// Leaves the dropped state and closes an open sheet without taking its choice, before the base
// handles the keyboard.
void VBHelpPublishVC::keyboardWillShow(const Notification& note)
{
    if (viewGone())
        return;
    m_iskeyboard = true;
    if (m_pan)
        m_pan->setEnabled(true);
    closeSheet(true);
    VBPostPublishVC::keyboardWillShow(note);
}

void VBHelpPublishVC::gestureRecognizerHandle()
{
    // Disabled before the layout below, which would otherwise bring the panel back. The keyboard
    // or a mode button enables it again.
    if (m_pan)
        m_pan->setEnabled(false);
    closeKeyboard();
    layoutForKeyboard(0, true);
}

void VBHelpPublishVC::phizBut()
{
    // Using a mode button means the keyboard is no longer wanted, so a sheet closed later does not
    // call it back.
    m_iskeyboard = false;
    closeSheet(true);
    if (m_pan)
        m_pan->setEnabled(true);
    // With the keyboard still up the page is not laid out for height 0 here, which would put the
    // bar behind it.
    if (!Keyboard::instance().isShown())
        layoutForKeyboard(0, true);
    VBPostPublishVC::phizBut();
}

void VBHelpPublishVC::cameraBtnPressed()
{
    m_iskeyboard = false;
    closeSheet(true);
    if (m_pan)
        m_pan->setEnabled(true);
    VBPostPublishVC::cameraBtnPressed();
    if (!Keyboard::instance().isShown())
        layoutForKeyboard(0, true);
}

// --- The doctor's rows -----------------------------------------------------------------

void VBHelpPublishVC::quchongBtnAction() { openSheet(0); }

void VBHelpPublishVC::yimiaoBtnAction() { openSheet(1); }

// Opens the sheet for row 0 (deworming) or 1 (vaccine). A sheet still open is closed first,
// because its saved answer must go back before m_answerBeforeSheet is overwritten.
void VBHelpPublishVC::openSheet(int tag)
{
    closeKeyboard();
    closeSheet(true);
    m_answerBeforeSheet = answer(tag);
    // Starts at the first choice, so confirming without turning the wheel answers 0.
    answer(tag) = 0;
    // Takes back the red that a refused submit gave the row.
    rowLabel(tag)->setTextColor(Color::white(2.0 / 3, 1));
    PetChooserSheet::Geometry geometry;
    geometry.height = kSheetHeight;
    geometry.toolbarTop = 0;
    geometry.wheelTop = 44;
    // The wheel fills what remains below the 44 points of the toolbar.
    geometry.wheelHeight = kSheetHeight - 44;
    auto* sheet = PetChooserSheet::wheel(PetChooserSheet::Kind(tag), tag == 0 ? m_qcArray : m_ymArray, 0,
                                         view()->width(), view()->height(), geometry);
    sheet->onSelect = [this, tag](int row) { answer(tag) = row; };
    sheet->onConfirm = [this] { confirm(); };
    sheet->onCancel = [this] { cancel(); };
    PetChooserSheet::present(m_pickerView, view(), sheet);
}

void VBHelpPublishVC::closeSheet(bool restore)
{
    if (!m_pickerView)
        return;
    // A sheet that goes without "确定" leaves the answer it found.
    if (restore)
        answer(m_pickerView->tag() == 0 ? 0 : 1) = m_answerBeforeSheet;
    PetChooserSheet::dismiss(m_pickerView);
}

void VBHelpPublishVC::confirm()
{
    if (!m_pickerView)
        return;
    // Read while the sheet is still there; closing it with false keeps the row that onSelect
    // stored.
    const int tag = m_pickerView->tag() == 0 ? 0 : 1;
    closeSheet(false);
    // Overwrites the row's "选择", which is what makes it count as answered. Cancelling leaves the
    // label alone, so a row never confirmed stays unanswered.
    showAnswer(tag);
    if (m_iskeyboard)
        publishTextView()->becomeFirstResponder();
}

void VBHelpPublishVC::cancel()
{
    closeSheet(true);
    if (m_iskeyboard)
        publishTextView()->becomeFirstResponder();
}

void VBHelpPublishVC::showAnswer(int tag)
{
    rowLabel(tag)->setText(answer(tag) == 0 ? QStringLiteral("是 >") : QStringLiteral("否 >"));
}

// Goes by the label's words, since the stored answer 0 is also a real choice. A missing label
// counts as unanswered.
bool VBHelpPublishVC::unanswered(const Label* label) { return !label || label->text().contains(kUnansweredWord); }

// --- Submit ----------------------------------------------------------------------------

void VBHelpPublishVC::commonTipsView(const QString& text)
{
    VBPostPublishVC::commonTipsView(text);
    publishTextView()->resignFirstResponder();
}

// Joins family, age and, for a doctor, both answers. With no known family, age "2岁" and answers 0
// and 1 it reads "啵啵状况: 2岁、已经驱虫、未打疫苗". Without a user it is empty.
QString VBHelpPublishVC::statusLine() const
{
    const auto& user = VovePortal::share().user();
    if (!user)
        return QString();
    QStringList parts;
    // A family the table does not name is left out.
    parts << DataCenter::singleton().petFamilies().value(toText(user->familyId())) << user->age();
    if (isDoctor())
        parts << m_qcArray.value(m_quchong) << m_ymArray.value(m_yimiao);
    // A null QString equals an empty one, so this drops every empty part and no separator is left
    // hanging.
    parts.removeAll(QString());
    return QStringLiteral("啵啵状况: ") + parts.join(QStringLiteral("、"));
}

// The base's entity with its fields set for a question: the typed words become the title, the
// status line becomes the text, and the tag is cleared.
std::shared_ptr<VBPostPublishEntity> VBHelpPublishVC::publishEntity() const
{
    auto entity = VBPostPublishVC::publishEntity();
    entity->setTitle(publishTextView() ? publishTextView()->text() : QString());
    entity->setText(statusLine());
    entity->setShareContent(m_shareContent);
    entity->setTagID(QVariant());
    return entity;
}

// Each failed check shows its tip and returns with the page still open, so the user can correct
// the question and submit again.
void VBHelpPublishVC::rightButtonTapAction()
{
    TextView* text = publishTextView();
    if (!VovePortal::share().isLogin()) {
        VBPoboOperateTipsView::loginTipsWithDelegate(this);
        text->resignFirstResponder();
        return;
    }
    const QString question = text->text();
    if (question.isEmpty()) {
        commonTipsView(kEmptyTip);
        return;
    }
    if (isDoctor()) {
        // Both rows are tested before the tip, so that both turn red at once if both lack an
        // answer.
        const bool noDeworming = unanswered(m_quchongLab);
        const bool noVaccine = unanswered(m_yimiaoLab);
        if (noDeworming || noVaccine) {
            commonTipsView(kRowsTip);
            if (noDeworming && m_quchongLab)
                m_quchongLab->setTextColor(Color::colorWithHex(0xF96B61));
            if (noVaccine && m_yimiaoLab)
                m_yimiaoLab->setTextColor(Color::colorWithHex(0xF96B61));
            return;
        }
    }
    text->resignFirstResponder();
    // size() counts UTF-16 units, so a character outside the basic plane counts as two, and blanks
    // count as well.
    if (question.size() < kShortestQuestion) {
        commonTipsView(kShortTip);
        return;
    }
    if (isDoctor() && (!thumbImagView() || thumbImagView()->image().isNull())) {
        commonTipsView(kMediaTip);
        return;
    }
    // The entity is built from the views and queued before leave() closes the page.
    VBPublishModel::addTaskToPublishQueue(publishEntity());
    leave();
}
