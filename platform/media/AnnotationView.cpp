/*
 * Draws the views that stand on a map's coordinates and the bubble that opens over one of them.
 * The two share accessory views: setAccessory parks an accessory hidden under its annotation view,
 * CalloutView::present moves it into the bubble through lend, and dismiss returns it through
 * giveBack. Whichever of the two views goes first, its destructor settles what happens to
 * accessories on loan. The bubble's size comes from measure and its contents are placed by
 * layoutSubviews, and both must count margins and spacing alike.
 */
#include "platform/media/AnnotationView.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "platform/interaction/Animation.h"
#include "platform/media/MapView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PixelAlign.h"

namespace platform {

// --- AnnotationView ---

AnnotationView::AnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent)
    : View(QRectF(0, 0, 24, 24), parent), m_annotation(std::move(annotation)), m_reuseIdentifier(reuseIdentifier)
{
}

AnnotationView::~AnnotationView()
{
    // Accessories lent to a callout are not among this view's children.
    for (View* accessory : {m_left.data(), m_right.data()}) {
        if (accessory && accessory->superview() != this) {
            // Taken out of the bubble at once, but deleted only from the event loop, so code still
            // running on the accessory can finish.
            accessory->removeFromSuperview();
            accessory->deleteLater();
        }
    }
}

void AnnotationView::prepareForReuse()
{
    setSelected(false);
}

void AnnotationView::setImage(const Image& image)
{
    m_image = image;
    // A null image clears the picture but leaves the view at its former size.
    if (!image.isNull())
        setBounds(QRectF(QPointF(0, 0), image.size()));
    setNeedsDisplay();
}

void AnnotationView::setLeftCalloutAccessoryView(View* view)
{
    setAccessory(m_left, view);
}

void AnnotationView::setRightCalloutAccessoryView(View* view)
{
    setAccessory(m_right, view);
}

void AnnotationView::setAccessory(QPointer<View>& slot, View* view)
{
    // Setting the same view again must stop here, or the steps below would delete the accessory
    // that is to be kept.
    if (slot == view)
        return;
    MapView* map = mapView();
    CalloutView* callout = map ? map->calloutView() : nullptr;
    const bool shown = callout && callout->annotationView() == this;
    // Dismissing before the swap makes the callout hand back the old accessory and forget it, so
    // it holds no pointer to a view about to be deleted.
    if (shown)
        callout->dismiss();
    if (View* old = slot.data()) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    slot = view;
    if (view) {
        // Stays hidden under this view until lend shows it in a callout.
        view->setHidden(true);
        addSubview(view);
    }
    // The dismissal above closed the bubble, so the map is asked to open it again, now with the
    // new accessory in its slot.
    if (shown)
        map->presentCallout(this);
}

// Searches upwards because the map need not be the direct parent. Gives null while the view is in
// no map, which setAccessory takes to mean that no callout is showing.
MapView* AnnotationView::mapView() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* map = qobject_cast<MapView*>(w))
            return map;
    }
    return nullptr;
}

void AnnotationView::drawRect(QPainter& painter, const QRectF& rect)
{
    // On whole device pixels: a pan draws every pin on screen in each frame.
    if (!m_image.isNull())
        m_image.draw(painter, pixelAlignedRect(painter, rect));
}

// --- PinAnnotationView ---

PinAnnotationView::PinAnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent)
    : AnnotationView(std::move(annotation), reuseIdentifier, parent)
{
    // The size matches the picture painted in drawRect. Half its height, 18, is the offset used
    // below, which brings the bottom edge to the coordinate.
    setBounds(QRectF(0, 0, 20, 36));
    // The needle's tip stands on the coordinate.
    setCenterOffset(QPointF(0, -18));
    setCalloutOffset(QPointF(0, 2));
}

void PinAnnotationView::setPinColor(PinColor color)
{
    m_color = color;
    setNeedsDisplay();
}

bool PinAnnotationView::isDropping() const
{
    // Asks the animation system instead of keeping a flag, so an animation it reports on this view
    // counts as a drop.
    return Animations::isAnimating(const_cast<PinAnnotationView*>(this));
}

