/*
 * Lets the member write a post with title, body, one tag, a photo or video and share targets, then
 * hands it to the publish queue. viewDidLoad binds the layout that layoutName picks, and a
 * subclass without title and tags may leave those views out. Below the text, the keyboard and
 * three stacked panels take turns, steered by the toolbar buttons and the keyboard notifications.
 * On submit, rightButtonTapAction checks login, title and the staff rule, publishEntity gathers
 * the fields into a new entity, and leave chooses the way out from the publish entrance.
 */
#include "posts/compose/VBPostPublishVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/GuidePicture.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "publish/ComposerPanel.h"
#include "publish/VBPostPublishEntity.h"
#include "publish/VBPublishModel.h"
#include "widgets/BNEmojiBoard.h"

#include <cmath>

using namespace platform;

const QString VBPostPublishVC::kNoTitleTip = QStringLiteral("还木有写标题哦~");
const QString VBPostPublishVC::kStaffVideoTip =
    QStringLiteral("大哥，求你了! 能不能不要搞啊，管家不能在客户端发视频的~");

VBPostPublishVC::VBPostPublishVC(QObject* parent) : MainBaseViewController(parent)
{
    m_shareRow = new SharePathRow(this, [this] { refreshButtonStatusViaSelectedSharePathsAndBoundRecord(); });
    initMedia(this, this);
}

VBPostPublishVC::~VBPostPublishVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The guide lies in the shell's overlay and not in this page's view, so it would stay on
    // screen if it were not taken down here.
    if (m_guideIV)
        ShellOverlay::removeAndRelease(m_guideIV);
    // Cleared only while this page is still the delegate; one set by somebody else is left in
    // place.
    if (m_publishTextView && m_publishTextView->delegate() == this)
        m_publishTextView->setDelegate(nullptr);
    if (m_titleTextField)
        m_titleTextField->setDelegate(nullptr);
}

Image VBPostPublishVC::named(const char* name) { return Image::named(QString::fromLatin1(name)); }

QVariant VBPostPublishVC::postTagArray() const
{
    // Only the id and the name of a tag go into this form; its other fields are not carried along.
    QVariantList tags;
    for (const auto& tag : m_postTags)
        tags << QVariantMap{{QStringLiteral("id"), tag->ID}, {QStringLiteral("name"), tag->name}};
    return tags;
}

void VBPostPublishVC::setPostTagArray(const QVariant& v) { m_postTags = VBGroupTag::entitiesFromJsonArray(v.toList()); }

QRectF VBPostPublishVC::tagButtonFrame(int index)
{
    // Six buttons of 46 fill 276 of a 320 wide page, and the remaining 44 is split into seven
    // gaps. Index 7 is column 1, row 1: x = floor(44 * 2 / 7) + 46 = 58, y = 18 + 64 = 82.
    const int column = index % 6;
    const int row = index / 6;
    return QRectF(std::floor(44.0 * (column + 1) / 7) + 46 * column, 18 + 64 * row, 46, 46);
}

// --- Loading ---------------------------------------------------------------------------

void VBPostPublishVC::loadView()
{
    // The callback may come after the page is gone, hence the weak pointer. The flag it raises
    // stops layoutForKeyboard and keyboardWillShow before they touch the views.
    QPointer<VBPostPublishVC> self(this);
    // The share page is built from the composer's layout too.
    setView(ComposerPanel::buildPage(layoutName(), [self] {
        if (self)
            self->m_viewGone = true;
    }));
}

void VBPostPublishVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    View* v = view();
    // A required view that is absent ends the program at load, with its name in the message. An
    // optional one stays null, which is why the title field, the tag button and the tag panel are
    // tested before later use.
    auto find = [v]<class T>(QPointer<T>& member, const char* name, bool required = true) {
        member = v->findChild<T*>(QString::fromLatin1(name));
        if (!member && required)
            qFatal("VBPostPublishVC: the layout lacks %s", name);
    };
    const bool post = writesTitleAndTags();
    find(m_titleTextField, "titleTextField", post);
    find(m_titleLine, "titleLine", post);
    find(m_publishTextView, "publishTextView");
    find(m_thumbImagView, "thumbImagView");
    find(m_shareContentView, "shareContentView", post);
    find(m_publishPhotoShareButView, "publishPhotoShareButView", post);
    find(m_topBackgroundView, "topBackgroundView", post);
    find(m_phizButton, "phizButton");
    find(m_eventMarkButton, "eventMarkButton", post);
    find(m_cameraButton, "cameraButton");
    find(m_eventView, "eventView", post);
    find(m_cameraView, "cameraView");
    find(m_phizView, "phizView");
    find(m_thirdSharebgView, "thirdSharebgView");
    find(m_sinaweibo, "sinaweibo");
    find(m_tencentWeibo, "tencentWeibo");
    find(m_tencentSpace, "tencentSpace");
    find(m_weixFriend, "weixFriend");
    find(m_weixFriendCircle, "weixFriendCircle");
    find(m_copiedToWallBtn, "copiedToWallBtn");

    navigationItem()->setTitle(QStringLiteral("帖子发布"));
    addMarkLabelSelected();
    m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
    m_phizButton->setImage(named("commonPhizBut"), ControlStateNormal);

    if (m_titleTextField) {
        m_titleTextField->setFont(Font::helveticaLight(16));
        m_titleTextField->setTextColor(Color::colorWithHex(0x5C5C5C));
        m_titleTextField->setPlaceholder(QStringLiteral("标题"));
        m_titleTextField->setDelegate(this);
    }
    m_publishTextView->setBackgroundColor(Color::clearColor());
    m_publishTextView->setFont(Font::helveticaLight(15));
    m_publishTextView->setTextColor(Color::colorWithHex(0x5C5C5C));
    // The page stays the text view's delegate and passes the edits on to the emoji board, which
    // needs them to treat a token as one unit.
    m_publishTextView->setDelegate(this);
    m_thumbImagView->setContentMode(ContentMode::ScaleAspectFill);
    setThumbnailView(m_thumbImagView);

    // The emoji pad: the kit's board, appending tokens to the body.
    m_emojiBoard = new BNEmojiBoard;
    m_emojiBoard->setTextView(m_publishTextView);
    m_emojiBoard->setFrame(QRectF(QPointF(0, 0), m_emojiBoard->size()));
    m_phizView->addSubview(m_emojiBoard);

    m_phizButton->addTarget(this, [this](Control*) { phizBut(); }, ControlEventTouchUpInside);
    if (m_eventMarkButton)
        m_eventMarkButton->addTarget(this, [this](Control*) { addMarkBtnPressed(); }, ControlEventTouchUpInside);
    m_cameraButton->addTarget(this, [this](Control*) { cameraBtnPressed(); }, ControlEventTouchUpInside);
    m_copiedToWallBtn->setImage(named("copiedToWall_normal.png"), ControlStateNormal);
    m_copiedToWallBtn->setImage(named("copiedToWall_highlighted.png"), ControlStateSelected);
    // Copying to the wall is on from the start; the member has to untick it.
    m_copiedToWallBtn->setSelected(true);
    m_copiedToWallBtn->addTarget(this, [this](Control*) { copiedToWallBtnPressed(); }, ControlEventTouchUpInside);
    // The null keeps the fourth place empty, so that the last two buttons stay at indexes 4 and 5.
    m_shareRow->setButtons({m_sinaweibo, m_tencentWeibo, m_tencentSpace, nullptr, m_weixFriend, m_weixFriendCircle});

    if (Button* publish = rightNaviButton()) {
        publish->setImage(named("navigationShare@2x.png"), ControlStateNormal);
        publish->setImage(named("navigationShareSelect@2x.png"), ControlStateHighlighted);
    }

    refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    // A video is not shared, so with a movie set before loading the row is hidden and the bound
    // accounts are not fetched.
    if (!movieURL().isEmpty()) {
        m_thirdSharebgView->setHidden(true);
    } else {
        m_thirdSharebgView->setHidden(false);
        usableSharePathsFetchAction();
    }
    layoutForKeyboard(0, false);
    // A new page size moves the bar back to its place without a keyboard. While the keyboard is up
    // this is skipped, since a height of 0 would drop the bar behind it.
    connect(v, &View::frameChanged, this, [this] {
        if (!Keyboard::instance().isShown())
            layoutForKeyboard(0, false);
    });
    placeCameraMenu(m_cameraView, QRectF(10, 10, 300, 192));
    // The tag panel is chosen before the tags are looked at: with none, initPostTagView gives the
    // text the focus, and the keyboard takes the panel's place.
    showPanel(Panel::Tags, false);
    initPostTagView();
    // Compares the exact class, so a subclass with its own meta object, such as the help page,
    // does not start the guide from here.
    if (metaObject() == &VBPostPublishVC::staticMetaObject)
        copiedToWallTraining();
}

void VBPostPublishVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // Paired with stopObserving in viewWillDisappear: while another page covers this one, that
    // page's keyboard must not move this one's bar or change its buttons.
    ComposerPanel::startObserving(
        this, [this](const Notification& n) { keyboardWillShow(n); },
        [this](const Notification&) { layoutForKeyboard(0, true); },
        [](const Notification&) { PromptManager::moveLoadingPromptViewToTop(); });
    // The text took the focus while the page was built, off screen, where no
    // keyboard could rise: it rises now, over the window the page is in.
    if (m_publishTextView && m_publishTextView->isFirstResponder() && !Keyboard::instance().isShown())
        platform::becomeFirstResponder(m_publishTextView);
}

void VBPostPublishVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    ComposerPanel::stopObserving(this);
}

void VBPostPublishVC::initPostTagView()
{
    // Without tags the tag button has nothing to open, so it is hidden and typing can begin at
    // once. With tags the focus is not taken, which leaves the tag panel in view.
    if (m_postTags.isEmpty() || !m_eventView) {
        if (m_eventMarkButton)
            m_eventMarkButton->setHidden(true);
        m_publishTextView->becomeFirstResponder();
        return;
    }
    for (int a = 0; a < m_postTags.size(); ++a) {
        auto* button = new Button(ButtonType::Custom);
        button->setFrame(tagButtonFrame(a));
        button->setTitle(m_postTags[a]->name);
        button->setTitleColor(Color::colorWithHex(0x5C5C5C));
        Label* title = button->titleLabel();
        title->setFont(Font::helveticaLight(12));
        title->setNumberOfLines(2);
        title->setTextAlignment(TextAlignment::Center);
        // The button's tag is its index in m_postTags; setTagActive uses it to find the ID, so the
        // list must keep its order once the buttons exist.
        button->setTag(a);
        setTagActive(button, false);
        button->addTarget(this, [this, button](Control*) { eventbutPress(button); }, ControlEventTouchUpInside);
        m_butArray << button;
        m_eventView->addSubview(button);
    }
}

// --- Tags ------------------------------------------------------------------------------

void VBPostPublishVC::setTagActive(Button* button, bool active)
{
    button->setBackgroundImage(named(active ? "sharePhotoEventHighlighted@2x.png" : "sharePhotoEventNormal@2x.png"),
                               ControlStateNormal);
    button->setSelected(active);
    // Only switching on writes the chosen ID. Switching off leaves it alone, so a caller that ends
    // with no tag chosen has to set the ID itself. An index outside the list yields an empty
    // value.
    if (active)
        m_selectedTagID = m_postTags.value(button->tag()) ? m_postTags.value(button->tag())->ID : QVariant();
}

void VBPostPublishVC::eventbutPress(Button* button)
{
    // Keeps at most one tag chosen. With A chosen and B tapped, A is switched off here without
    // touching the ID, and B then writes its own below.
    for (Button* other : std::as_const(m_butArray))
        if (other != button)
            setTagActive(other, false);
    if (button->isSelected()) {
        setTagActive(button, false);
        // Unchosen again: the service is told 0.
        m_selectedTagID = QVariant(0);
    } else {
        setTagActive(button, true);
    }
}

// --- The bottom panel ------------------------------------------------------------------

void VBPostPublishVC::closeKeyboard()
{
    if (m_publishTextView)
        m_publishTextView->resignFirstResponder();
    if (m_titleTextField)
        m_titleTextField->resignFirstResponder();
    // Ends editing in the rest of the page too, beyond the two fields named above.
    endEditing(view());
}

