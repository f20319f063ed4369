/*
 * Implements a switch, progress bar, page dots, activity spinner and segmented control, all
 * painted by hand in drawRect. Setters store a value and ask for a redraw without sending an
 * event; value-changed comes from endTracking, after a touch has altered the value. Control calls
 * that hook before its own touch-up event, so listeners hear value-changed first and can already
 * read the new value. Geometry helpers such as dotRect and segmentRect serve both painting and
 * touch handling, which keeps what is drawn and what is hit in step. The progress bar and the
 * spinner take no touches.
 */
#include "platform/ui/Controls.h"

#include <QtMath>

namespace platform {

QColor defaultTintColor()
{
    return QColor(0x00, 0x7A, 0xFF);
}

// --- Switch -----------------------------------------------------------------

Switch::Switch(QWidget* parent) : Switch(QRectF(0, 0, kWidth, kHeight), parent) {}

// Takes just the position from the frame; the size is fixed, because drawRect paints from the same
// constants and not from the bounds.
Switch::Switch(const QRectF& frame, QWidget* parent)
    : Control(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)), parent)
{
}

// Sends no value-changed event, so a listener can call it to put the switch back without being
// called again.
void Switch::setOn(bool on, bool)
{
    if (m_on == on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const QColor& c)
{
    m_onTint = c;
    setNeedsDisplay();
}

void Switch::setTintColor(const QColor& c)
{
    m_tint = c;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(const QColor& c)
{
    m_thumbTint = c;
    setNeedsDisplay();
}

void Switch::endTracking(Touch* touch)
{
    // Uses the same 70 point slack as Control, so the switch flips exactly when the lift counts as
    // touch-up-inside. The flip happens on lifting, wherever the finger went in between.
    if (!bounds().adjusted(-70, -70, 70, 70).contains(touch->locationInView(this)))
        return;
    m_on = !m_on;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(QPainter& p, const QRectF&)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, kWidth, kHeight);
    const qreal r = kHeight / 2;
    p.setPen(m_on ? Qt::NoPen : QPen(m_tint, 1.5));
    p.setBrush(m_on ? QBrush(m_onTint) : QBrush(Qt::white));
    // The inset is half of the 1.5 wide border, which keeps the stroke inside the track. The
    // corner radius shrinks by the same amount so the ends stay round.
    p.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), r - 0.75, r - 0.75);
    const qreal d = kHeight - 4;
    // The thumb keeps a gap of 2 on all sides: its diameter is the height less 4, and when on it
    // starts 2 plus one diameter before the right edge.
    const QRectF thumb(m_on ? kWidth - 2 - d : 2, 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(thumb.translated(0, 1.5));
    p.setBrush(m_thumbTint);
    p.setPen(QPen(QColor(0, 0, 0, 25), 0.5));
    p.drawEllipse(thumb);
    // Painted last, as a half-transparent white veil over track and thumb, so disabling needs no
    // second set of colours.
    if (!isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 128));
        p.drawRoundedRect(track, r, r);
    }
}

// --- ProgressView ---------------------------------------------------------

ProgressView::ProgressView(ProgressViewStyle style, QWidget* parent)
    : View(QRectF(0, 0, 150, 2), parent), m_style(style), m_progressTint(defaultTintColor())
{
    setUserInteractionEnabled(false);
    // The bar style starts without a visible track; a later setTrackTintColor or setTrackImage
    // brings one in.
    if (style == ProgressViewStyle::Bar)
        m_trackTint = Qt::transparent;
}

// Builds the default bar first and then replaces its 150 by 2 frame with the given one.
ProgressView::ProgressView(const QRectF& frame, QWidget* parent) : ProgressView(ProgressViewStyle::Default, parent)
{
    setFrame(frame);
}

void ProgressView::setProgress(qreal progress, bool)
{
    // Values outside 0 to 1 are clamped, so 1.7 is stored as 1 and the filled part can't run past
    // the track.
    m_progress = qBound<qreal>(0.0, progress, 1.0);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const QColor& c)
{
    m_progressTint = c;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const QColor& c)
{
    m_trackTint = c;
    setNeedsDisplay();
}

void ProgressView::setProgressImage(const Image& image)
{
    m_progressImage = image;
    setNeedsDisplay();
}

void ProgressView::setTrackImage(const Image& image)
{
    m_trackImage = image;
    setNeedsDisplay();
}

void ProgressView::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    if (!m_trackImage.isNull())
        m_trackImage.draw(p, b);
    else
        p.fillRect(b, m_trackTint);
    // The filled part grows from the left over the track: a width of 150 at progress 0.4 fills 60.
    // A picture is drawn into that shorter rectangle, not cut off at it.
    const QRectF done(b.x(), b.y(), b.width() * m_progress, b.height());
    if (!m_progressImage.isNull())
        m_progressImage.draw(p, done);
    else
        p.fillRect(done, m_progressTint);
}

