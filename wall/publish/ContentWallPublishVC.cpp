/*
 * Collects the text, event tag and share targets for one picture or video, queues them as a single
 * entity and leaves the page. viewDidLoad binds the outlets, then asks for the event tags, whose
 * reply fills the tag buttons, and for the bound accounts when there is no video. The emoji board
 * applies the text rules, SharePathRow holds the share ticks, and the tag of m_phizButton records
 * whether keyboard or emoji panel is in use. Publishing makes the page the navigation delegate
 * before the pop, so the leaving steps finish in didShowViewController.
 */
#include "wall/publish/ContentWallPublishVC.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ImageCategory.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPublishModel.h"
#include "widgets/BNEmojiBoard.h"

using namespace platform;

namespace {

Image named(const char* name) { return Image::named(QString::fromLatin1(name)); }

} // namespace

ContentWallPublishVC::ContentWallPublishVC(QObject* parent) : MainBaseViewController(parent)
{
    // Created here, not in viewDidLoad, because setBoundRecord, boundRecord and selectedSharePaths
    // reach it without a null check and may be called before the view loads. The callback goes
    // through a virtual method, so a subclass's override does the redraw.
    m_shareRow = new SharePathRow(this, [this] { refreshButtonStatusViaSelectedSharePathsAndBoundRecord(); });
}

ContentWallPublishVC::~ContentWallPublishVC()
{
    // The stack and the text view may outlive the page, so each is told to forget it, but only
    // while this page is still its delegate; another object's registration stays.
    stopBeingNaviDelegate();
    NetOperation::cancelSlot(m_getEventRequest);
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_publishTextView && m_publishTextView->delegate() == this)
        m_publishTextView->setDelegate(nullptr);
}

ScrollView* ContentWallPublishVC::phizScrollView() const { return m_emojiBoard ? m_emojiBoard->scrollView() : nullptr; }

PageControl* ContentWallPublishVC::phizPageControl() const
{
    return m_emojiBoard ? m_emojiBoard->pageControl() : nullptr;
}

QRectF ContentWallPublishVC::eventButtonFrame(int index, bool tallScreen)
{
    // Buttons are 46 wide on a 49.5 step, which leaves 3.5 between them: index 2 starts at 12 + 99
    // = 111 and ends at 157.
    return QRectF(12 + 49.5 * index, tallScreen ? 23 : 5, 46, 46);
}

// --- Loading ---------------------------------------------------------------------------

void ContentWallPublishVC::loadView()
{
    QPointer<ContentWallPublishVC> self(this);
    // The callback may outlive the page, hence the guarded pointer. Once it has run,
    // layoutForKeyboard and keyboardWillShow return before touching any view.
    setView(ComposerPanel::buildPage(QStringLiteral("ContentWallPublishVC"), [self] {
        if (self)
            self->m_viewGone = true;
    }));
}

void ContentWallPublishVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    View* v = view();
    // T is deduced from the member, so each outlet is looked up by its own type. An absent name or
    // a wrong type ends the program here, which is why later code can use outlets without a null
    // check.
    auto find = [v]<class T>(QPointer<T>& member, const char* name) {
        member = v->findChild<T*>(QString::fromLatin1(name));
        if (!member)
            qFatal("ContentWallPublishVC: the layout lacks %s", name);
    };
    find(m_publishTextView, "publishTextView");
    find(m_myphotoview, "myphotoview");
    find(m_shareContentView, "shareContentView");
    find(m_publishPhotoShareButView, "publishPhotoShareButView");
    find(m_thirdSharebgView, "thirdSharebgView");
    find(m_topBackgroundView, "topBackgroundView");
    find(m_weixFriend, "weixFriend");
    find(m_weixFriendCircle, "weixFriendCircle");
    find(m_sinaweibo, "sinaweibo");
    find(m_tencentSpace, "tencentSpace");
    find(m_tencentWeibo, "tencentWeibo");
    find(m_douban, "douban");
    find(m_eventMarkButton, "eventMarkButton");
    find(m_phizButton, "phizButton");
    find(m_eventView, "eventView");
    find(m_phizView, "phizView");

    navigationItem()->setTitle(QStringLiteral("发布"));
    addMarkLabelSelected();

    m_publishTextView->setBackgroundColor(Color::clearColor());
    m_publishTextView->setFont(Font::helveticaLight(15));
    m_publishTextView->setTextColor(Color::colorWithHex(0x5C5C5C));
    m_publishTextView->setDelegate(this);

    // The emoji panel: the kit's board with its shared frames, in the bar.
    m_emojiBoard = new BNEmojiBoard;
    m_emojiBoard->setTextView(m_publishTextView);
    m_emojiBoard->setFrame(QRectF(QPointF(0, 0), m_emojiBoard->size()));
    m_phizView->addSubview(m_emojiBoard);

    m_phizButton->setImage(named("commonPhizBut"), ControlStateNormal);
    m_phizButton->addTarget(this, [this](Control*) { phizBut(); }, ControlEventTouchUpInside);
    m_eventMarkButton->addTarget(this, [this](Control*) { addMarkBtnPressed(); }, ControlEventTouchUpInside);
    m_shareRow->setButtons({m_sinaweibo, m_tencentWeibo, m_tencentSpace, m_douban, m_weixFriend, m_weixFriendCircle});

    if (Button* publish = rightNaviButton()) {
        publish->setImage(named("navigationShare@2x.png"), ControlStateNormal);
        publish->setImage(named("navigationShareSelect@2x.png"), ControlStateHighlighted);
    }

    if (!m_img.isNull())
        m_myphotoview->setImage(BrindleAdd::imageWithSquare(Image(m_img), QSizeF(m_img.size())));

    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    layoutForKeyboard(0, false);
    connect(v, &View::frameChanged, this, [this] {
        // With the keyboard up the bar already stands above it; laying out for height 0 would put
        // it back at the bottom, under the keyboard.
        if (!Keyboard::instance().isShown())
            layoutForKeyboard(0, false);
    });

    getEventInfoRequest();
    // A video is never shared to the outside networks from here.
    if (!m_movieURL.isEmpty()) {
        m_thirdSharebgView->setHidden(true);
    } else {
        m_thirdSharebgView->setHidden(false);
        usableSharePathsFetchAction();
    }
}

void ContentWallPublishVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    ComposerPanel::startObserving(
        this, [this](const Notification& n) { keyboardWillShow(n); },
        [this](const Notification& n) { keyboardWillHide(n); }, [this](const Notification& n) { keyboardDidShow(n); });
}

void ContentWallPublishVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    ComposerPanel::stopObserving(this);
}

// --- Keyboard and panels -------------------------------------------------------------------

void ContentWallPublishVC::closeKeyboard()
{
    if (m_publishTextView)
        m_publishTextView->resignFirstResponder();
    endEditing(view());
}

void ContentWallPublishVC::layoutForKeyboard(qreal keyboardHeight, bool animated)
{
    if (m_viewGone)
        return;
    ComposerPanel::layoutForKeyboard(view(), m_shareContentView, m_publishPhotoShareButView, keyboardHeight, animated);
}

void ContentWallPublishVC::keyboardWillShow(const Notification& note)
{
    if (m_viewGone)
        return;
    // Tag 1 stands for the text keyboard, 0 for the emoji panel. It is set here too because the
    // keyboard can come up by a tap in the text, without phizBut.
    m_phizButton->setTag(1);
    m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    layoutForKeyboard(end.height() > 0 ? end.height() : Keyboard::kHeight, true);
}

// Only the bar moves. The tag and picture stay, since phizBut sets them before it closes the
// keyboard and they must still show its choice.
void ContentWallPublishVC::keyboardWillHide(const Notification&) { layoutForKeyboard(0, true); }

void ContentWallPublishVC::keyboardDidShow(const Notification&) { PromptManager::moveLoadingPromptViewToTop(); }

void ContentWallPublishVC::emojiTextViewPressed() { m_publishTextView->becomeFirstResponder(); }

void ContentWallPublishVC::showPhizPanel(bool animated)
{
    QPointer<View> events(m_eventView), phiz(m_phizView);
    auto apply = [events, phiz] {
        if (events)
            events->setAlpha(0);
        if (phiz)
            phiz->setAlpha(1);
    };
    if (animated)
        animate(kPanelDuration, apply);
    else
        apply();
}

