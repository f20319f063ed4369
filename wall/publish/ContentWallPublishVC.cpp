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
#include "publish/NetLayer_Share.h"
#include "publish/SharePathRules.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPublishModel.h"
#include "widgets/BNEmojiBoard.h"

using namespace platform;

namespace {

// The page's view: a touch that no control takes closes the keyboard.
class PublishPageView : public View {
public:
    using View::View;
    ~PublishPageView() override
    {
        if (onGone)
            onGone();
    }
    std::function<void()> onTouch;
    // Told before the views inside go, so that nothing lays them out then.
    std::function<void()> onGone;

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override
    {
        if (onTouch)
            onTouch();
        View::touchesBegan(touches, event);
    }
};

Image named(const char* name) { return Image::named(QString::fromLatin1(name)); }

// The network pictures fit the row's 28-point slots.
Image networkPicture(const char* name)
{
    constexpr qreal kSide = 28;
    const Image picture = named(name);
    if (picture.isNull() || picture.size().width() <= kSide)
        return picture;
    const qreal scale = picture.scale();
    const int side = int(kSide * scale);
    return Image(picture.pixels().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), scale);
}

void setPicture(Button* button, bool on, const char* onImage, const char* offImage, bool markSelected)
{
    if (!button)
        return;
    button->setImage(networkPicture(on ? onImage : offImage), ControlStateNormal);
    if (markSelected)
        button->setSelected(on);
}

} // namespace

ContentWallPublishVC::ContentWallPublishVC(QObject* parent) : MainBaseViewController(parent) {}

ContentWallPublishVC::~ContentWallPublishVC()
{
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
    return QRectF(12 + 49.5 * index, tallScreen ? 23 : 5, 46, 46);
}

// --- Loading ---------------------------------------------------------------------------

void ContentWallPublishVC::loadView()
{
    if (!Layout::isRegistered(QStringLiteral("platform::TextView")))
        Layout::registerClass<TextView>(QStringLiteral("platform::TextView"));
    const QSizeF screen = ShellOverlay::screenSize();
    auto* root = new PublishPageView(QRectF(QPointF(0, 0), screen));
    applyNibLayout(QStringLiteral("ContentWallPublishVC"), root);
    root->setFrame(QRectF(QPointF(0, 0), screen));
    QPointer<View> tree(root);
    root->onTouch = [tree] {
        if (tree)
            endEditing(tree);
    };
    QPointer<ContentWallPublishVC> self(this);
    root->onGone = [self] {
        if (self)
            self->m_viewGone = true;
    };
    setView(root);
}

void ContentWallPublishVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    View* v = view();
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
    const QList<QPair<Button*, void (ContentWallPublishVC::*)()>> taps{
        {m_sinaweibo, &ContentWallPublishVC::sinaWeiboTapped},
        {m_douban, &ContentWallPublishVC::doubanTapped},
        {m_tencentWeibo, &ContentWallPublishVC::tengxWeiboTapped},
        {m_tencentSpace, &ContentWallPublishVC::tengxuSpaceTapped},
        {m_weixFriend, &ContentWallPublishVC::weixFriendTapped},
        {m_weixFriendCircle, &ContentWallPublishVC::weixFriendCircleTapped},
    };
    for (const auto& [button, tap] : taps)
        button->addTarget(this, [this, tap = tap](Control*) { (this->*tap)(); }, ControlEventTouchUpInside);

    if (Button* publish = rightNaviButton()) {
        publish->setImage(named("navigationShare@2x.png"), ControlStateNormal);
        publish->setImage(named("navigationShareSelect@2x.png"), ControlStateHighlighted);
    }

    if (!m_img.isNull())
        m_myphotoview->setImage(BrindleAdd::imageWithSquare(Image(m_img), QSizeF(m_img.size())));

    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    layoutForKeyboard(0, false);
    connect(v, &View::frameChanged, this, [this] {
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
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->disableContentSwipGestures();
    if (!m_observing) {
        m_observing = true;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(this, kKeyboardWillShowNotification, [this](const Notification& n) { keyboardWillShow(n); });
        center.addObserver(this, kKeyboardWillHideNotification, [this](const Notification& n) { keyboardWillHide(n); });
        center.addObserver(this, kKeyboardDidShowNotification, [this](const Notification& n) { keyboardDidShow(n); });
    }
}

void ContentWallPublishVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->enableContentSwipGestures();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kKeyboardWillShowNotification);
    center.removeObserver(this, kKeyboardWillHideNotification);
    center.removeObserver(this, kKeyboardDidShowNotification);
    m_observing = false;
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
    if (m_viewGone || !m_shareContentView || !m_publishPhotoShareButView)
        return;
    const qreal height = view()->height();
    const qreal width = view()->width();
    const qreal below = keyboardHeight > 0 ? keyboardHeight : kBarHeight;
    const qreal contentHeight = qMax<qreal>(0, height - kTopBars - below);
    const qreal barHeight = keyboardHeight > 0 ? m_publishPhotoShareButView->height() : kBarHeight;
    QPointer<View> content(m_shareContentView), bar(m_publishPhotoShareButView);
    auto apply = [content, bar, width, contentHeight, barHeight] {
        if (content)
            content->setFrame(QRectF(0, kTopBars, width, contentHeight));
        if (bar)
            bar->setFrame(QRectF(0, kTopBars + contentHeight, width, barHeight));
    };
    if (animated)
        animate(kPanelDuration, apply);
    else
        apply();
}