// --- PageControl ------------------------------------------------------------

namespace {
constexpr qreal kDot = 7, kDotSpacing = 9, kPageControlHeight = 37;
}

PageControl::PageControl(QWidget* parent) : PageControl(QRectF(), parent) {}

PageControl::PageControl(const QRectF& frame, QWidget* parent) : Control(frame, parent) {}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Dropping from 5 pages to 3 moves a current page of 4 to 2. The inner qMax keeps the upper
    // bound at 0 when there are no pages, as qBound needs a maximum no less than its minimum.
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSingle = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const QColor& c)
{
    m_dotTint = c;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& c)
{
    m_currentTint = c;
    setNeedsDisplay();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) const
{
    if (pages <= 0)
        return QSizeF(0, kPageControlHeight);
    // There is one gap fewer than dots: 3 pages take 3 * 7 + 2 * 9 = 39 points. The early return
    // above keeps zero pages from giving a negative width.
    return QSizeF(pages * kDot + (pages - 1) * kDotSpacing, kPageControlHeight);
}

QRectF PageControl::dotRect(int page) const
{
    const QSizeF all = sizeForNumberOfPages(m_pages);
    const QRectF b = bounds();
    // Centres the whole row. With 3 pages in a width of 100 the row starts at 30.5, and the dot of
    // page 1 at 30.5 + 16 = 46.5.
    const qreal x0 = b.x() + (b.width() - all.width()) / 2;
    return QRectF(x0 + page * (kDot + kDotSpacing), b.y() + (b.height() - kDot) / 2, kDot, kDot);
}

void PageControl::drawRect(QPainter& p, const QRectF&)
{
    if (m_pages == 0 || (m_hidesForSingle && m_pages == 1))
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        p.setBrush(i == m_current ? m_currentTint : m_dotTint);
        p.drawEllipse(dotRect(i));
    }
}

void PageControl::endTracking(Touch* touch)
{
    const QPointF pt = touch->locationInView(this);
    // Stricter than Control's own test: the lift must be within the bounds, without the 70 point
    // slack.
    if (!bounds().contains(pt) || m_pages == 0)
        return;
    // A tap on either side of the current dot steps one page that way.
    const int next = pt.x() < dotRect(m_current).center().x() ? m_current - 1 : m_current + 1;
    // Stepping past the first or last page does nothing and sends no event; the pages don't wrap
    // round.
    if (next < 0 || next >= m_pages)
        return;
    m_current = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

// --- ActivityIndicatorView --------------------------------------------------

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style, QWidget* parent)
    : View(QRectF(), parent), m_style(style)
{
    setUserInteractionEnabled(false);
    setStyle(style);
    // Starts hidden because it is not animating yet; startAnimating shows it.
    setHidden(true);
    m_timer.setInterval(80);
    // Twelve steps of 80 ms make a full turn in 960 ms. Passing this as the context ends the
    // connection when the view is destroyed.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        setNeedsDisplay();
    });
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    m_style = style;
    // Replaces any colour set earlier, so setColor has to come after setStyle to last.
    m_color = style == ActivityIndicatorStyle::Gray ? QColor(0x99, 0x99, 0x99) : QColor(Qt::white);
    // The centre is read before the resize and put back afterwards, so changing between the 20 and
    // 37 point sizes grows or shrinks the spinner in place.
    const QPointF c = center();
    setSize(sizeThatFits(QSizeF()));
    setCenter(c);
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const QColor& c)
{
    m_color = c;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While the spinner runs the choice is just stored, and stopAnimating applies it. When stopped
    // it takes effect at once, in both directions.
    if (!m_animating)
        setHidden(hides);
}

QSizeF ActivityIndicatorView::sizeThatFits(const QSizeF&) const
{
    return m_style == ActivityIndicatorStyle::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    setHidden(false);
    m_timer.start();
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    m_timer.stop();
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    const qreal side = qMin(b.width(), b.height());
    const qreal outer = side / 2, inner = outer * 0.5;
    // Spokes are a tenth of the side but at least 2 wide: side 20 gives 2, side 37 gives 3.7.
    const qreal w = qMax<qreal>(2, side / 10);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(b.center());
    for (int i = 0; i < 12; ++i) {
        QColor c = m_color;
        // The newest spoke is full, the others fade behind it.
        const int age = (m_step - i + 12) % 12;
        // Opacity falls by a twelfth for each step of age: age 3 gives 0.75, and from age 9 on it
        // stays at 0.25, so no spoke vanishes. The colour's own alpha is multiplied in.
        c.setAlphaF(float(c.alphaF() * qMax(0.25, 1.0 - age / 12.0)));
        QPen pen(c, w);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Subtracting 90 puts spoke 0 at the top. As y grows downwards, higher numbers run
        // clockwise, 30 degrees apart.
        const qreal a = qDegreesToRadians(i * 30.0 - 90);
        p.drawLine(QPointF(std::cos(a) * inner, std::sin(a) * inner),
                   QPointF(std::cos(a) * (outer - w / 2), std::sin(a) * (outer - w / 2)));
    }
}

