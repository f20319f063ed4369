/*
 * Turns columns of rows by touch and builds a year, month and day picker on them. PickerView keeps
 * one row offset per component: dragging makes it fractional, and settling rounds it and tells the
 * delegate. DatePicker is both data source and delegate of its own PickerView, so a settled row
 * comes back to it as a new date, which it limits and writes back to the wheels. Offsets exist
 * only after a reload, so a reload has to come before selecting rows.
 */
#include "platform/ui/Picker.h"

#include "platform/foundation/Dates.h"

#include <QtMath>

namespace platform {

PickerView::PickerView(QWidget* parent) : PickerView(QRectF(0, 0, 320, kDefaultHeight), parent) {}

PickerView::PickerView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    setClipsToBounds(true);
}

void PickerView::setDataSource(PickerViewDataSource* source)
{
    // The source is held as a plain pointer and asked again on every paint, so it must stay alive
    // while it is set.
    m_dataSource = source;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    setNeedsDisplay();
}

int PickerView::numberOfComponents() const
{
    return m_dataSource ? qMax(0, m_dataSource->numberOfComponents(const_cast<PickerView*>(this))) : 0;
}

int PickerView::numberOfRows(int component) const
{
    if (!m_dataSource || component < 0 || component >= numberOfComponents())
        return 0;
    return qMax(0, m_dataSource->numberOfRows(const_cast<PickerView*>(this), component));
}

qreal PickerView::rowHeight(int component) const
{
    const qreal h = m_delegate ? m_delegate->rowHeightForComponent(const_cast<PickerView*>(this), component) : 40;
    // A height of zero or less falls back to 40, because drawing and touch handling divide by this
    // value.
    return h > 0 ? h : 40;
}

void PickerView::reloadAllComponents()
{
    const int n = numberOfComponents();
    // Added components start at row 0, while those that remain keep their position.
    while (m_offsets.size() < n)
        m_offsets << 0;
    m_offsets.resize(n);
    for (int c = 0; c < n; ++c)
        reloadComponent(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= m_offsets.size())
        return;
    const int rows = numberOfRows(component);
    // Keeps the selection where it can: offset 30 in a column now holding 28 rows becomes 27, and
    // an empty column gets 0.
    m_offsets[component] = qBound<qreal>(0, std::round(m_offsets[component]), qMax(0, rows - 1));
    setNeedsDisplay();
}

// Moves the wheel without telling the delegate, which lets DatePicker call it while handling
// didSelectRow without looping. Rows out of range go to the nearest end; unknown components are
// ignored.
void PickerView::selectRow(int row, int component, bool)
{
    if (component < 0 || component >= m_offsets.size())
        return;
    m_offsets[component] = qBound(0, row, qMax(0, numberOfRows(component) - 1));
    setNeedsDisplay();
}

int PickerView::selectedRow(int component) const
{
    if (component < 0 || component >= m_offsets.size() || numberOfRows(component) == 0)
        return -1;
    // During a drag this is the row nearest the band, so an offset of 2.6 reports row 3.
    return int(std::round(m_offsets[component]));
}

void PickerView::setTintColor(const QColor& c)
{
    m_tint = c;
    setNeedsDisplay();
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    m_showsIndicator = shows;
    setNeedsDisplay();
}

QRectF PickerView::componentRect(int component) const
{
    const QRectF b = bounds();
    const int n = numberOfComponents();
    if (component < 0 || component >= n)
        return QRectF();
    qreal fixed = 0;
    int flexible = 0;
    QList<qreal> widths;
    for (int c = 0; c < n; ++c) {
        const qreal w = m_delegate ? m_delegate->widthForComponent(const_cast<PickerView*>(this), c) : 0;
        widths << w;
        if (w > 0)
            fixed += w;
        else
            ++flexible;
    }
    const qreal margin = 9;
    // Components without a width share what the fixed ones leave. With three of them in 320
    // points, each gets (320 - 18) / 3, about 100.7, and the first starts at x = 9.
    const qreal each = flexible ? qMax<qreal>(0, b.width() - 2 * margin - fixed) / flexible : 0;
    qreal total = fixed + each * flexible;
    qreal x = b.x() + (b.width() - total) / 2;
    for (int c = 0; c < component; ++c)
        x += widths[c] > 0 ? widths[c] : each;
    return QRectF(x, b.y(), widths[component] > 0 ? widths[component] : each, b.height());
}