void VBPostPublishVC::layoutForKeyboard(qreal keyboardHeight, bool animated)
{
    if (m_viewGone)
        return;
    ComposerPanel::layoutForKeyboard(view(), m_shareContentView, m_publishPhotoShareButView, keyboardHeight, animated);
}

void VBPostPublishVC::keyboardWillShow(const Notification& note)
{
    if (m_viewGone)
        return;
    // The keyboard can also rise from a tap in the text, without phizBut. Setting 1 here makes the
    // next tap on the emoji button open the board in either case.
    m_phizButton->setTag(1);
    m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
    setEventMarkImage("eventMarkViewNormal@2x.png");
    m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    // A notification without an end frame gives an empty rectangle, and the standard keyboard
    // height is used instead of 0, which would leave the bar at the bottom under the keyboard.
    layoutForKeyboard(end.height() > 0 ? end.height() : Keyboard::kHeight, true);
}

void VBPostPublishVC::showPanel(Panel panel, bool animated)
{
    // The three panels share one place and differ in alpha alone: Camera gives tags 0, camera 1,
    // emoji 0. The closure holds the views weakly and does not use the page, so it can run after
    // either has gone.
    QPointer<View> events(m_eventView), camera(m_cameraView), phiz(m_phizView);
    auto apply = [events, camera, phiz, panel] {
        if (events)
            events->setAlpha(panel == Panel::Tags ? 1 : 0);
        if (camera)
            camera->setAlpha(panel == Panel::Camera ? 1 : 0);
        if (phiz)
            phiz->setAlpha(panel == Panel::Emoji ? 1 : 0);
    };
    if (animated)
        animate(ComposerPanel::kDuration, apply);
    else
        apply();
}

void VBPostPublishVC::setEventMarkImage(const char* name)
{
    if (m_eventMarkButton)
        m_eventMarkButton->setImage(named(name), ControlStateNormal);
}

void VBPostPublishVC::addMarkLabelSelected() { setEventMarkImage("eventMarkViewHighlighted@2x.png"); }

void VBPostPublishVC::addMarkBtnPressed()
{
    closeKeyboard();
    addMarkLabelSelected();
    m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
    // The picture shows what the next tap on this button brings: the emoji board when the tag is
    // 1, the keyboard when it is 0. Closing the keyboard does not change the tag, so the picture
    // and phizBut still agree.
    m_phizButton->setImage(named(m_phizButton->tag() == 1 ? "commonPhizBut" : "keyboard"), ControlStateNormal);
    showPanel(Panel::Tags, true);
}

void VBPostPublishVC::cameraBtnPressed()
{
    closeKeyboard();
    m_cameraButton->setImage(named("cameraPublishBtnHighlighted"), ControlStateNormal);
    setEventMarkImage("eventMarkViewNormal@2x.png");
    // Same rule as in addMarkBtnPressed: the picture follows the tag, which this button leaves
    // unchanged.
    m_phizButton->setImage(named(m_phizButton->tag() == 1 ? "commonPhizBut" : "keyboard"), ControlStateNormal);
    showPanel(Panel::Camera, true);
}

void VBPostPublishVC::phizBut()
{
    // The tag is flipped first and the new value decides. From 1 to 0 the keyboard closes and the
    // emoji board shows; from 0 to 1 the text gets the focus.
    const int tag = m_phizButton->tag() == 0 ? 1 : 0;
    m_phizButton->setTag(tag);
    if (tag == 0) {
        m_phizButton->setImage(named("keyboardHighlighted"), ControlStateNormal);
        setEventMarkImage("eventMarkViewNormal@2x.png");
        m_cameraButton->setImage(named("cameraPublishBtnNormal"), ControlStateNormal);
        closeKeyboard();
        showPanel(Panel::Emoji, true);
    } else {
        m_phizButton->setImage(named("commonPhizButHighlighted"), ControlStateNormal);
        // The rest happens in keyboardWillShow, which resets the other two buttons and lifts the
        // bar when the keyboard comes.
        m_publishTextView->becomeFirstResponder();
    }
}