// --- SegmentedControl -------------------------------------------------------

SegmentedControl::SegmentedControl(const QStringList& items, QWidget* parent)
    : Control(QRectF(), parent), m_tint(defaultTintColor())
{
    for (const QString& t : items)
        insertSegment(t, numberOfSegments());
    // Must follow the insertions, as the fitting width is multiplied by the number of segments.
    setSize(sizeThatFits(QSizeF()));
}

SegmentedControl::SegmentedControl(const QList<Image>& items, QWidget* parent)
    : Control(QRectF(), parent), m_tint(defaultTintColor())
{
    for (const Image& i : items)
        insertSegment(i, numberOfSegments());
    setSize(sizeThatFits(QSizeF()));
}

void SegmentedControl::insertSegment(const QString& title, int index)
{
    Segment s;
    s.title = title;
    // Clamping lets any index through: a negative one inserts at the front, one that is too large
    // appends.
    m_segments.insert(qBound(0, index, numberOfSegments()), s);
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(const Image& image, int index)
{
    Segment s;
    s.image = image;
    m_segments.insert(qBound(0, index, numberOfSegments()), s);
    setNeedsDisplay();
}

void SegmentedControl::removeSegment(int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments.removeAt(index);
    // Keeps the selection on the same segment: with 3 selected, removing 1 makes it 2. Removing
    // the selected segment itself leaves none selected.
    if (m_selected == index)
        m_selected = kNoSegment;
    else if (m_selected > index)
        --m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = kNoSegment;
    setNeedsDisplay();
}

QString SegmentedControl::titleForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments.at(index).title : QString();
}

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments[index].title = title;
    // A segment shows a picture or a title, and drawRect prefers the picture, so it must be
    // cleared for the new title to appear. setImage clears the title in turn.
    m_segments[index].image = Image();
    setNeedsDisplay();
}

Image SegmentedControl::imageForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments.at(index).image : Image();
}

void SegmentedControl::setImage(const Image& image, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments[index].image = image;
    m_segments[index].title.clear();
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() && m_segments.at(index).enabled;
}

void SegmentedControl::setEnabledForSegment(bool enabled, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments[index].enabled = enabled;
    setNeedsDisplay();
}

void SegmentedControl::setWidth(qreal width, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    // 0 marks a flexible segment, so a negative width also returns the segment to sharing the free
    // space.
    m_segments[segment].width = qMax<qreal>(0, width);
    setNeedsDisplay();
}

qreal SegmentedControl::widthForSegment(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() ? m_segments.at(segment).width : 0;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index outside the range clears the selection instead of being clamped.
    m_selected = (index >= 0 && index < numberOfSegments()) ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(const QColor& c)
{
    m_tint = c;
    setNeedsDisplay();
}

void SegmentedControl::setTitleTextAttributes(const TitleTextAttributes& attributes, unsigned state)
{
    // Replaces the whole entry for that state; fields absent from the new attributes are not kept
    // from the old ones.
    m_attributes.insert(state, attributes);
    setNeedsDisplay();
}

TitleTextAttributes SegmentedControl::titleTextAttributes(unsigned state) const
{
    return m_attributes.value(state);
}

QRectF SegmentedControl::segmentRect(int index) const
{
    const QRectF b = bounds();
    const int n = numberOfSegments();
    if (index < 0 || index >= n)
        return QRectF();
    qreal fixed = 0;
    int flexible = 0;
    for (const Segment& s : m_segments) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++flexible;
    }
    // Flexible segments share what the fixed ones leave: with bounds 300 wide and widths 60, 0 and
    // 0, each gets (300 - 60) / 2 = 120, so segment 2 starts at 180. If the fixed widths exceed
    // the bounds, the share is 0, not negative.
    const qreal each = flexible ? qMax<qreal>(0, b.width() - fixed) / flexible : 0;
    qreal x = b.x();
    for (int i = 0; i < index; ++i)
        x += m_segments.at(i).width > 0 ? m_segments.at(i).width : each;
    const qreal w = m_segments.at(index).width > 0 ? m_segments.at(index).width : each;
    return QRectF(x, b.y(), w, b.height());
}