int PickerView::componentAt(const QPointF& p) const
{
    // Each column is widened by 9 points a side so that touches just beside it count. Where
    // neighbours overlap, the lower component wins.
    for (int c = 0; c < numberOfComponents(); ++c)
        if (componentRect(c).adjusted(-9, 0, 9, 0).contains(p))
            return c;
    return -1;
}

void PickerView::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    const qreal mid = b.center().y();
    for (int c = 0; c < numberOfComponents(); ++c) {
        const QRectF col = componentRect(c);
        const qreal rh = rowHeight(c);
        const int rows = numberOfRows(c);
        const qreal offset = m_offsets.value(c);
        // Only rows near the visible range are laid out, with one spare at each end. At height
        // 216, row height 40 and offset 5, that is rows 1 to 9, if the column has that many.
        const int first = qMax(0, int(std::floor(offset - (b.height() / 2) / rh)) - 1);
        const int last = qMin(rows - 1, int(std::ceil(offset + (b.height() / 2) / rh)) + 1);
        for (int r = first; r <= last; ++r) {
            // The row equal to the offset is centred on the middle line; a fractional offset
            // shifts all rows by that part of a row.
            const qreal y = mid + (r - offset) * rh - rh / 2;
            const QString title = m_delegate ? m_delegate->titleForRow(this, r, c) : QString::number(r);
            const qreal distance = std::abs((r - offset) * rh) / (b.height() / 2);
            QColor color = m_tint;
            // Rows fade with distance from the middle: one row of 40 away in a height of 216 keeps
            // about 72% of the tint's alpha, and the factor never drops below 0.15.
            color.setAlphaF(float(color.alphaF() * qBound(0.15, 1.0 - distance * 0.75, 1.0)));
            TextStyle style;
            style.font = Font::systemFont(std::abs(r - offset) < 0.5 ? 23 : 21);
            style.color = color;
            style.alignment = TextAlignment::Center;
            style.numberOfLines = 1;
            style.lineBreakMode = LineBreakMode::TruncateTail;
            TextLayout layout(AttributedString(title), style, QSizeF(col.width(), rh));
            const QSizeF ts = layout.size();
            layout.draw(p, QRectF(col.x(), y + (rh - ts.height()) / 2, col.width(), ts.height()));
        }
    }
    if (m_showsIndicator && numberOfComponents() > 0) {
        // The band runs across all columns but takes its height from the first component.
        const qreal rh = rowHeight(0);
        p.setPen(QPen(QColor(0xC8, 0xC7, 0xCC), 0.5));
        p.drawLine(QPointF(b.left(), mid - rh / 2), QPointF(b.right(), mid - rh / 2));
        p.drawLine(QPointF(b.left(), mid + rh / 2), QPointF(b.right(), mid + rh / 2));
    }
}

void PickerView::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    const QPointF pt = touches.first()->locationInView(this);
    m_dragComponent = componentAt(pt);
    m_dragStart = pt;
    // A touch outside every column leaves the component at -1; value() then yields 0 and the later
    // touch handlers do nothing.
    m_dragStartOffset = m_offsets.value(m_dragComponent);
    m_dragged = false;
}

void PickerView::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    if (m_dragComponent < 0)
        return;
    const QPointF pt = touches.first()->locationInView(this);
    const qreal dy = pt.y() - m_dragStart.y();
    // Movement of up to 3 points still counts as a tap. Once set, the flag stays on even if the
    // finger returns to its start.
    if (std::abs(dy) > 3)
        m_dragged = true;
    const int rows = numberOfRows(m_dragComponent);
    // Measured from the start of the drag, so errors do not add up: 80 points upwards at row
    // height 40 adds 2 rows. The overshoot stops at 0.4, below half a row, so rounding leads back
    // to the end row.
    m_offsets[m_dragComponent] =
        qBound<qreal>(-0.4, m_dragStartOffset - dy / rowHeight(m_dragComponent), qMax(0, rows - 1) + 0.4);
    setNeedsDisplay();
}

void PickerView::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    const int c = m_dragComponent;
    m_dragComponent = -1;
    if (c < 0)
        return;
    if (!m_dragged) {
        // A tap selects the row under the finger.
        const QPointF pt = touches.first()->locationInView(this);
        const qreal rows = (pt.y() - bounds().center().y()) / rowHeight(c);
        // A tap 50 points below the middle at row height 40 gives 1.25, hence one row down. A tap
        // past the last row is brought back into range by settle.
        m_offsets[c] = m_offsets[c] + std::round(rows);
    }
    settle(c, true);
}

