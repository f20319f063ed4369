/*
 * Implements a push button made of an image view, a title label and a touch glow over a background
 * drawn by the button itself. Titles, colours and pictures are kept in one table per property,
 * keyed by control state, and lookup picks the entry that fits the present state. Nearly all
 * changes of looks and state meet in refresh, which loads the children and asks for layout and
 * drawing. The layout pass then places image and title as one row, and drawRect paints the
 * background with its pressed or disabled look.
 */
#include "platform/ui/Button.h"

#include <QRadialGradient>

namespace platform {

namespace {

class GlowView : public View {
public:
    using View::View;

protected:
    void drawRect(QPainter& p, const QRectF& r) override
    {
        // The light fades from the centre outwards. In a 40-point square the alpha is 230 in the
        // middle, 120 at 10 points out and 0 at 20, so no edge is visible.
        QRadialGradient g(r.center(), r.width() / 2);
        g.setColorAt(0, QColor(255, 255, 255, 230));
        g.setColorAt(0.5, QColor(255, 255, 255, 120));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(r);
    }
};

constexpr qreal kGlowSize = 40.0;

} // namespace

Button::Button(ButtonType type, QWidget* parent) : Control(QRectF(), parent), m_type(type)
{
    init();
}

Button::Button(const QRectF& frame, QWidget* parent) : Control(frame, parent), m_type(ButtonType::Custom)
{
    init();
}

void Button::init()
{
    m_imageView = new ImageView(this);
    m_imageView->setContentMode(ContentMode::Center);
    m_titleLabel = new Label(this);
    m_titleLabel->setFont(Font::systemFont(15));
    m_titleLabel->setTextAlignment(TextAlignment::Left);
    m_titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
    // The glow lies above the picture and the title, so it takes no touches itself.
    m_glow = new GlowView(QRectF(0, 0, kGlowSize, kGlowSize), this);
    m_glow->setUserInteractionEnabled(false);
    m_glow->setHidden(true);
    // Must come last, because refresh writes to all three children.
    refresh();
}

// An entry counts as soon as it exists, even if its value is empty, so storing an empty title for
// a state hides the normal title there. When the state is both highlighted and selected and only a
// selected entry exists, that one is used; with entries for both parts the highlighted one wins.
// The value none is returned only if there is no normal entry either.
template <typename T>
T Button::lookup(const QHash<unsigned, T>& map, unsigned state, const T& none)
{
    // The exact state, then its parts (highlighted, then selected, then
    // disabled), then normal.
    if (map.contains(state))
        return map.value(state);
    if ((state & ControlStateHighlighted) && map.contains(ControlStateHighlighted))
        return map.value(ControlStateHighlighted);
    if ((state & ControlStateSelected) && map.contains(ControlStateSelected))
        return map.value(ControlStateSelected);
    if ((state & ControlStateDisabled) && map.contains(ControlStateDisabled))
        return map.value(ControlStateDisabled);
    return map.value(ControlStateNormal, none);
}

void Button::setTitle(const QString& title, unsigned state)
{
    m_titles.insert(state, title);
    refresh();
}

QString Button::titleForState(unsigned state) const
{
    return lookup(m_titles, state, QString());
}

void Button::setTitleColor(const QColor& color, unsigned state)
{
    m_titleColors.insert(state, color);
    refresh();
}

QColor Button::titleColorForState(unsigned state) const
{
    // The fallback matters only when the table has no entry for the state, its parts or normal. A
    // system button then uses its tint, or grey when disabled; other types use white.
    QColor fallback = m_type == ButtonType::System ? m_tint : QColor(Qt::white);
    if (m_type == ButtonType::System && (state & ControlStateDisabled))
        fallback = QColor(0x8E, 0x8E, 0x93);
    QColor c = lookup(m_titleColors, state, fallback);
    // A colour stored for exactly this state is shown as it is. Otherwise the pressed title keeps
    // a fifth of its alpha, so an opaque tint ends at 0.2.
    if (m_type == ButtonType::System && !m_titleColors.contains(state) && (state & ControlStateHighlighted)) {
        // The system button fades its title while pressed.
        c.setAlphaF(c.alphaF() * 0.2f);
    }
    return c;
}

void Button::setTitleShadowColor(const QColor& color, unsigned state)
{
    m_titleShadowColors.insert(state, color);
    refresh();
}

void Button::setImage(const Image& image, unsigned state)
{
    m_images.insert(state, image);
    refresh();
}

Image Button::imageForState(unsigned state) const
{
    return lookup(m_images, state, Image());
}

void Button::setBackgroundImage(const Image& image, unsigned state)
{
    m_backgrounds.insert(state, image);
    refresh();
}

Image Button::backgroundImageForState(unsigned state) const
{
    return lookup(m_backgrounds, state, Image());
}

// Insets move the children but leave their content alone, so a layout pass is enough and refresh
// is not needed.
void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool on)
{
    m_adjustsWhenHighlighted = on;
    refresh();
}

