/*
 * Builds full-window prompts around a small centred box. The constructor makes the parts common to
 * them, and each static factory then fills in pictures, text and positions for its kind. The
 * caller sets a delegate and calls show(); a press on the close button only tells the delegate,
 * which has to call hide() itself. Picture and label get no position before the factory runs, so a
 * new kind must place both.
 */
#include "core/shell/PromptView.h"

#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Overlay.h"
#include "platform/ui/Font.h"

#include <limits>

using namespace platform;

PromptViewDelegate::~PromptViewDelegate() = default;

namespace {
constexpr qreal kBoxWidth = 185;
constexpr qreal kBoxHeight = 115;
} // namespace

PromptView::PromptView()
{
    const QRectF window = ShellOverlay::appWindowBounds();
    // The view's own coordinates start at 0,0 while it covers the window. In a window of 320 x 480
    // the box is centred at (160, 240) and reaches from x 67.5 to 252.5.
    setBounds(QRectF(QPointF(0, 0), window.size()));
    setCenter(window.center());

    m_contentView = new View(QRectF(0, 0, kBoxWidth, kBoxHeight));
    m_contentView->setCenter(QPointF(width() / 2, height() / 2));
    addSubview(m_contentView);
    addItemsToView(m_contentView);
}

void PromptView::addItemsToView(View* view)
{
    const qreal w = view->width();
    const qreal h = view->height();

    // The order of adding is the stacking order: the background lies lowest and the close button,
    // added last, on top.
    m_backgroundIV = new ImageView(QRectF(0, 0, kBoxWidth, kBoxHeight));
    m_backgroundIV->setCenter(QPointF(w / 2, h / 2));
    view->addSubview(m_backgroundIV);

    m_imageView = new ImageView;
    view->addSubview(m_imageView);

    m_label = new Label;
    m_label->setBounds(QRectF(0, 0, w - 40, 20));
    m_label->setTextColor(Qt::white);
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setFont(Font::helveticaLight(15));
    view->addSubview(m_label);

    m_closeButton = new Button(ButtonType::Custom);
    m_closeButton->setBounds(QRectF(0, 0, 44, 44));
    m_closeButton->setCenter(QPointF(w - 17, 17));
    // A large touch area around a small picture: 44 less 11 on either side leaves 22 points for
    // the image. Centred at (168, 17) in the 185-wide box, the button reaches 5 points past its
    // top and right edges.
    m_closeButton->setContentEdgeInsets(EdgeInsets{11, 11, 11, 11});
    m_closeButton->setImage(Image::named(QStringLiteral("commonLoadingClose@2x.png")));
    m_closeButton->setAdjustsImageWhenHighlighted(false);
    m_closeButton->addTarget(this, [this](Control* sender) { closeButtonPressed(sender); },
                             ControlEventTouchUpInside);
    // Escape does what a press does, but not while the close button is hidden.
    platform::setEscapeAction(this, [this] {
        if (m_closeButton && !m_closeButton->isHidden())
            closeButtonPressed(m_closeButton);
    });
    view->addSubview(m_closeButton);
}

PromptViewDelegate* PromptView::delegate() const
{
    // A plain pointer cannot tell that its object is gone; the guard can. A delegate that is no
    // QObject has no guard and must be unset before it dies.
    if (m_delegateIsObject && !m_delegateGuard)
        return nullptr;
    return m_delegate;
}