void PickerView::touchesCancelled(const TouchSet&, const TouchEvent&)
{
    // A cancelled drag still settles on the nearest row and can notify the delegate, so the wheel
    // is not left between rows.
    if (m_dragComponent >= 0)
        settle(m_dragComponent, true);
    m_dragComponent = -1;
}

// Rounds the offset to a valid row and reports it if the row changed or the wheel was dragged,
// even back to the same row. A tap on the selected row stays silent. It compares with the offset
// saved in touchesBegan.
void PickerView::settle(int component, bool notify)
{
    const int rows = numberOfRows(component);
    const int before = int(std::round(m_dragStartOffset));
    const int row = qBound(0, int(std::round(m_offsets[component])), qMax(0, rows - 1));
    // Stored before the delegate is called, since its handler may select other rows, as DatePicker
    // does.
    m_offsets[component] = row;
    setNeedsDisplay();
    if (notify && rows > 0 && m_delegate && (row != before || m_dragged))
        m_delegate->didSelectRow(this, row, component);
}

// --- DatePicker -------------------------------------------------------------

namespace {
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
}

DatePicker::DatePicker(QWidget* parent) : DatePicker(QRectF(0, 0, 320, PickerView::kDefaultHeight), parent) {}

DatePicker::DatePicker(const QRectF& frame, QWidget* parent) : Control(frame, parent)
{
    // The date must be set before the data source, because setting the source reloads the wheels
    // and the day count is read from this date.
    m_date = Dates::today();
    m_picker = new PickerView(bounds(), this);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    showDate();
}

void DatePicker::layoutSubviews()
{
    m_picker->setFrame(bounds());
}

QDate DatePicker::clamp(const QDate& d) const
{
    QDate out = d.isValid() ? d : Dates::today();
    if (m_maximum.isValid() && out > m_maximum)
        out = m_maximum;
    // The minimum is applied last, so it wins if the two limits cross. An invalid limit means no
    // limit, and an invalid date becomes today before limiting.
    if (m_minimum.isValid() && out < m_minimum)
        out = m_minimum;
    return out;
}

// Sends no value-changed event; that is kept for choices made on the wheels.
void DatePicker::setDate(const QDate& date, bool)
{
    m_date = clamp(date);
    showDate();
}

void DatePicker::setMaximumDate(const QDate& date)
{
    m_maximum = date;
    // Setting the same date again applies the new limit at once and moves the wheels if the date
    // had to change.
    setDate(m_date);
}

void DatePicker::setMinimumDate(const QDate& date)
{
    m_minimum = date;
    setDate(m_date);
}

// Needs the new m_date in place, since the number of day rows depends on its month. The reload
// fits the offsets to the new row counts before the three rows are selected.
void DatePicker::showDate()
{
    m_picker->reloadAllComponents();
    m_picker->selectRow(m_date.year() - kFirstYear, 0);
    m_picker->selectRow(m_date.month() - 1, 1);
    m_picker->selectRow(m_date.day() - 1, 2);
}

int DatePicker::numberOfRows(PickerView*, int component)
{
    switch (component) {
    case 0:
        return kLastYear - kFirstYear + 1;
    case 1:
        return 12;
    default:
        return m_date.daysInMonth();
    }
}

QString DatePicker::titleForRow(PickerView*, int row, int component)
{
    switch (component) {
    case 0:
        return QStringLiteral("%1年").arg(kFirstYear + row);
    case 1:
        return QStringLiteral("%1月").arg(row + 1);
    default:
        return QStringLiteral("%1日").arg(row + 1);
    }
}

void DatePicker::didSelectRow(PickerView*, int row, int component)
{
    int y = m_date.year(), m = m_date.month(), d = m_date.day();
    if (component == 0)
        y = kFirstYear + row;
    else if (component == 1)
        m = row + 1;
    else
        d = row + 1;
    // Going from 31 January 2023 to February gives day 28. Without this the date would be invalid
    // and clamp would replace it with today.
    d = qMin(d, QDate(y, m, 1).daysInMonth());
    const QDate chosen = clamp(QDate(y, m, d));
    const bool changed = chosen != m_date;
    m_date = chosen;
    // Runs even when the date is unchanged, so a wheel turned past a limit goes back to the kept
    // date. The event follows last, when date() and the wheels already agree.
    showDate();
    if (changed)
        sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace platform