void Button::setAdjustsImageWhenDisabled(bool on)
{
    m_adjustsWhenDisabled = on;
    refresh();
}

void Button::setShowsTouchWhenHighlighted(bool on)
{
    m_showsTouch = on;
    refresh();
}

bool Button::isGlowing() const
{
    return !m_glow->isHidden();
}

void Button::setTintColor(const QColor& color)
{
    m_tint = color;
    refresh();
}

// The children already show the new state when the base class gets its turn.
void Button::stateChanged()
{
    refresh();
    Control::stateChanged();
}

// Reads everything afresh from the tables for the present state. It must run after any change to a
// table, the tint or an adjust flag, because the children keep their old content until then.
void Button::refresh()
{
    const unsigned s = state();
    m_titleLabel->setText(titleForState(s));
    m_titleLabel->setTextColor(titleColorForState(s));
    // An invalid colour means that no shadow was set, and the label is then told to draw none.
    const QColor shadow = lookup(m_titleShadowColors, s, QColor());
    m_titleLabel->setTextShadowColor(shadow.isValid() ? std::optional<QColor>(shadow) : std::nullopt);
    Image img = imageForState(s);
    const bool ownHighlighted = m_images.contains(s) && (s & ControlStateHighlighted);
    if (!img.isNull() && m_type == ButtonType::Custom) {
        // Without its own picture for the state, a pressed button darkens
        // its picture and a disabled one pales it.
        if ((s & ControlStateHighlighted) && m_adjustsWhenHighlighted && !ownHighlighted
            && !m_images.contains(ControlStateHighlighted)) {
            // The pixels are brought upright first, because the image built from them below
            // carries only pixels and scale.
            img = Image(img.uprightPixels(), img.scale());
            QImage px = img.pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&px);
            // SourceAtop tints only where the picture has pixels, so transparent corners stay
            // clear. Black at alpha 85 takes away a third of the brightness: a white pixel goes
            // from 255 to 170.
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.fillRect(px.rect(), QColor(0, 0, 0, 85));
            // The painter has to finish before the pixels are handed to a new Image.
            p.end();
            img = Image(px, img.scale());
        } else if ((s & ControlStateDisabled) && m_adjustsWhenDisabled && !m_images.contains(ControlStateDisabled)) {
            m_imageView->setAlpha(0.5);
        }
    }
    // Undoes the paling once the button is enabled again; without this the picture would stay at
    // half strength, since alpha belongs to the image view and not to the picture.
    if (!((s & ControlStateDisabled) && m_adjustsWhenDisabled && !m_images.contains(ControlStateDisabled)))
        m_imageView->setAlpha(1.0);
    // A system button uses its picture as a stencil in the title colour, so it fades and greys
    // together with the title.
    if (m_type == ButtonType::System && !img.isNull()) {
        img = img.tinted(titleColorForState(s));
    }
    m_imageView->setImage(img);
    m_glow->setHidden(!(m_showsTouch && isHighlighted()));
    setNeedsLayout();
    setNeedsDisplay();
}

QSizeF Button::titleSize() const
{
    // An empty title takes no room at all, so a button with only a picture is not widened by the
    // label.
    if (m_titleLabel->text().isEmpty())
        return QSizeF(0, 0);
    return m_titleLabel->sizeThatFits(QSizeF(kTextNoLimit, kTextNoLimit));
}

QSizeF Button::imageSize() const
{
    const Image img = currentImage();
    return img.isNull() ? QSizeF(0, 0) : img.size();
}

// Gives the left edge for content of width w. In an area from 0 to 100 with w = 60 that is 0 for
// left, 20 for centre and 40 for right; Fill starts at the left. If w is wider than the area,
// centring lets it stick out equally on both sides.
static qreal alignX(ContentHorizontalAlignment a, const QRectF& area, qreal w)
{
    switch (a) {
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
        return area.left();
    case ContentHorizontalAlignment::Right:
        return area.right() - w;
    case ContentHorizontalAlignment::Center:
        break;
    }
    return area.left() + (area.width() - w) / 2;
}

static qreal alignY(ContentVerticalAlignment a, const QRectF& area, qreal h)
{
    switch (a) {
    case ContentVerticalAlignment::Top:
    case ContentVerticalAlignment::Fill:
        return area.top();
    case ContentVerticalAlignment::Bottom:
        return area.bottom() - h;
    case ContentVerticalAlignment::Center:
        break;
    }
    return area.top() + (area.height() - h) / 2;
}

