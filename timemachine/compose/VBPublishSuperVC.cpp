/*
 * Runs the composer page: a title, a text, media and a record date, gathered into an entity for
 * the publish queue. viewDidLoad wires up the layout's parts and viewWillAppear starts the
 * keyboard notifications. Changes of input then go through layoutInput, which puts the bar above
 * the keyboard, above the panel or at the bottom, with initPublishView as the reset. The emoji
 * button's tag remembers which input that button offers next, and m_viewGone stops layout once the
 * page is destroyed. The right bar button checks login and title, queues the entity and returns to
 * the root screen.
 */
#include "timemachine/compose/VBPublishSuperVC.h"

#include "accounts/settings/PoboNameVC.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Font.h"
#include "publish/ComposerPanel.h"
#include "publish/VBPublishModel.h"
#include "publish/VBRecordPublishEntity.h"
#include "timemachine/models/RecordKind.h"
#include "timemachine/models/VBTimelinePoint.h"
#include "widgets/BNEmojiTokens.h"

using namespace platform;

const QString VBPublishSuperVC::kNoTitleTip = QStringLiteral("还木有写标题哦~");
const QString VBPublishSuperVC::kPlaceholder = QStringLiteral("在这里添加记录");

namespace {
const QString kDayPattern = QStringLiteral("yyyy-MM-dd");
} // namespace

VBPublishSuperVC::VBPublishSuperVC(QObject* parent) : MainBaseViewController(parent)
{
    initMedia(this, this);
}

VBPublishSuperVC::~VBPublishSuperVC()
{
    // Only the observers: the side bar's swipes are the shown screen's by now.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The sheet's callbacks capture this controller by plain pointer, so the sheet must not stay
    // up after it.
    PetChooserSheet::dismiss(m_pickerView);
    // Withdrawn only while it is still this controller, so a delegate set since then is left in
    // place.
    if (m_contentTextView && m_contentTextView->delegate() == this)
        m_contentTextView->setDelegate(nullptr);
    if (m_titleTextField && m_titleTextField->delegate() == this)
        m_titleTextField->setDelegate(nullptr);
}

Image VBPublishSuperVC::named(const char* name) { return Image::named(QString::fromLatin1(name)); }

// --- Loading ---------------------------------------------------------------------------

void VBPublishSuperVC::loadView()
{
    // The callback may run after the controller is gone, hence the guarded pointer. Once
    // m_viewGone is set, the layout methods return before they touch the page.
    QPointer<VBPublishSuperVC> self(this);
    setView(ComposerPanel::buildPage(QStringLiteral("VBPublishSuperVC"), [self] {
        if (self)
            self->m_viewGone = true;
    }));
}

void VBPublishSuperVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    View* v = view();
    auto find = [v]<class T>(QPointer<T>& member, const char* name) {
        member = v->findChild<T*>(QString::fromLatin1(name));
        // A missing part stops the program here, so the rest of viewDidLoad can use these pointers
        // unchecked.
        if (!member)
            qFatal("VBPublishSuperVC: the layout lacks %s", name);
    };
    find(m_contentbgView, "contentbgView");
    find(m_halvingLineView, "halvingLineView");
    find(m_titleTextField, "titleTextField");
    find(m_ecodeTimeLab, "ecodeTimeLab");
    find(m_recordTimeBtn, "recordTimeBtn");
    find(m_contentTextView, "contentTextView");
    find(m_placeholderLab, "placeholderLab");
    find(m_thumbImagView, "thumbImagView");
    find(m_buttonbgView, "buttonbgView");
    find(m_cameraButton, "cameraButton");
    find(m_phizButton, "phizButton");
    find(m_publishActionView, "publishActionView");
    find(m_cameraView, "cameraView");
    find(m_phizView, "phizView");

    navigationItem()->setTitle(QStringLiteral("发布"));
    if (Button* publish = rightNaviButton()) {
        publish->setImage(named("navigationShare@2x.png"), ControlStateNormal);
        publish->setImage(named("navigationShareSelect@2x.png"), ControlStateHighlighted);
    }

    const QRectF top = m_contentbgView->frame();
    m_contentbgView->setFrame(QRectF(top.x(), ComposerPanel::kTopBars, top.width(), top.height()));
    // The lower edge of the title block after its move. The dividing line, the text and the
    // placeholder are all placed from it, so the block has to be moved first.
    const qreal below = m_contentbgView->frame().bottom();
    m_halvingLineView->setFrame(QRectF(0, below, v->width(), m_halvingLineView->height()));
    m_contentTextView->setFrame(QRectF(m_contentTextView->x(), below, m_contentTextView->width(),
                                       m_contentTextView->height()));
    m_contentTextView->setBackgroundColor(Color::clearColor());
    m_contentTextView->setFont(Font::helveticaLight(15));
    m_contentTextView->setTextColor(Color::colorWithHex(0x5C5C5C));
    m_contentTextView->setScrollEnabled(true);
    m_contentTextView->setDelegate(this);
    // Tokens typed, inserted or deleted all show or hide the placeholder.
    connect(m_contentTextView, &TextView::textChanged, this, [this] { refreshPlaceholder(); });

    m_placeholderLab->setFont(Font::helveticaLight(15));
    m_placeholderLab->setTextColor(Color::colorWithHex(0xB7B7B7));
    m_placeholderLab->setText(kPlaceholder);
    m_placeholderLab->setFrame(QRectF(m_placeholderLab->x(), below + 5, m_placeholderLab->width(),
                                      m_placeholderLab->height()));
    refreshPlaceholder();

    m_titleTextField->setFont(Font::helveticaLight(16));
    m_titleTextField->setTextColor(Color::colorWithHex(0x5C5C5C));
    m_titleTextField->setPlaceholder(QStringLiteral("标题"));
    m_titleTextField->setDelegate(this);
    // A listed category's title is the record's, whatever its length.
    if (!m_recordTitle.isEmpty()) {
        m_titleTextField->setText(m_recordTitle);
        m_titleTextField->setEnabled(false);
    } else {
        m_titleTextField->setText(QString());
        m_titleTextField->setEnabled(true);
    }

    m_ecodeTimeLab->setFont(Font::helveticaLight(14));
    m_ecodeTimeLab->setTextColor(Color::colorWithHex(0x5C5C5C));
    // Shows today until a date is confirmed, the same day realtime() falls back on.
    ecodeTimelabelValue(getCurrentTime());
    m_recordTimeBtn->addTarget(this, [this](Control*) { recordTimeBtnAction(); }, ControlEventTouchUpInside);

    m_thumbImagView->setContentMode(ContentMode::ScaleAspectFill);
    setThumbnailView(m_thumbImagView);

    // The emoji board: the kit's, a token at the end, no length limit.
    m_emojiBoard = new BNEmojiBoard;
    m_emojiBoard->setTextView(m_contentTextView);
    m_emojiBoard->setTextLimit(BNEmojiTokens::kNoLimit);
    m_emojiBoard->setFrame(QRectF(QPointF(0, 0), m_emojiBoard->size()));
    m_phizView->addSubview(m_emojiBoard);
    placeCameraMenu(m_cameraView, QRectF(10, 10, 300, 192));
    m_phizButton->addTarget(this, [this](Control*) { phizBtnAction(); }, ControlEventTouchUpInside);
    m_cameraButton->addTarget(this, [this](Control*) { cameraBtnAction(); }, ControlEventTouchUpInside);

    // Acts only as a drag begins, so one drag closes the keyboard once however far it goes.
    m_pan = new PanGestureRecognizer(m_contentTextView, [this](GestureRecognizer* pan) {
        if (pan->state() == GestureState::Began)
            gestureRecognizerHandle();
    });
    // Off until a keyboard is up: keyboardWillShow and viewWillAppear turn it on, and
    // gestureRecognizerHandle turns it off again.
    m_pan->setEnabled(false);

    // This closes the keyboard as part of its reset, so the text has to take the focus after it.
    initPublishView();
    m_contentTextView->becomeFirstResponder();
}

void VBPublishSuperVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // Paired with stopObserving in viewWillDisappear, so that the page does not move its bar for a
    // keyboard raised on another screen.
    ComposerPanel::startObserving(
        this, [this](const Notification& n) { keyboardWillShow(n); }, [this](const Notification&) { keyboardWillHide(); },
        [](const Notification&) { PromptManager::moveLoadingPromptViewToTop(); });
    // The text took the focus while the page was built, off screen: the
    // keyboard rises now, over the window the page is in. Later appearances
    // (back from the filter editor) keep whatever input was up.
    const bool first = !m_appeared;
    m_appeared = true;
    // On a later appearance the text is focused only if it still had the focus, so an open panel
    // is not replaced by the keyboard.
    if (m_contentTextView && (first || m_contentTextView->isFirstResponder())) {
        platform::becomeFirstResponder(m_contentTextView);
        // With the keyboard already up, the bar is placed from its present frame, without
        // animation, rather than left to a notification.
        if (Keyboard::instance().isShown()) {
            if (m_pan)
                m_pan->setEnabled(true);
            layoutInput(Input::Keyboard, Keyboard::instance().frame().height(), false);
        }
    }
}

void VBPublishSuperVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    ComposerPanel::stopObserving(this);
}

// --- The bar, the keyboard and the panel -------------------------------------------------

void VBPublishSuperVC::layoutInput(Input input, qreal keyboardHeight, bool animated)
{
    if (m_viewGone || !m_buttonbgView || !m_publishActionView || !m_contentTextView)
        return;
    m_input = input;
    const qreal height = view()->height();
    const qreal width = view()->width();
    // With no input the bar rests at the bottom. For a 568-point page and a 216-point keyboard its
    // top is 352 less kBarHeight. For the panel, ComposerPanel::kBarHeight takes the keyboard's
    // place: it is the panel's height, while the plain kBarHeight is the bar's own.
    qreal barTop = height - kBarHeight;
    if (input == Input::Keyboard)
        barTop = height - keyboardHeight - kBarHeight;
    else if (input == Input::Panel)
        barTop = height - ComposerPanel::kBarHeight - kBarHeight;
    // The text gets whatever height remains between kTextTop and the bar, so it shrinks as the bar
    // rises.
    ComposerPanel::placeBar(m_contentTextView, kTextTop, barTop - kTextTop, m_buttonbgView, barTop,
                            m_publishActionView, width, input == Input::Panel, animated);
}

void VBPublishSuperVC::initPublishView()
{
    if (m_viewGone || !m_contentTextView)
        return;
    // Comes before the frames are set: a hide notification lays the page out for the panel, and
    // the reset below must have the last word.
    closeKeyboard();
    m_input = Input::None;
    const qreal height = view()->height();
    m_buttonbgView->setFrame(QRectF(0, height - kBarHeight, view()->width(), kBarHeight));
    m_publishActionView->setHidden(true);
    // A 568-point page leaves the text 150 points; on a page shorter than 418 the height is held
    // at 0 instead of going negative.
    m_contentTextView->setFrame(QRectF(m_contentTextView->x(), m_contentTextView->y(), m_contentTextView->width(),
                                       qMax<qreal>(0, height - 418)));
    m_publishActionView->setFrame(QRectF(0, m_contentTextView->frame().bottom() + kBarHeight, view()->width(),
                                         ComposerPanel::kBarHeight));
    m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
    m_phizButton->setImage(named(m_phizButton->tag() == 1 ? "commonPhizBut" : "keyboard.png"), ControlStateNormal);
}

void VBPublishSuperVC::keyboardWillShow(const Notification& note)
{
    if (m_viewGone)
        return;
    // Tag 1 means the next press opens the emoji board, 0 that it brings the keyboard back. A
    // keyboard raised by a touch in the text sets it too, so the button stays in step.
    m_phizButton->setTag(1);
    m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
    m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
    if (m_pan)
        m_pan->setEnabled(true);
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    // A notification without a usable height falls back on Keyboard::kHeight; with 0 the bar would
    // stay at the bottom of the page.
    layoutInput(Input::Keyboard, end.height() > 0 ? end.height() : Keyboard::kHeight, true);
}

void VBPublishSuperVC::keyboardWillHide()
{
    if (m_viewGone)
        return;
    // A closing keyboard gives its place to the panel by default. Code that wants no input at all
    // lays the page out again afterwards, as gestureRecognizerHandle does.
    layoutInput(Input::Panel, 0, true);
}

void VBPublishSuperVC::gestureRecognizerHandle()
{
    closeKeyboard();
    if (m_pan)
        m_pan->setEnabled(false);
    // Has to follow closeKeyboard, whose hide notification asks for the panel; in the other order
    // the panel could come up after a drag.
    layoutInput(Input::None, 0, true);
}

void VBPublishSuperVC::closeKeyboard()
{
    if (m_contentTextView)
        m_contentTextView->resignFirstResponder();
    if (m_titleTextField)
        m_titleTextField->resignFirstResponder();
    // Covers any other view on the page that holds the focus, beyond the two fields named above.
    endEditing(view());
}