void PinAnnotationView::drawRect(QPainter& painter, const QRectF& rect)
{
    // One picture per colour and pixel scale, blitted for every pin: a map
    // shows dozens of them on every frame of a pan.
    const QTransform t = painter.combinedTransform();
    // With no more than a shift and a scale, m11 is the scale itself, held to 1 to 4: 2.5 stays
    // 2.5 and 6 becomes 4. Under rotation or shear m11 no longer tells the scale, so 2 is used.
    const qreal scale = t.type() <= QTransform::TxScale && t.m11() > 0 ? qBound<qreal>(1, t.m11(), 4) : 2;
    static QHash<int, Image> pictures;
    // The scale gives 100 to 400, below the step of 1000 between colours, so keys of two colours
    // can't meet: green at 1.5 is 1150.
    const int key = int(m_color) * 1000 + int(scale * 100);
    // A key not seen before gets a null Image here, which the block below fills in through the
    // reference.
    Image& picture = pictures[key];
    if (picture.isNull()) {
        QColor head(0xE0, 0x2F, 0x2F);
        if (m_color == PinColor::Green)
            head = QColor(0x3C, 0xB0, 0x43);
        else if (m_color == PinColor::Purple)
            head = QColor(0x8E, 0x44, 0xC8);
        // The pixel size follows the scale, 40 by 72 at 2, while the scaled painter lets the
        // shapes below keep their 20 by 36 coordinates.
        QImage pixels((QSizeF(20, 36) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter p(&pixels);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const double cx = 10;
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 2.0));
        // The pen's default square cap carries the line half its width further, from 35 to the
        // bottom edge at 36.
        p.drawLine(QPointF(cx, 14), QPointF(cx, 35));
        p.setPen(QPen(head.darker(140), 1.0));
        p.setBrush(head);
        p.drawEllipse(QPointF(cx, 8), 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(cx - 2.5, 5.5), 2, 2);
        // Painting has to end before the pixels are handed on to the Image.
        p.end();
        picture = Image(pixels, scale);
    }
    picture.draw(painter, pixelAlignedRect(painter, QRectF(rect.topLeft(), QSizeF(20, 36))));
}

// --- UserLocationView ---

UserLocationView::UserLocationView(AnnotationPtr annotation, QWidget* parent)
    : AnnotationView(std::move(annotation), QString(), parent)
{
    setBounds(QRectF(0, 0, 22, 22));
    setCanShowCallout(true);
}

void UserLocationView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect.center();
    painter.setPen(Qt::NoPen);
    // Painted from the outside in, each disc covering the middle of the last: a pale halo, then
    // white, then blue, which leaves a white ring 2 wide.
    painter.setBrush(QColor(0x1E, 0x88, 0xE5, 50));
    painter.drawEllipse(c, 10.5, 10.5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(c, 7, 7);
    painter.setBrush(QColor(0x1E, 0x88, 0xE5));
    painter.drawEllipse(c, 5, 5);
}

// --- CalloutView ---

namespace {
// Margin is kept at the left and right edges, padding above and below the content, and spacing
// between an accessory and the text.
constexpr qreal kCalloutMargin = 8;
constexpr qreal kCalloutPadding = 6;
constexpr qreal kCalloutSpacing = 6;
constexpr qreal kCalloutTextWidth = 200;
} // namespace

CalloutView::CalloutView(QWidget* parent) : View(parent)
{
    m_title = new Label(this);
    m_title->setFont(Font::boldSystemFont(15));
    m_subtitle = new Label(this);
    m_subtitle->setFont(Font::systemFont(12));
    setHidden(true);
}

CalloutView::~CalloutView()
{
    // Accessories still on loan are children of the bubble and would be destroyed with it, so they
    // go back first.
    dismiss();
}

QString CalloutView::titleText() const
{
    return m_title->text();
}

QString CalloutView::subtitleText() const
{
    return m_subtitle->text();
}

void CalloutView::present(AnnotationView* view)
{
    // Must run before m_view changes: giveBack returns accessories to whatever m_view names, and
    // would otherwise hand the former view's to the new one.
    dismiss();
    m_view = view;
    if (!view)
        return;
    const AnnotationPtr a = view->annotation();
    m_title->setText(a ? a->title() : QString());
    const QString subtitle = a ? a->subtitle() : QString();
    m_subtitle->setText(subtitle);
    // The hidden state is also what measure and layoutSubviews go by to leave out an empty
    // subtitle.
    m_subtitle->setHidden(subtitle.isEmpty());
    m_left = view->leftCalloutAccessoryView();
    m_right = view->rightCalloutAccessoryView();
    lend(m_left);
    lend(m_right);
    // Texts and accessories have to be in place by now, since measure reads them. The layout is
    // then forced, so the bubble is arranged before it is shown.
    setBounds(QRectF(QPointF(0, 0), measure()));
    setNeedsLayout();
    layoutIfNeeded();
    setHidden(false);
}

