/*
 * Builds a 320 x 40 strip and moves it up or down over one second, while a tap on its button is
 * passed to the delegate if there is one. The direction of the last slide is kept in m_isShowing,
 * which starts false, so a call to hide does nothing until the bar has been shown once.
 */
#include "widgets/AddCommentView.h"

#include "core/session/DataCenter.h"
#include "platform/interaction/Animation.h"

#include <QPointer>

using namespace platform;

AddCommentView::AddCommentView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    setBackgroundColor(Color(QColor(170, 170, 170)).withAlpha(0.8));
    auto* container = new View(QRectF(0, 0, 320, 40));
    container->setBackgroundColor(Color::clearColor());
    addSubview(container);
    m_headImageView = new ImageView(QRectF(20, 7, 26, 26));
    m_headImageView->setImage(Image::named(QStringLiteral("commonHeadDefaultView@2x.png")));
    container->addSubview(m_headImageView);
    m_addButton = new Button(QRectF(54, 5, 240, 30));
    m_addButton->setBackgroundColor(Color::whiteColor());
    m_addButton->setCornerRadius(7);
    m_addButton->setClipsToBounds(true);
    m_addButton->setTitle(QStringLiteral("我也来评一个"), ControlStateNormal);
    m_addButton->titleLabel()->setFont(Font::helveticaLight(15));
    m_addButton->setTitleColor(colorWithHex(0xB7B7B7), ControlStateNormal);
    m_addButton->addTarget(this, [this](Control*) { addbuttonPress(); }, ControlEventTouchUpInside);
    container->addSubview(m_addButton);
}

void AddCommentView::isHidden(bool hide)
{
    // On a screen 568 points high the bar rests at y 568 when out and at y 528 when in.
    const qreal s = DataCenter::screenSize().height();
    QPointer<AddCommentView> self(this);
    if (hide && m_isShowing) {
        animate(1.0, [self, s] { if (self) self->setFrame(QRectF(0, s, 320, 40)); });
        // The flag turns at once, not when the slide ends, so an opposite call made during the
        // slide is obeyed.
        m_isShowing = false;
    } else if (!hide && !m_isShowing) {
        animate(1.0, [self, s] { if (self) self->setFrame(QRectF(0, s - 40, 320, 40)); });
        m_isShowing = true;
    }
}

void AddCommentView::addbuttonPress()
{
    if (auto* d = m_delegate.get())
        d->AddComment();
}