void ContentWallPublishVC::phizBut()
{
    // Each press flips the tag. With the keyboard up it goes from 1 to 0: the keyboard closes and
    // the emoji panel fades in. The next press goes from 0 to 1 and brings the keyboard back,
    // where keyboardWillShow sets the same tag and picture again.
    const int tag = m_phizButton->tag() == 0 ? 1 : 0;
    m_phizButton->setTag(tag);
    addMarkLabelUnselected();
    if (tag == 0) {
        m_phizButton->setImage(named("keyboardHighlighted"), ControlStateNormal);
        closeKeyboard();
        showPhizPanel(true);
    } else {
        m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
        m_publishTextView->becomeFirstResponder();
    }
}

void ContentWallPublishVC::addMarkBtnPressed()
{
    closeKeyboard();
    addMarkLabelSelected();
    // The tag is left alone, so the next phizBut press flips from the mode used last: at 1 it
    // opens the emoji panel, at 0 the keyboard. The plain pictures show that neither is open now.
    m_phizButton->setImage(named(m_phizButton->tag() == 1 ? "commonPhizBut" : "keyboard"), ControlStateNormal);
    QPointer<View> events(m_eventView), phiz(m_phizView);
    animate(kPanelDuration, [events, phiz] {
        if (events)
            events->setAlpha(1);
        if (phiz)
            phiz->setAlpha(0);
    });
}

void ContentWallPublishVC::addMarkLabelSelected()
{
    m_eventMarkButton->setImage(named("eventMarkViewHighlighted@2x.png"), ControlStateNormal);
}

void ContentWallPublishVC::addMarkLabelUnselected()
{
    m_eventMarkButton->setImage(named("eventMarkViewNormal@2x.png"), ControlStateNormal);
}

// --- Text ----------------------------------------------------------------------------------

void ContentWallPublishVC::judgementFor140() { m_emojiBoard->judgementFor140(); }

bool ContentWallPublishVC::textViewShouldChangeText(TextView* textView, TextRange range, const QString& replacement)
{
    // The return key closes the keyboard: the text holds no line breaks.
    if (replacement == QLatin1String("\n")) {
        closeKeyboard();
        return false;
    }
    // A backspace right after a token takes the whole token (the kit's rule).
    return m_emojiBoard->textViewShouldChangeText(textView, range, replacement);
}

void ContentWallPublishVC::textViewDidChange(TextView* textView) { m_emojiBoard->textViewDidChange(textView); }

// --- Event tags ----------------------------------------------------------------------------

void ContentWallPublishVC::getEventInfoRequest()
{
    // Cancels an earlier request so that one at most is pending; the slot is also what
    // requestFinished compares against. The failure handler is empty, so after an error neither
    // the tags nor the keyboard change.
    NetOperation::cancelSlot(m_getEventRequest);
    QPointer<ContentWallPublishVC> self(this);
    m_getEventRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("event/getTags"), QVariantMap{{QStringLiteral("num"), QStringLiteral("5")}},
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(op, reply, code);
        },
        [](HttpOperation&, const HttpError&) {});
}

void ContentWallPublishVC::requestFinished(HttpOperation& op, const ServiceReply& reply, qint64 code)
{
    if (&op != m_getEventRequest.get() || code != 0)
        return;
    // A reply without its list is no answer: the page stays as it is.
    const QVariant data = reply.value(QStringLiteral("data"));
    if (data.typeId() != QMetaType::QVariantList)
        return;
    dealWithEventInfo(data.toList());
}