QSizeF SegmentedControl::sizeThatFits(const QSizeF&) const
{
    const Font font = m_attributes.value(ControlStateNormal).font.value_or(Font::systemFont(13));
    qreal widest = 0;
    for (const Segment& s : m_segments) {
        const qreal w = s.image.isNull() ? sizeOfText(s.title, font, QSizeF(kTextNoLimit, kTextNoLimit)).width()
                                         : s.image.size().width();
        // All segments get the width of the widest content plus 20 of padding: three titles with
        // the widest at 40 give 60 * 3 = 180 by 29. With no segments the width is 0.
        widest = qMax(widest, w + 20);
    }
    return QSizeF(widest * numberOfSegments(), 29);
}

int SegmentedControl::segmentAt(const QPointF& p) const
{
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segmentRect(i).contains(p))
            return i;
    return kNoSegment;
}

bool SegmentedControl::beginTracking(Touch* touch)
{
    m_pressed = segmentAt(touch->locationInView(this));
    setNeedsDisplay();
    return true;
}

void SegmentedControl::endTracking(Touch* touch)
{
    const int i = segmentAt(touch->locationInView(this));
    const int pressed = m_pressed;
    m_pressed = kNoSegment;
    setNeedsDisplay();
    // The finger must lift on the segment it pressed. Sliding to another one, leaving the control
    // or pressing a disabled segment selects nothing.
    if (i == kNoSegment || i != pressed || !isEnabledForSegment(i))
        return;
    if (m_momentary) {
        // A momentary control holds the selection just while the actions run, so they can read
        // which segment was tapped; it is cleared right after.
        m_selected = i;
        sendActionsForControlEvents(ControlEventValueChanged);
        m_selected = kNoSegment;
        setNeedsDisplay();
        return;
    }
    // Tapping the segment that is already selected sends no event.
    if (i == m_selected)
        return;
    m_selected = i;
    sendActionsForControlEvents(ControlEventValueChanged);
}

void SegmentedControl::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    // A disabled control keeps the tint's red, green and blue with alpha 110 of 255, which fades
    // fills, outline and dividers together.
    const QColor tint = isEnabled() ? m_tint : QColor(m_tint.red(), m_tint.green(), m_tint.blue(), 110);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.save();
    // Segment fills are square, so the clip rounds them off at the outer corners.
    p.setClipPath(outline);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QRectF r = segmentRect(i);
        const bool selected = i == m_selected;
        const bool pressed = i == m_pressed && !selected;
        if (selected)
            p.fillRect(r, tint);
        else if (pressed)
            p.fillRect(r, QColor(tint.red(), tint.green(), tint.blue(), 40));
        const unsigned state = selected ? ControlStateSelected : (pressed ? ControlStateHighlighted : ControlStateNormal);
        const TitleTextAttributes normal = m_attributes.value(ControlStateNormal);
        // A state without an entry uses the normal entry as a whole; an entry that lacks a field
        // is completed on the lines below.
        const TitleTextAttributes attrs = m_attributes.value(state, normal);
        const Font font = attrs.font.value_or(normal.font.value_or(Font::systemFont(13)));
        // White is used for a selected segment when the entry found has no colour, since the tint
        // would not show on its tinted fill. Other segments go on to the normal colour and then
        // the tint.
        QColor color = attrs.color.value_or(selected ? QColor(Qt::white) : normal.color.value_or(tint));
        // Multiplies the alpha, so a disabled segment in a disabled control that takes its colour
        // from the tint fades twice, to about 0.17.
        if (!m_segments.at(i).enabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        const Segment& s = m_segments.at(i);
        if (!s.image.isNull()) {
            const Image img = s.image.tinted(color);
            img.draw(p, contentRect(ContentMode::Center, img.size(), r));
        } else {
            TextStyle style;
            style.font = font;
            style.color = color;
            style.alignment = TextAlignment::Center;
            style.numberOfLines = 1;
            style.lineBreakMode = LineBreakMode::TruncateTail;
            // A title may use the whole segment before it is cut, as the
            // platform's does (the group tab's " 动态 " fills its 40 points).
            TextLayout layout(AttributedString(s.title), style, QSizeF(r.width(), r.height()));
            const QSizeF ts = layout.size();
            // Centres the line vertically: a title 16 high in a segment 29 high starts 6.5 down.
            layout.draw(p, QRectF(r.x(), r.y() + (r.height() - ts.height()) / 2, r.width(), ts.height()));
        }
    }
    // The clip has to go before the outline is stroked, or it would cut away the outer half of the
    // line.
    p.restore();
    p.setPen(QPen(tint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    // Starts at 1 because a divider stands on a segment's left edge and the outline already closes
    // the first one; n segments get n - 1 dividers.
    for (int i = 1; i < numberOfSegments(); ++i) {
        const qreal x = segmentRect(i).x();
        p.drawLine(QPointF(x, b.top()), QPointF(x, b.bottom()));
    }
}

} // namespace platform
