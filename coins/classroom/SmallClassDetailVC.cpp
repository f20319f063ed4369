/*
 * Fetches one article and shows it in a scrolling page. viewDidLoad builds the scroll view, the
 * body and a spare text view used only for measuring, then starts the request. The reply is kept
 * in a map, passed to the body, and measured to set the body's height and the scrolling range. The
 * body reports a tap on the author's head back to this page, which opens that author's timeline.
 */
#include "coins/classroom/SmallClassDetailVC.h"

#include "core/net/NetOperation.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {
// The author card and the picture above the text's backing.
constexpr qreal kCardAndPicture = 61 + 320;
} // namespace

SmallClassDetailVC::SmallClassDetailVC(QObject* parent) : MainBaseViewController(parent) {}

SmallClassDetailVC::~SmallClassDetailVC()
{
    // The body is a child of the scroll view, not of this object, so it is told to forget the page
    // in case it outlives it.
    if (m_smallClassDetailCell)
        m_smallClassDetailCell->setDelegate(nullptr);
    NetOperation::cancelSlot(m_getSmallClassRequest);
    // The measuring view was never added to a parent view, so the page deletes it itself. Deleting
    // is harmless when the view never loaded, as the pointer is then null.
    delete m_emojiView;
}

void SmallClassDetailVC::loadView()
{
    setView(screenRootFromLayout(QStringLiteral("SmallClassDetailVC")));
}

void SmallClassDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵小课堂"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    m_classDetailScrollView = view()->findChild<ScrollView*>(QStringLiteral("classDetailScrollView"));
    // When the layout has no scroll view of that name, one is made in code, so the rest can rely
    // on having it.
    if (!m_classDetailScrollView) {
        m_classDetailScrollView = new ScrollView(view()->bounds());
        view()->addSubview(m_classDetailScrollView);
    }
    // The layout is drawn for the tall screen; the page fills whichever it has.
    m_classDetailScrollView->setFrame(view()->bounds());
    m_classDetailScrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_classDetailScrollView->setBackgroundColor(Color::clearColor());
    m_classDetailScrollView->setContentInsetTop(64);

    m_smallClassDetailCell = SmallClassDetailCell::create();
    m_smallClassDetailCell->setDelegate(this);
    m_classDetailScrollView->addSubview(m_smallClassDetailCell);

    // Measures only; never shown.
    m_emojiView = SmallClassDetailCell::makeTextView();

    // Started only after the body and the measuring view exist, since the reply handler fills the
    // one and measures with the other.
    getSmallClassInfo();
    PromptManager::showLoadingPromptView();
}

void SmallClassDetailVC::getSmallClassInfo()
{
    // A repeated call gives up the request before it, so only the newest one can fill the page.
    NetOperation::cancelSlot(m_getSmallClassRequest);
    QPointer<SmallClassDetailVC> self(this);
    // The id is read at this moment; calling setClassId later does not fetch again by itself.
    m_getSmallClassRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("article/detail"), QVariantMap{{QStringLiteral("articleId"), m_classId}},
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // The page may be gone when the reply comes, hence the guarded pointer. The operation
            // is compared with the stored one to drop a late reply from a replaced request, and a
            // code other than 0 leaves the page as it was.
            if (!self || self->m_getSmallClassRequest.get() != &op || code != 0)
                return;
            const QVariant data = reply.value(QStringLiteral("data"));
            // A reply without its article changes nothing.
            if (data.typeId() != QMetaType::QVariantMap)
                return;
            self->m_classDetailDic = data.toMap();
            if (self->m_smallClassDetailCell)
                self->m_smallClassDetailCell->setClassDict(self->m_classDetailDic);
            self->getDetailScrollViewSize();
        },
        {});
}

void SmallClassDetailVC::getDetailScrollViewSize()
{
    if (!m_emojiView || !m_smallClassDetailCell || !m_classDetailScrollView)
        return;
    m_emojiView->setEmojiString(textFor(m_classDetailDic, QStringLiteral("content")));
    m_emojiView->sizeToFit();
    // Adds everything above and below the text, where kCardAndPicture is 381. For a text 100 high
    // at y 10 this is 10 + 100 + 381 + 20 = 511.
    const qreal h = m_emojiView->y() + m_emojiView->height() + kCardAndPicture + SmallClassDetailCell::kTextBottom;
    m_smallClassDetailCell->setHeight(h);
    const bool tallPhone = ShellOverlay::isTallScreen();
    // The body keeps the height h on both kinds of screen; only the scrolling range grows. In the
    // example above it is 511 on the tall screen and 511 + 88 = 599 on others.
    m_classDetailScrollView->setContentSize(QSizeF(view()->width(), tallPhone ? h : h + kExtraBottom));
}

void SmallClassDetailVC::classHeadImagePressed(const QVariant& authorId)
{
    // Nobody to open before the article has come.
    if (isNil(authorId))
        return;
    member_timeline::open(this, authorId);
}