void CalloutView::lend(View* accessory)
{
    if (!accessory)
        return;
    addSubview(accessory);
    accessory->setHidden(false);
    if (auto* control = qobject_cast<Control*>(accessory)) {
        // Registered under this callout so that giveBack can take it off again. An accessory that
        // isn't a Control gets no handler and reports no taps.
        control->addTarget(
            this,
            [this](Control* sender) {
                if (onAccessoryTapped && m_view)
                    onAccessoryTapped(m_view, sender);
            },
            ControlEventTouchUpInside);
    }
}

void CalloutView::giveBack(QPointer<View>& slot)
{
    View* accessory = slot.data();
    slot = nullptr;
    if (!accessory)
        return;
    // Each lend adds a handler, so one left behind could report a single tap more than once.
    if (auto* control = qobject_cast<Control*>(accessory))
        control->removeTarget(this);
    if (m_view) {
        accessory->setHidden(true);
        m_view->addSubview(accessory);
    } else {
        // Its annotation view is gone, and with it the owner.
        accessory->removeFromSuperview();
        accessory->deleteLater();
    }
}

void CalloutView::dismiss()
{
    // Both slots are emptied while m_view is still set, as giveBack deletes an accessory when it
    // finds no view to return it to. With nothing presented, this does no more than hide the
    // bubble.
    giveBack(m_left);
    giveBack(m_right);
    m_view = nullptr;
    setHidden(true);
}

// A title of 120 by 18, a subtitle of 80 by 15 and one accessory of 30 by 30 give a width of 16 +
// 120 + 36 = 172. The content is 33 high, the box 33 + 12 = 45, and the arrow makes it 55. The box
// is at least 44 high and the bubble at least 60 wide.
QSizeF CalloutView::measure() const
{
    const QSizeF title = m_title->sizeThatFits(QSizeF(kCalloutTextWidth, 100));
    const QSizeF subtitle = m_subtitle->isHidden() ? QSizeF() : m_subtitle->sizeThatFits(QSizeF(kCalloutTextWidth, 100));
    const qreal textWidth = qMin(kCalloutTextWidth, qMax(title.width(), subtitle.width()));
    qreal width = kCalloutMargin * 2 + textWidth;
    qreal content = title.height() + subtitle.height();
    for (View* accessory : {m_left.data(), m_right.data()}) {
        if (!accessory)
            continue;
        width += accessory->width() + kCalloutSpacing;
        content = qMax(content, accessory->height());
    }
    const qreal box = qMax<qreal>(44, content + kCalloutPadding * 2);
    return QSizeF(qMax<qreal>(60, std::ceil(width)), box + kArrowHeight);
}

void CalloutView::layoutSubviews()
{
    // The arrow's strip at the bottom is left out, so everything is centred in the box alone.
    const qreal box = height() - kArrowHeight;
    qreal left = kCalloutMargin;
    qreal right = width() - kCalloutMargin;
    if (m_left) {
        m_left->setOrigin(QPointF(left, (box - m_left->height()) / 2));
        left += m_left->width() + kCalloutSpacing;
    }
    if (m_right) {
        m_right->setOrigin(QPointF(right - m_right->width(), (box - m_right->height()) / 2));
        right -= m_right->width() + kCalloutSpacing;
    }
    // The text gets what the accessories leave: in a bubble 172 wide with a right accessory of 30,
    // right falls from 164 to 128 and the text runs from 8 to 128.
    const qreal textWidth = qMax<qreal>(0, right - left);
    const qreal titleHeight = m_title->sizeThatFits(QSizeF(textWidth, 100)).height();
    const qreal subtitleHeight = m_subtitle->isHidden() ? 0 : m_subtitle->sizeThatFits(QSizeF(textWidth, 100)).height();
    const qreal top = (box - titleHeight - subtitleHeight) / 2;
    m_title->setFrame(QRectF(left, top, textWidth, titleHeight));
    m_subtitle->setFrame(QRectF(left, top + titleHeight, textWidth, subtitleHeight));
}

void CalloutView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline, 1 wide, inside the rect.
    const QRectF box(rect.left() + 0.5, rect.top() + 0.5, rect.width() - 1.0, rect.height() - kArrowHeight - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    QPainterPath arrow;
    const double cx = rect.center().x();
    // The arrow starts 1 above the box's lower edge so that the two shapes overlap and unite into
    // one outline, with no line across the arrow's base.
    arrow.moveTo(cx - kArrowHeight, box.bottom() - 1);
    arrow.lineTo(cx, rect.bottom() - 0.5);
    arrow.lineTo(cx + kArrowHeight, box.bottom() - 1);
    arrow.closeSubpath();
    path = path.united(arrow);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    painter.setBrush(QColor(255, 255, 255, 245));
    painter.drawPath(path);
}

} // namespace platform