void VBPostPublishVC::emojiTextViewPressed() { m_publishTextView->becomeFirstResponder(); }

void VBPostPublishVC::copiedToWallBtnPressed() { m_copiedToWallBtn->setSelected(!m_copiedToWallBtn->isSelected()); }

// --- Text ------------------------------------------------------------------------------

bool VBPostPublishVC::textFieldShouldChangeCharacters(TextField* field, TextRange, const QString& replacement)
{
    // Whatever the range replaces, the sum must stay within the limit; a
    // deletion always goes through.
    return replacement.isEmpty() || field->text().size() + replacement.size() <= kTitleLimit;
}

bool VBPostPublishVC::textViewShouldChangeText(TextView* textView, TextRange range, const QString& replacement)
{
    // A backspace right after a token takes the whole token (the kit's rule).
    return m_emojiBoard->textViewShouldChangeText(textView, range, replacement);
}

void VBPostPublishVC::textViewDidChange(TextView* textView) { m_emojiBoard->textViewDidChange(textView); }

// --- Media -----------------------------------------------------------------------------

void VBPostPublishVC::photoGoingToFilter() { m_thirdSharebgView->setHidden(false); }

bool VBPostPublishVC::takeMedia(const QImage& picture, const QUrl& movie)
{
    // The base class decides first; a refused medium leaves the share row as it was.
    if (!ComposerMedia::takeMedia(picture, movie))
        return false;
    // The share row goes with a video and comes back with a photo, ticks and all.
    m_thirdSharebgView->setHidden(!movie.isEmpty());
    return true;
}

// --- Share paths -----------------------------------------------------------------------

void VBPostPublishVC::usableSharePathsFetchAction() { m_shareRow->fetchBoundRecord(); }

void VBPostPublishVC::setPathsSelectedWhenUsable() { m_shareRow->setPathsSelectedWhenUsable(); }

void VBPostPublishVC::refreshButtonStatusViaSelectedSharePathsAndBoundRecord() { m_shareRow->applyPictures(true); }

void VBPostPublishVC::boundOKWithButtonType(int buttonType) { m_shareRow->boundOKWithButtonType(buttonType); }

// --- Guide -----------------------------------------------------------------------------

void VBPostPublishVC::copiedToWallTraining()
{
    // Both the builder and the tap handler reach the page through this pointer, so a tap that
    // arrives after the page is gone does nothing.
    QPointer<VBPostPublishVC> self(this);
    View* shown = ShellOverlay::addOnceInTurn(QString::fromLatin1(kGuideKey), [self]() -> ShellOverlay::InTurn {
        const bool small = !ShellOverlay::isTallScreen();
        auto* guide = new ImageView(QRectF(0, 0, 320, small ? 480 : 568));
        guide->setImage(named(small ? "copiedToWallGuideImageI4" : "copiedToWallGuideImageI5"));
        return ShellOverlay::guidePicture(
            guide,
            [self](const QPointF& at) {
                if (self)
                    self->copiedToWallGuidePressed(at);
            },
            // Inside the close zone on either screen (and any point elsewhere).
            QPointF(290, DataCenter::singleton().screenType() == 2 ? 208 : 294));
    });
    if (shown)
        m_guideIV = static_cast<ImageView*>(shown);
}

void VBPostPublishVC::copiedToWallGuidePressed(const QPointF& p)
{
    if (!m_guideIV)
        return;
    // Both zones are 60 high and reach from x = 260 to the right edge. The point (290, 294) lies
    // midway in the tall band of 264 to 324, and (290, 208) midway in the short one of 178 to 238.
    // A tap elsewhere leaves the guide up.
    const bool close = ShellOverlay::isTallScreen() ? p.x() > 260 && p.y() > 264 && p.y() < 324
                                                    : p.x() > 260 && p.y() > 178 && p.y() < 238;
    if (!close)
        return;
    ShellOverlay::removeAndRelease(m_guideIV);
    // Cleared before the hook runs, so that a further tap finds no guide and the hook cannot be
    // called twice for one guide.
    m_guideIV = nullptr;
    copiedToWallGuideClosed();
}