void ContentWallPublishVC::dealWithEventInfo(const QVariantList& data)
{
    for (Button* b : std::as_const(m_butArray))
        b->deleteLater();
    m_butArray.clear();
    m_eventArray.clear();
    // Entries that are not maps are dropped before the numbering, so a button's tag is its index
    // in m_eventArray, not in the reply: map, number, map gives two buttons with tags 0 and 1.
    for (const QVariant& entry : data)
        if (entry.typeId() == QMetaType::QVariantMap)
            m_eventArray << entry;
    if (m_eventArray.isEmpty()) {
        m_eventMarkButton->setHidden(true);
        m_publishTextView->becomeFirstResponder();
        return;
    }
    const bool tall = ShellOverlay::isTallScreen();
    for (int i = 0; i < m_eventArray.size(); ++i) {
        const QVariantMap tag = m_eventArray[i].toMap();
        Button* button = createBut(eventButtonFrame(i, tall), textFor(tag, QStringLiteral("tag")), i);
        // The activity's own tag comes chosen.
        if (!isNil(m_eventId) && toInteger(valueFor(tag, QStringLiteral("id"))) == toInteger(m_eventId)) {
            activeBut(button);
            // activeBut has just stored the tag's own id; this puts back the value the opener
            // gave, which is what gets published.
            m_eventNumber = m_eventId;
        }
    }
}