// Switches between the camera menu and the emoji board by alpha alone: one goes to 1 as the other
// goes to 0. Opening the panel itself is left to layoutInput, so the callers use both.
void VBPublishSuperVC::showMenu(bool camera, bool animated)
{
    // The closure keeps guarded copies of the two views instead of this controller, so a view that
    // is gone when it runs is skipped.
    QPointer<View> menu(m_cameraView), board(m_phizView);
    auto apply = [menu, board, camera] {
        if (menu)
            menu->setAlpha(camera ? 1 : 0);
        if (board)
            board->setAlpha(camera ? 0 : 1);
    };
    if (animated)
        animate(ComposerPanel::kDuration, apply);
    else
        apply();
}

void VBPublishSuperVC::phizBtnAction()
{
    // Tag 1 turns to 0 and opens the board; any other value turns to 1 and brings the keyboard
    // back.
    const int tag = m_phizButton->tag() == 1 ? 0 : 1;
    m_phizButton->setTag(tag);
    m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
    if (tag == 0) {
        m_phizButton->setImage(named("keyboardHighlighted"), ControlStateNormal);
        closeKeyboard();
        // Also when no keyboard was up to go down (after a pan): the board shows.
        layoutInput(Input::Panel, 0, true);
        showMenu(false, true);
    } else {
        m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
        // No layout call is needed here: the keyboard's own notification leads to
        // keyboardWillShow, which places the bar.
        m_contentTextView->becomeFirstResponder();
    }
}

void VBPublishSuperVC::cameraBtnAction()
{
    closeKeyboard();
    m_cameraButton->setImage(named("cameraPublishBtnHighlighted"), ControlStateNormal);
    // Only the picture changes, not the tag, so the next press of the emoji button does what it
    // would have done before the camera menu opened.
    m_phizButton->setImage(named(m_phizButton->tag() == 1 ? "commonPhizBut" : "keyboard"), ControlStateNormal);
    layoutInput(Input::Panel, 0, true);
    showMenu(true, true);
}

void VBPublishSuperVC::emojiTextViewPressed() { m_contentTextView->becomeFirstResponder(); }

// --- The record date -------------------------------------------------------------------

QString VBPublishSuperVC::timePrefix(int ecode)
{
    // The composer writes diseases, medicines, vaccines and memorial days (its
    // own 4); only the first three have words of their own.
    const bool ownWords = ecode >= VBTimelinePointEntity::Disease && ecode <= VBTimelinePointEntity::Vaccine;
    // The lookup may also find nothing inside the range; the general word is then used, just as
    // for an ecode outside it.
    const auto kind = ownWords ? RecordKind::byEcode(ecode) : std::nullopt;
    return (kind ? kind->dateWords : QStringLiteral("时间")) + QStringLiteral(": ");
}

QString VBPublishSuperVC::getCurrentTime() { return Dates::format(Clock::now(), kDayPattern); }

void VBPublishSuperVC::ecodeTimelabelValue(const QString& date)
{
    if (m_ecodeTimeLab)
        m_ecodeTimeLab->setText(QStringLiteral("%1%2").arg(timePrefix(toInt(m_ecode)), date));
}

void VBPublishSuperVC::recordTimeBtnAction()
{
    // Puts the keyboard and the panel away first, so the wheel does not share the page with
    // either.
    initPublishView();
    brithButPress();
}

void VBPublishSuperVC::brithButPress()
{
    // Opens at today each time, whatever was confirmed before.
    auto* sheet = PetChooserSheet::dateWheel(QDate(), view()->width(), view()->height());
    m_sheetOpenedAt = Clock::now();
    sheet->onConfirm = [this] { confirm(); };
    sheet->onCancel = [this] { cancel(); };
    PetChooserSheet::present(m_pickerView, view(), sheet);
}

void VBPublishSuperVC::confirm()
{
    // A confirm that arrives when the sheet or its wheel is gone leaves the record date as it was.
    if (!m_pickerView || !m_pickerView->datePicker())
        return;
    const QDate day = m_pickerView->datePicker()->date();
    // The wheel turns the day; the time of day is the moment it opened at.
    const QTimeZone zone = Dates::deviceTimeZone();
    // Opened at 14:05 and turned back two days, the wheel gives 14:05 of that earlier day in the
    // device's time zone.
    m_recordDate = QDateTime(day, m_sheetOpenedAt.toTimeZone(zone).time(), zone);
    PetChooserSheet::dismiss(m_pickerView);
    ecodeTimelabelValue(Dates::format(m_recordDate, kDayPattern));
}