void ContentWallPublishVC::keyboardWillShow(const Notification& note)
{
    if (m_viewGone)
        return;
    m_phizButton->setTag(1);
    m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    layoutForKeyboard(end.height() > 0 ? end.height() : Keyboard::kHeight, true);
}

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
            m_eventNumber = m_eventId;
        }
    }
}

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

void ContentWallPublishVC::inactiveBut(Button* button)
{
    button->setBackgroundImage(named("sharePhotoEventNormal@2x.png"), ControlStateNormal);
    button->setSelected(false);
}

void ContentWallPublishVC::eventbutPress(Button* button)
{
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

void ContentWallPublishVC::usableSharePathsFetchAction()
{
    SharePathRules::fetchBoundRecord(this, [this](std::shared_ptr<VBShareBoundRecord> record) {
        m_boundRecord = std::move(record);
        setPathsSelectedWhenUsable();
        refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    });
}

void ContentWallPublishVC::setPathsSelectedWhenUsable()
{
    SharePathRules::selectUsable(*m_selectedSharePaths, m_boundRecord.get());
}

void ContentWallPublishVC::refreshButtonStatusViaSelectedSharePathsAndBoundRecord()
{
    applyShareButtonPictures(true);
}

void ContentWallPublishVC::applyShareButtonPictures(bool markWeChatSelected)
{
    const VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    const VBShareBoundRecord* bound = m_boundRecord.get();
    setPicture(m_sinaweibo, paths.isSinaWeiboSelected() && bound && bound->isSinaWeiboBound(),
               "sharePhotoSinaWeiboSelect@2x.png", "sharePhotoSinaWeibo@2x.png", true);
    setPicture(m_douban, paths.isDoubanSelected() && bound && bound->isDoubanBound(), "sharePhotoDoubanSelect@2x.png",
               "sharePhotoDouban@2x.png", true);
    setPicture(m_tencentWeibo, paths.isTencentWeiboSelected() && bound && bound->isTencentBound(),
               "sharePhotoTenWeiboSelect@2x.png", "sharePhotoTenWeibo@2x.png", true);
    setPicture(m_tencentSpace, paths.isQQSpaceSelected() && bound && bound->isTencentBound(),
               "sharePhotoQQSpaceSelect@2x.png", "sharePhotoQQSpace@2x.png", true);
    setPicture(m_weixFriend, paths.isWeiXinFriendSelected(), "sharePhotoWeixFriendHighlighted@2x.png",
               "sharePhotoWeixFriendNormal@2x.png", markWeChatSelected);
    setPicture(m_weixFriendCircle, paths.isWeiXinTimelineSelected(), "sharePhotoWeixCircFriendHighlighted@2x.png",
               "sharePhotoWeixCircFriendNormal@2x.png", markWeChatSelected);
}

void ContentWallPublishVC::tickBoundPath(bool bound, bool (VBUserSelectedSharePaths::*get)() const,
                                         void (VBUserSelectedSharePaths::*set)(bool), int shareType, int buttonType)
{
    if (!bound) {
        bindPageWithShareType(shareType, buttonType);
        return;
    }
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    (paths.*set)(!(paths.*get)());
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void ContentWallPublishVC::sinaWeiboTapped()
{
    tickBoundPath(m_boundRecord && m_boundRecord->isSinaWeiboBound(), &VBUserSelectedSharePaths::isSinaWeiboSelected,
                  &VBUserSelectedSharePaths::setSinaWeiboSelected, NetLayer_Share::SinaWeibo, SinaWeiboButton);
}

void ContentWallPublishVC::doubanTapped()
{
    // A bound Douban toggles like the other networks.
    tickBoundPath(m_boundRecord && m_boundRecord->isDoubanBound(), &VBUserSelectedSharePaths::isDoubanSelected,
                  &VBUserSelectedSharePaths::setDoubanSelected, NetLayer_Share::Douban, DoubanButton);
}

void ContentWallPublishVC::tengxWeiboTapped()
{
    tickBoundPath(m_boundRecord && m_boundRecord->isTencentBound(), &VBUserSelectedSharePaths::isTencentWeiboSelected,
                  &VBUserSelectedSharePaths::setTencentWeiboSelected, NetLayer_Share::Tencent, TencentWeiboButton);
}

void ContentWallPublishVC::tengxuSpaceTapped()
{
    tickBoundPath(m_boundRecord && m_boundRecord->isTencentBound(), &VBUserSelectedSharePaths::isQQSpaceSelected,
                  &VBUserSelectedSharePaths::setQQSpaceSelected, NetLayer_Share::Tencent, QQSpaceButton);
}

void ContentWallPublishVC::weixFriendTapped()
{
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    paths.setWeiXinFriendSelected(!paths.isWeiXinFriendSelected());
    if (paths.isWeiXinFriendSelected())
        paths.setWeiXinTimelineSelected(false);
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void ContentWallPublishVC::weixFriendCircleTapped()
{
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    paths.setWeiXinTimelineSelected(!paths.isWeiXinTimelineSelected());
    if (paths.isWeiXinTimelineSelected())
        paths.setWeiXinFriendSelected(false);
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

void ContentWallPublishVC::bindPageWithShareType(int shareType, int buttonType)
{
    SharePathRules::openBindPage(this, shareType, buttonType);
}

void ContentWallPublishVC::boundOKWithButtonType(int buttonType)
{
    SharePathRules::markBound(buttonType, m_boundRecord, *m_selectedSharePaths);
    // Refreshed whatever the button.
    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
}

// --- Publishing ----------------------------------------------------------------------------

void ContentWallPublishVC::rightButtonTapAction()
{
    VovePortal& portal = VovePortal::share();
    if (!portal.isLogin()) {
        VBPoboOperateTipsView::loginTipsWithDelegate(this);
        return;
    }
    // The service's staff account may publish pictures, never videos.
    const qint64 staff = Settings::instance().staffWoId();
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
    entity->setSelectedSharePaths(std::make_shared<VBUserSelectedSharePaths>(*m_selectedSharePaths));
    entity->setBoundRecord(m_boundRecord);
    entity->setEventNumber(m_eventNumber);
    VBPublishModel::addTaskToPublishQueue(entity);

    auto* navi = qobject_cast<NavigationController*>(m_cameraNavi.data());
    if (!navi)
        navi = navigationController();
    if (!navi)
        return;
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
    if (m_delegatingNavi && m_delegatingNavi->delegate() == this)
        m_delegatingNavi->setDelegate(nullptr);
    m_delegatingNavi = nullptr;
}