// The index goes into the button's tag, and activeBut uses it to find the entry in m_eventArray.
// Each button must also be in m_butArray, as eventbutPress clears the others through that list.
Button* ContentWallPublishVC::createBut(const QRectF& frame, const QString& title, int index)
{
    auto* button = new Button(platform::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundImage(named("sharePhotoEventNormal@2x.png"), ControlStateNormal);
    auto* mark = new ImageView(named("sharePhotoEventMark@2x.png"));
    mark->setFrame(QRectF(0, 0, 19, 10.5));
    button->addSubview(mark);
    button->setTitle(title);
    button->setTitleColor(Color::colorWithHex(0x5C5C5C));
    button->titleLabel()->setFont(Font::helveticaLight(12));
    button->titleLabel()->setNumberOfLines(2);
    button->titleLabel()->setLineBreakMode(LineBreakMode::CharWrap);
    button->titleLabel()->setTextAlignment(TextAlignment::Center);
    button->setBackgroundColor(Color::clearColor());
    button->setTag(index);
    button->addTarget(this, [this, button](Control*) { eventbutPress(button); }, ControlEventTouchUpInside);
    m_butArray << button;
    m_eventView->addSubview(button);
    return button;
}

void ContentWallPublishVC::activeBut(Button* button)
{
    button->setBackgroundImage(named("sharePhotoEventHighlighted@2x.png"), ControlStateNormal);
    button->setSelected(true);
    m_eventNumber = valueFor(m_eventArray.value(button->tag()).toMap(), QStringLiteral("id"));
}

// Changes only the look and the selected flag. m_eventNumber stays, so a caller that leaves no tag
// chosen has to reset it, as eventbutPress does.
void ContentWallPublishVC::inactiveBut(Button* button)
{
    button->setBackgroundImage(named("sharePhotoEventNormal@2x.png"), ControlStateNormal);
    button->setSelected(false);
}

void ContentWallPublishVC::eventbutPress(Button* button)
{
    // At most one tag stays chosen. With A chosen, a press on B clears A and activeBut stores B's
    // id; a second press on B clears it and leaves m_eventNumber invalid, which means no tag.
    for (Button* other : std::as_const(m_butArray))
        if (other != button)
            inactiveBut(other);
    if (button->isSelected()) {
        inactiveBut(button);
        m_eventNumber = QVariant();
    } else {
        activeBut(button);
    }
}

// --- Share targets -------------------------------------------------------------------------

void ContentWallPublishVC::usableSharePathsFetchAction() { m_shareRow->fetchBoundRecord(); }

void ContentWallPublishVC::setPathsSelectedWhenUsable() { m_shareRow->setPathsSelectedWhenUsable(); }

void ContentWallPublishVC::refreshButtonStatusViaSelectedSharePathsAndBoundRecord()
{
    applyShareButtonPictures(true);
}

void ContentWallPublishVC::applyShareButtonPictures(bool markWeChatSelected)
{
    m_shareRow->applyPictures(markWeChatSelected);
}

void ContentWallPublishVC::sinaWeiboTapped() { m_shareRow->sinaWeiboTapped(); }
void ContentWallPublishVC::doubanTapped() { m_shareRow->doubanTapped(); }
void ContentWallPublishVC::tengxWeiboTapped() { m_shareRow->tengxWeiboTapped(); }
void ContentWallPublishVC::tengxuSpaceTapped() { m_shareRow->tengxuSpaceTapped(); }
void ContentWallPublishVC::weixFriendTapped() { m_shareRow->weixFriendTapped(); }
void ContentWallPublishVC::weixFriendCircleTapped() { m_shareRow->weixFriendCircleTapped(); }

void ContentWallPublishVC::boundOKWithButtonType(int buttonType) { m_shareRow->boundOKWithButtonType(buttonType); }

// --- Publishing ----------------------------------------------------------------------------

void ContentWallPublishVC::rightButtonTapAction()
{
    VovePortal& portal = VovePortal::share();
    // The login check comes first because the staff test below reads portal.user() directly and
    // needs a user. After the tip, confirmButtonAction starts the login, and since LoginSuccessed
    // does nothing, the user has to press publish again.
    if (!portal.isLogin()) {
        VBPoboOperateTipsView::loginTipsWithDelegate(this);
        return;
    }
    // The service's staff account may publish pictures, never videos.
    const qint64 staff = Settings::instance().staffWoId();
    // An id of 0 counts as no staff account, so a user whose own id also reads as 0 is not stopped
    // here.
    if (!m_movieURL.isEmpty() && staff != 0 && toInteger(portal.user()->woid()) == staff) {
        auto* alert = new AlertView(QStringLiteral("大哥，求你了~"),
                                    QStringLiteral("能不能不要搞啊，管家不能在客户端发视频的~"), nullptr,
                                    QStringLiteral("取消"), {});
        alert->show();
        return;
    }
    closeKeyboard();

    auto entity = std::make_shared<VBContentWallPublishEntity>();
    entity->setType(m_movieURL.isEmpty() ? 1 : 2);
    if (!m_movieURL.isEmpty())
        entity->setMovieURL(m_movieURL);
    entity->setThumbnail(Image(m_img));
    entity->setText(m_publishTextView->text());
    // The queue gets the ticks as they stand now.
    entity->setSelectedSharePaths(std::make_shared<VBUserSelectedSharePaths>(*selectedSharePaths()));
    // The ticks above are copied because the row can still change its own object; the bound record
    // goes over as the row's shared pointer.
    entity->setBoundRecord(boundRecord());
    entity->setEventNumber(m_eventNumber);
    VBPublishModel::addTaskToPublishQueue(entity);

    // The stack to pop is the camera's when cameraNavi was set and still exists, otherwise the
    // page's own. By now the task is queued, so without any stack the publish still goes ahead and
    // only the leaving is skipped.
    auto* navi = qobject_cast<NavigationController*>(m_cameraNavi.data());
    if (!navi)
        navi = navigationController();
    if (!navi)
        return;
    // These must be set before the pop, because didShowViewController acts only while m_leaving is
    // true, and m_delegatingNavi is how the page later finds the stack to release.
    navi->setDelegate(this);
    m_delegatingNavi = navi;
    m_leaving = true;
    // Read now: a quick upload may end, and the entrance be reset, before
    // the page is off the stack.
    m_leavingEntrance = DataCenter::singleton().publishEntrance();
    navi->popViewController(true);
}

void ContentWallPublishVC::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &ContentWallPublishVC::LoginSuccessed));
}

void ContentWallPublishVC::didShowViewController(NavigationController*, ViewController*, bool)
{
    // A page shown for another reason than the pop after publishing is ignored. The flag falls
    // first, so the steps below run once for each publish.
    if (!m_leaving)
        return;
    m_leaving = false;
    stopBeingNaviDelegate();
    // Started from the side bar's camera menu: back to the photo wall.
    if (m_leavingEntrance == 2) {
        if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
            if (TabBarController* tabs = sideBar->sideBarTabBarCtrl())
                tabs->setSelectedIndex(0);
        if (auto* home = qobject_cast<TabBarController*>(BNPointers::singleton().homeTabBarCtrl()))
            home->setSelectedIndex(0);
    }
}

void ContentWallPublishVC::stopBeingNaviDelegate()
{
    // A delegate set by someone else in the meantime stays. Forgetting the stack makes a second
    // call do nothing, as when the destructor follows didShowViewController.
    if (m_delegatingNavi && m_delegatingNavi->delegate() == this)
        m_delegatingNavi->setDelegate(nullptr);
    m_delegatingNavi = nullptr;
}