void VBPublishSuperVC::cancel() { PetChooserSheet::dismiss(m_pickerView); }

double VBPublishSuperVC::realtime() const
{
    QDateTime day = m_recordDate;
    // With no confirmed date, today's text is parsed back. The pattern holds no time, so such a
    // record gets the start of the day on which this is called.
    if (!day.isValid())
        day = Dates::parse(getCurrentTime(), kDayPattern);
    // Milliseconds since the epoch stay far below 2^53 for present-day dates, so the double holds
    // them exactly.
    return double(day.toMSecsSinceEpoch());
}

// --- Text ------------------------------------------------------------------------------

bool VBPublishSuperVC::textFieldShouldChangeCharacters(TextField* field, TextRange range, const QString& replacement)
{
    // A lone newline is let through without the length check.
    if (!field || replacement == QLatin1String("\n"))
        return true;
    const QString text = field->text();
    // Clamps the range to the text: with 5 characters, location 4 and length 3 become 4 and 1.
    const int from = qBound(0, range.location, int(text.size()));
    const int length = qBound(0, range.length, int(text.size()) - from);
    const QString result = QString(text).replace(from, length, replacement);
    // The size is in UTF-16 units, so an emoji stored as a surrogate pair counts as 2. The check
    // is on the text as it would be after the edit, so replacing a selection can fit where
    // inserting would not.
    if (result.size() <= kTitleLimit)
        return true;
    // A longer paste is cut, never split inside a surrogate pair.
    field->setText(ProfileTextEditorVC::cutToLimit(result, kTitleLimit));
    // The cut text is already in the field; returning true would let the field apply the edit on
    // top of it.
    return false;
}

void VBPublishSuperVC::textViewDidChange(TextView*) { refreshPlaceholder(); }

void VBPublishSuperVC::refreshPlaceholder()
{
    // Hides the placeholder by emptying its text. The result depends only on the present text, so
    // being called by both the signal and the delegate for one edit changes nothing.
    if (m_placeholderLab && m_contentTextView)
        m_placeholderLab->setText(m_contentTextView->text().isEmpty() ? kPlaceholder : QString());
}

// --- Submit ----------------------------------------------------------------------------

void VBPublishSuperVC::commonTipsView(const QString& text) { VBPoboTipsView::poboTipsWithText(text); }

void VBPublishSuperVC::commonPoboTipsView() { VBPoboOperateTipsView::loginTipsWithDelegate(this); }

void VBPublishSuperVC::confirmButtonAction()
{
    // The login flow reports back to LoginSuccessed on this controller.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBPublishSuperVC::LoginSuccessed));
}

std::shared_ptr<VBRecordPublishEntity> VBPublishSuperVC::publishEntity() const
{
    // Each call builds a fresh entity from the page's present state. A field that no longer exists
    // counts as an empty string, and the date is worked out at this moment.
    auto entity = std::make_shared<VBRecordPublishEntity>();
    fillMedia(*entity);
    entity->setTitle(m_titleTextField ? m_titleTextField->text() : QString());
    entity->setText(m_contentTextView ? m_contentTextView->text() : QString());
    entity->setEcode(m_ecode);
    entity->setCateId(m_cateId);
    entity->setRealtime(realtime());
    return entity;
}

void VBPublishSuperVC::rightButtonTapAction()
{
    // Login is checked before the title; either check failing returns early with what was typed
    // left in place.
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    // Only the title is required here, so the text may be empty. A title locked in from a listed
    // category passes, as viewDidLoad put it in the field.
    if (!m_titleTextField || m_titleTextField->text().isEmpty()) {
        commonTipsView(kNoTitleTip);
        return;
    }
    m_titleTextField->resignFirstResponder();
    if (m_contentTextView)
        m_contentTextView->resignFirstResponder();
    // The entity reads the page's fields, so it is built before the page is left. The page does
    // not wait for the queue's result.
    VBPublishModel::addTaskToPublishQueue(publishEntity());
    // Goes back to the root, past any screen in between, and does nothing if the controller is in
    // no navigation stack.
    if (NavigationController* navi = navigationController())
        navi->popToRootViewController(true);
}
