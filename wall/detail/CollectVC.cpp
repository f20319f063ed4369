/*
 * Shows one picture over the whole screen: a tap closes it, a long press saves it, and the button
 * sends the collect call and closes. The picture is handed in before the view loads; viewDidLoad
 * then takes its views from the layout, or builds them when the layout has none. Collecting needs
 * a login: without one the button shows a prompt whose confirmation opens the login, and the page
 * stays open.
 */
#include "wall/detail/CollectVC.h"

#include "core/net/NetLayer.h"
#include "core/session/CoreHooks.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

CollectVC::CollectVC(const Image& image, QObject* parent) : OtherBaseViewController(parent), m_image(image) {}

void CollectVC::loadView()
{
    const QSizeF screen = ShellOverlay::screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    applyNibLayout(QStringLiteral("CollectVC"), root);
    // Set again after the layout, so the root fills the screen whatever size the layout gave it.
    root->setFrame(QRectF(QPointF(0, 0), screen));
    setView(root);
}

void CollectVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    const qreal screenHeight = view()->height();
    m_imageView = view()->findChild<ImageView*>(QStringLiteral("imageView"));
    if (!m_imageView) {
        m_imageView = new ImageView;
        view()->addSubview(m_imageView);
    }
    m_imageView->setFrame(view()->bounds());
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_imageView->setImage(m_image);
    m_imageView->setUserInteractionEnabled(true);
    new TapGestureRecognizer(m_imageView, [this](GestureRecognizer*) { imagePressed(); });
    new LongPressGestureRecognizer(m_imageView, [this](GestureRecognizer* press) {
        // A hold passes through several states; acting on Began alone saves one copy for each
        // press.
        if (press->state() == GestureState::Began)
            saveImageToPhotosAlbum();
    });

    m_collectButton = view()->findChild<Button*>(QStringLiteral("collectButton"));
    if (!m_collectButton) {
        m_collectButton = new Button(ButtonType::Custom);
        m_collectButton->setFrame(QRectF(120, 0, 80, 34));
        view()->addSubview(m_collectButton);
    }
    m_collectButton->setTitle(QStringLiteral("收藏"), ControlStateNormal);
    m_collectButton->setTitleColor(Color::whiteColor(), ControlStateNormal);
    m_collectButton->titleLabel()->setFont(Font::helveticaLight(15));
    m_collectButton->setBackgroundColor(Color::colorWithHex(0x000000, 0.4));
    m_collectButton->setBorderWidth(1);
    m_collectButton->setBorderColor(Color::whiteColor());
    m_collectButton->setCornerRadius(7);
    // Only y is overridden; x and size stay as laid out. A view 568 high puts the button's top at
    // 500.
    m_collectButton->setY(screenHeight - kCollectButtonBottomGap);
    m_collectButton->addTarget(this, [this](Control*) { collectBtnPressed(); }, ControlEventTouchUpInside);
    view()->bringSubviewToFront(m_collectButton);
}

void CollectVC::collectBtnPressed()
{
    if (!VovePortal::share().isLogin()) {
        // The prompt can outlast this page, so its answer goes through a weak pointer.
        QPointer<CollectVC> self(this);
        corePrompts().showLoginTips([self] {
            if (self)
                self->confirmButtonAction();
        });
        return;
    }
    // The collect call shows its own outcome once the page has gone.
    NetLayer::collectPicWithPicOwnerWoID(m_taId, m_picId, {}, {});
    dismissViewController(false);
}

void CollectVC::imagePressed() { dismissViewController(false); }

void CollectVC::saveImageToPhotosAlbum()
{
    // Read from the view, so what is saved is the picture on show.
    const Image picture = m_imageView ? m_imageView->image() : Image();
    if (picture.isNull())
        return;
    PhotoAlbum::saveImage(picture.uprightPixels(), this,
                          [this](const QString& path, const QString& error) { imageDidFinishSaving(path, error); });
}

void CollectVC::imageDidFinishSaving(const QString&, const QString&) {}

void CollectVC::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &CollectVC::LoginSuccessed));
}