// --- Submit ----------------------------------------------------------------------------

void VBPostPublishVC::commonTipsView(const QString& text) { VBPoboTipsView::poboTipsWithText(text); }

void VBPostPublishVC::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBPostPublishVC::LoginSuccessed));
}

std::shared_ptr<VBPostPublishEntity> VBPostPublishVC::publishEntity() const
{
    // Each call builds a new entity from the fields as they stand. The share paths are copied too,
    // so ticks changed on the page afterwards do not reach a post already queued.
    auto entity = std::make_shared<VBPostPublishEntity>();
    fillMedia(*entity);
    const bool video = !movieURL().isEmpty();
    entity->setBoundRecord(boundRecord());
    // A video is not shared: its hidden row's ticks stay behind on the page.
    entity->setSelectedSharePaths(video ? std::make_shared<VBUserSelectedSharePaths>()
                                        : std::make_shared<VBUserSelectedSharePaths>(*selectedSharePaths()));
    const QString title = m_titleTextField ? m_titleTextField->text() : QString();
    const QString body = m_publishTextView ? m_publishTextView->text() : QString();
    entity->setTitle(title);
    // An empty body is replaced by the title: title "Hello" with no body gives the text "Hello". A
    // body of spaces is not empty and is kept.
    entity->setText(body.isEmpty() ? title : body);
    // Reads the text back from the entity, so it must follow setText to pick up the title used in
    // place of an empty body.
    entity->setShareContent(entity->text());
    entity->setGroupID(m_groupID);
    // Holds the ID of the chosen tag, or 0 after a tag was tapped a second time.
    entity->setTagID(m_selectedTagID);
    entity->setCopiedToWall(m_copiedToWallBtn && m_copiedToWallBtn->isSelected());
    if (const auto& user = VovePortal::share().user())
        entity->setCreaterID(user->woid());
    return entity;
}

void VBPostPublishVC::rightButtonTapAction()
{
    VovePortal& portal = VovePortal::share();
    if (!portal.isLogin()) {
        // The tap ends with the login request: nothing is checked or queued, and the fields keep
        // what was typed.
        confirmButtonAction();
        return;
    }
    // A layout without a title field can't get past this test, so a subclass that drops the field
    // needs its own rightButtonTapAction, as the help page has.
    if (!m_titleTextField || m_titleTextField->text().isEmpty()) {
        commonTipsView(kNoTitleTip);
        return;
    }
    // The service's staff account may post pictures, never videos.
    const qint64 staff = Settings::instance().staffWoId();
    // A staff ID of 0 turns the rule off; otherwise a member whose ID converts to 0 would be taken
    // for staff.
    if (!movieURL().isEmpty() && staff != 0 && portal.user() && toInteger(portal.user()->woid()) == staff) {
        commonTipsView(kStaffVideoTip);
        return;
    }
    m_publishTextView->resignFirstResponder();
    // The entity is complete before the page leaves, so the upload doesn't depend on the text
    // fields or the media held here.
    VBPublishModel::addTaskToPublishQueue(publishEntity());
    leave();
}

void VBPostPublishVC::leave()
{
    NavigationController* navi = navigationController();
    if (!navi)
        return;
    // Read now: a quick upload may end, and the entrance be reset, before
    // the page is off the stack.
    switch (DataCenter::singleton().publishEntrance()) {
    // From entrance 1 the whole stack is unwound to its root, past any page that led to the
    // composer.
    case 1:
        navi->popToRootViewController(true);
        break;
    case 3:
        // A subclass can decline the group page; from entrance 3 it then goes back a single step,
        // as in the default case.
        if (!showsGroupAfterPublish()) {
            navi->popViewController(true);
            break;
        }
        if (ViewController* group = ScreenRegistry::create(QStringLiteral("VBGroupDetailVC"))) {
            // The page is created by class name and its type is not known here, so its properties
            // are set by name, before the push makes it load.
            ScreenRegistry::set(group, "groupID", m_groupID);
            ScreenRegistry::set(group, "enterType", QStringLiteral("postGuide"));
            navi->pushViewController(group, true);
        }
        break;
    default:
        navi->popViewController(true);
        break;
    }
}