// Picture and title are aligned as one row, picture first. In a content width of 100, a picture of
// 20 and a title of 40 make a row of 60, so the picture starts at 20 and the title at 40.
// titleRectForContentRect must use the same sum, or the two would overlap or drift apart.
QRectF Button::imageRectForContentRect(const QRectF& contentRect) const
{
    const QSizeF is = imageSize();
    if (is.isEmpty())
        return QRectF();
    const QRectF area = m_imageInsets.inset(contentRect);
    QSizeF ts = titleSize();
    // A title too long for the row counts only with the room beside the picture, as it will be cut
    // or wrapped there. Otherwise centring would push the picture out to the left.
    ts.setWidth(qMin(ts.width(), qMax<qreal>(0, contentRect.width() - is.width())));
    QSizeF s = is;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill)
        s.setHeight(area.height());
    const qreal x = alignX(contentHorizontalAlignment(), area, s.width() + ts.width());
    return QRectF(x, alignY(contentVerticalAlignment(), area, s.height()), s.width(), s.height());
}

QRectF Button::titleRectForContentRect(const QRectF& contentRect) const
{
    QSizeF ts = titleSize();
    if (ts.isEmpty())
        return QRectF();
    const QSizeF is = imageSize();
    // Each part is aligned in its own inset area, so a title inset moves the title and leaves the
    // picture alone. When centred, a left inset of 10 shifts the title by only 5, since the area
    // also gets narrower.
    const QRectF area = m_titleInsets.inset(contentRect);
    const qreal room = qMax<qreal>(0, area.width() - is.width());
    // A title allowed more than one line wraps where it does not fit.
    if (ts.width() > room && m_titleLabel->numberOfLines() != 1)
        ts.setHeight(m_titleLabel->sizeThatFits(QSizeF(room, kTextNoLimit)).height());
    ts.setWidth(qMin(ts.width(), room));
    const qreal x = alignX(contentHorizontalAlignment(), area, is.width() + ts.width()) + is.width();
    return QRectF(x, alignY(contentVerticalAlignment(), area, ts.height()), ts.width(), ts.height());
}

QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const QSizeF is = imageSize();
    const QSizeF ts = titleSize();
    QSizeF s(is.width() + ts.width(), qMax(is.height(), ts.height()));
    const Image bg = currentBackgroundImage();
    if (!bg.isNull())
        s = s.expandedTo(bg.size());
    s += QSizeF(m_contentInsets.left + m_contentInsets.right, m_contentInsets.top + m_contentInsets.bottom);
    if (m_type == ButtonType::System && s.height() < 30)
        s.setHeight(30);
    return s;
}

void Button::layoutSubviews()
{
    const QRectF content = m_contentInsets.inset(bounds());
    // The picture's own transform (set by a screen) is kept: only its
    // centre and size are set here.
    const QRectF ir = imageRectForContentRect(content);
    m_imageView->setBounds(QRectF(QPointF(0, 0), ir.size()));
    m_imageView->setCenter(ir.center());
    // A part without size is hidden rather than left behind as an empty view.
    m_imageView->setHidden(ir.isEmpty());
    const QRectF tr = titleRectForContentRect(content);
    m_titleLabel->setFrame(tr);
    m_titleLabel->setHidden(tr.isEmpty());
    m_glow->setCenter(bounds().center());
    bringSubviewToFront(m_glow);
}

void Button::drawRect(QPainter& painter, const QRectF&)
{
    const Image bg = currentBackgroundImage();
    if (bg.isNull())
        return;
    qreal opacity = 1.0;
    Image shown = bg;
    const unsigned s = state();
    // Darkens the background only if neither the highlighted state nor the exact present state has
    // a picture of its own.
    if ((s & ControlStateHighlighted) && m_adjustsWhenHighlighted && !m_backgrounds.contains(ControlStateHighlighted)
        && !m_backgrounds.contains(s) && m_type == ButtonType::Custom) {
        bg.draw(painter, bounds());
        QImage px = bg.uprightPixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&px);
        // SourceIn keeps just the picture's shape and fills it with translucent black. Drawn over
        // the background, this shade darkens the visible parts and leaves the transparent ones
        // clear.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(px.rect(), QColor(0, 0, 0, 85));
        p.end();
        Image shade = Image(px, bg.scale());
        // The shade must stretch with the same cap insets as the background, or its rounded
        // corners would not lie on those beneath.
        if (bg.isResizable())
            shade = shade.resizableImage(bg.capInsets());
        shade.draw(painter, bounds());
        return;
    }
    if ((s & ControlStateDisabled) && m_adjustsWhenDisabled && !m_backgrounds.contains(ControlStateDisabled))
        opacity = 0.5;
    shown.draw(painter, bounds(), opacity);
}

} // namespace platform