void PromptView::setDelegate(PromptViewDelegate* delegate)
{
    m_delegate = delegate;
    // The delegate interface does not derive from QObject, so only a run-time cast finds out
    // whether this one can be guarded. PromptManager is both.
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

void PromptView::closeButtonPressed(Control*)
{
    if (PromptViewDelegate* d = delegate())
        d->closeButtonPressedOnPromptView(this);
}

void PromptView::show()
{
    ShellOverlay::addToAppWindow(this);
    if (m_imageView)
        m_imageView->startAnimating();
}

void PromptView::hide()
{
    if (m_imageView)
        m_imageView->stopAnimating();
    // The view is given up here, so the caller should drop its pointer, as PromptManager does with
    // its slots.
    ShellOverlay::removeAndRelease(this);
}

// Measures with the current text, font and width, so set those first. The size may change, so the
// factories centre the label afterwards.
void PromptView::fitLabel()
{
    m_label->setNumberOfLines(2);
    // No height limit: the text decides it.
    m_label->setSize(m_label->sizeThatFits(QSizeF(m_label->width(), std::numeric_limits<float>::max())));
}

PromptView* PromptView::loadingPromptView()
{
    auto* p = new PromptView;
    const qreal w = p->m_contentView->width();
    const qreal h = p->m_contentView->height();
    p->m_backgroundIV->setImage(Image::named(QStringLiteral("loading_bg.png")));
    p->m_imageView->setBounds(QRectF(0, 0, 53, 41));
    p->m_imageView->setCenter(QPointF(w / 2, h / 2));
    QList<Image> frames;
    for (int i = 1; i <= 8; ++i)
        frames << Image::named(QStringLiteral("loading_%1.png").arg(i));
    p->m_imageView->setAnimationImages(frames);
    // One second for all eight frames, 0.125 s each.
    p->m_imageView->setAnimationDuration(1.0);
    p->m_label->setText(QStringLiteral("马上就好啦..."));
    const QPointF image = p->m_imageView->center();
    // Places the text just under the picture: 57.5 + 20.5 + 20 - 5 = 93, so the 20-high label runs
    // from 83 to 103 in the 115-high box.
    p->m_label->setCenter(QPointF(image.x(), image.y() + p->m_imageView->height() / 2 + p->m_label->height() - 5));
    return p;
}

PromptView* PromptView::netErrorPromptView()
{
    auto* p = new PromptView;
    const qreal w = p->m_contentView->width();
    const qreal h = p->m_contentView->height();
    p->m_backgroundIV->setImage(Image::named(QStringLiteral("commonLinkErbackground@2x.png")));
    p->m_imageView->removeFromSuperview();
    p->m_imageView->deleteLater();
    // Cleared at once because deleteLater() acts later; show() and hide() test this pointer before
    // they animate.
    p->m_imageView = nullptr;
    p->m_label->setText(QStringLiteral("网络有点不给力~"));
    p->m_label->setCenter(QPointF(w / 2, h / 2));
    return p;
}

PromptView* PromptView::textPromptView(const QString& text)
{
    auto* p = new PromptView;
    const qreal w = p->m_contentView->width();
    const qreal h = p->m_contentView->height();
    p->m_backgroundIV->setImage(Image::named(QStringLiteral("loading_bg.png")));
    p->m_imageView->setBounds(QRectF(0, 0, 37, 37));
    p->m_imageView->setCenter(QPointF(w / 2, h / 2 - 5));
    p->m_imageView->setImage(Image::named(QStringLiteral("37x-Checkmark")));
    p->m_label->setText(text);
    p->fitLabel();
    p->m_label->setCenter(QPointF(w / 2, h / 2 + 30));
    return p;
}

PromptView* PromptView::MSXPromptViewWithCoinCount(int count)
{
    auto* p = new PromptView;
    View* box = p->m_contentView;
    box->setBounds(QRectF(0, 0, 170, 100));
    box->setCornerRadius(15);
    // The background was made for the 185 x 115 box and is not resized; clipping cuts it to 170 x
    // 100 and to the round corners.
    box->setClipsToBounds(true);
    const qreal w = box->width();
    const qreal h = box->height();
    p->m_backgroundIV->setBackgroundColor(Color::white(1.0, 0.95));
    p->m_imageView->setBounds(QRectF(0, 0, 40, 40));
    p->m_imageView->setCenter(QPointF(w / 2, h / 2 + 15));
    p->m_imageView->setImage(Image::named(QStringLiteral("goldBigImage")));
    p->m_label->setText(QStringLiteral("+%1").arg(count));
    // The common white text would vanish on this nearly white ground.
    p->m_label->setTextColor(colorWithHex(0xF96B61));
    p->m_label->setFont(Font::helveticaLight(24));
    p->fitLabel();
    // The number stands above the coin: centres at (77, 30) and (85, 65) in the smaller box.
    p->m_label->setCenter(QPointF(w / 2 - 8, h / 2 - 20));
    return p;
}
