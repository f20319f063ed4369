/*
 * Shows sections of rows in a scrolling list and keeps cells just for the rows in view, handing a
 * cell that leaves to a row that arrives. The data source and delegate give counts and heights,
 * rebuildGeometry() turns them into stored offsets, and tile() matches the cells on screen with
 * the rows that the bounds cover. Scrolling, layout and lookups such as visibleCells() come
 * together in tile(), and m_tiling keeps it from being entered twice. A cell passes its touches to
 * its table, which decides on highlight, selection and swipe. Batched updates compare the old
 * geometry with the new, carry cells and selection over to their new index paths, and animate the
 * difference.
 */
#include "platform/screens/TableView.h"

#include <QPainter>
#include <QSet>
#include <algorithm>

#include "platform/ui/Button.h"

namespace platform {

namespace {

// Width at which a swiped row rests open. A finger can pull it to 1.5 times this (123), and
// letting go short of half of it (41) closes the row again.
constexpr qreal kDeleteButtonWidth = 82;
constexpr qreal kSectionIndexWidth = 15;
// Room the content gives up for a built-in accessory: the 13-point glyph and its 15-point right
// margin leave 5 points between glyph and content.
constexpr qreal kAccessoryWidth = 33;
const QColor kDetailGrey(0x8E, 0x8E, 0x93);
const QColor kSelectedFill(0xD9, 0xD9, 0xD9);
const QColor kGroupedBackground(0xEF, 0xEF, 0xF4);
const QColor kDeleteRed(0xFF, 0x3B, 0x30);

// Returns a delegate or data source that may or may not be a QObject. A destroyed QObject empties
// `guard`, so the answer becomes null. A plain object can't be watched, so its owner has to unset
// it before it goes.
template <typename T>
T* guarded(bool isObject, const QPointer<QObject>& guard, T* raw)
{
    if (isObject && !guard)
        return nullptr;
    return raw;
}

// Puts `view` in `slot`; the view it held leaves and goes. False when the
// slot holds `view` already.
bool replaceView(View*& slot, View* view)
{
    if (slot == view)
        return false;
    // deleteLater waits for the event loop, so a view can be replaced from one of its own
    // callbacks.
    if (slot)
        slot->deleteLater(), slot->removeFromSuperview();
    slot = view;
    return true;
}

// The table's header or footer in `slot`: over or under the rows, which
// follow its height except while the table is placing them (`tiling`).
void setEndView(TableView* table, View*& slot, View* view, const bool& tiling)
{
    if (!replaceView(slot, view))
        return;
    if (view) {
        table->addSubview(view);
        // The table is the connection's context, so the connection ends with the table, and
        // `tiling`, which refers to the table's own m_tiling, is still there whenever the lambda
        // runs. Without the check, rebuildGeometry() placing this view would start another reload
        // from inside itself.
        QObject::connect(view, &View::frameChanged, table, [table, &tiling] {
            if (!tiling)
                table->reloadData();
        });
    }
    // Needed for a null view too, since the rows move up into the space the old one took.
    table->reloadData();
}

// The chevron and checkmark drawn for the built-in accessories.
class AccessoryGlyph : public View {
public:
    AccessoryGlyph(TableViewCellAccessoryType type, QWidget* parent) : View(QRectF(0, 0, 13, 13), parent), m_type(type)
    {
        // Leaves touches to the cell, so a tap on the glyph selects the row like a tap beside it.
        setUserInteractionEnabled(false);
    }

protected:
    void drawRect(QPainter& p, const QRectF& r) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        // Every type other than Checkmark is drawn as the chevron; None gets no glyph at all, see
        // setAccessoryType().
        if (m_type == TableViewCellAccessoryType::Checkmark) {
            p.setPen(QPen(QColor(0x00, 0x7A, 0xFF), 2));
            p.drawPolyline(QPolygonF({QPointF(1, 7), QPointF(5, 11), QPointF(12, 2)}));
        } else {
            p.setPen(QPen(QColor(0xC7, 0xC7, 0xCC), 2));
            p.drawPolyline(QPolygonF({QPointF(4, 1), QPointF(9.5, r.height() / 2), QPointF(4, r.height() - 1)}));
        }
    }

private:
    TableViewCellAccessoryType m_type;
};

// Finds the table only when it is the cell's direct parent. A cell used elsewhere gets null, and
// its touches and its delete button then do nothing.
TableView* tableOf(const View* cell)
{
    return cell ? qobject_cast<TableView*>(cell->superview()) : nullptr;
}

} // namespace

TableViewDataSource::~TableViewDataSource() = default;

// --- Section index -------------------------------------------------------------

class SectionIndexView : public View {
public:
    SectionIndexView(TableView* table) : View(table), m_table(table) {}
    QStringList titles;
    bool tracking = false;

    // Title under a height `y`, or -1 with no titles. The titles form a centred block, and heights
    // above or below it count as the first or last title. With 10 titles in 300 points a line is
    // 16 high and the block starts at 70, so y = 100 gives (100 - 70) / 16, title 1.
    int indexAt(qreal y) const
    {
        if (titles.isEmpty())
            return -1;
        const qreal line = lineHeight();
        const qreal top = (height() - line * titles.size()) / 2;
        return std::clamp(int((y - top) / line), 0, int(titles.size()) - 1);
    }
    // At most 16 points, less when the titles would not fit otherwise. The max() keeps an empty
    // list from dividing by zero.
    qreal lineHeight() const { return std::min<qreal>(16, height() / std::max<qsizetype>(1, titles.size())); }

protected:
    void drawRect(QPainter& p, const QRectF& r) override
    {
        // The tracking colour wins while a finger is down, unless it is fully transparent; then
        // the normal background is tried, and if that is transparent too nothing is filled.
        if (tracking && m_table->sectionIndexTrackingBackgroundColor().alpha() > 0)
            p.fillRect(r, m_table->sectionIndexTrackingBackgroundColor());
        else if (m_table->sectionIndexBackgroundColor().alpha() > 0)
            p.fillRect(r, m_table->sectionIndexBackgroundColor());
        QFont f = Font::boldSystemFont(11).qfont();
        p.setFont(f);
        p.setPen(m_table->sectionIndexColor());
        const qreal line = lineHeight();
        const qreal top = (r.height() - line * titles.size()) / 2;
        for (int i = 0; i < titles.size(); ++i)
            p.drawText(QRectF(r.x(), r.y() + top + i * line, r.width(), line), Qt::AlignCenter, titles[i]);
    }
    void touchesBegan(const TouchSet& t, const TouchEvent&) override
    {
        tracking = true;
        setNeedsDisplay();
        touchAt(t.first());
    }
    void touchesMoved(const TouchSet& t, const TouchEvent&) override { touchAt(t.first()); }
    void touchesEnded(const TouchSet&, const TouchEvent&) override { stop(); }
    void touchesCancelled(const TouchSet&, const TouchEvent&) override { stop(); }

private:
    void touchAt(Touch* t)
    {
        const int i = indexAt(t->locationInView(this).y());
        // A finger moving within one title makes the table jump once, not on every move.
        if (i >= 0 && i != m_last) {
            m_last = i;
            m_table->sectionIndexTouched(i);
        }
    }
    void stop()
    {
        tracking = false;
        // Forgets the title so that the next touch on the same one jumps again.
        m_last = -1;
        setNeedsDisplay();
    }
    TableView* m_table;
    int m_last = -1;
};

// --- Cell -----------------------------------------------------------------------

TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : View(QRectF(0, 0, 320, 44), parent), m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(Color::whiteColor());
    // Labels and picture live in this view rather than in the cell, so a swipe or an accessory
    // moves or narrows them together by changing one frame.
    m_contentView = new View(bounds(), this);
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

TableViewCell::~TableViewCell() = default;

// Made on first use, as are the detail label and the picture; layoutSubviews() takes a null
// pointer as "not there". Calling this merely to look creates the label.
Label* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label(m_contentView);
        m_textLabel->setFont(Font::systemFont(m_style == TableViewCellStyle::Value2 ? 12 : 17));
        if (m_style == TableViewCellStyle::Value2) {
            m_textLabel->setTextColor(QColor(0x00, 0x7A, 0xFF));
            m_textLabel->setTextAlignment(TextAlignment::Right);
        }
        m_textLabel->setHighlightedTextColor(QColor(Qt::black));
        setNeedsLayout();
    }
    return m_textLabel;
}

// The font and colour depend on the style. The Default style can make this label too, but
// layoutSubviews() places it only in the other three.
Label* TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = new Label(m_contentView);
        switch (m_style) {
        case TableViewCellStyle::Value1:
            m_detailTextLabel->setFont(Font::systemFont(17));
            m_detailTextLabel->setTextColor(kDetailGrey);
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
            break;
        case TableViewCellStyle::Value2:
            m_detailTextLabel->setFont(Font::boldSystemFont(12));
            break;
        default:
            m_detailTextLabel->setFont(Font::systemFont(12));
            break;
        }
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_contentView);
        // The picture moves the text aside, but only once it holds an image; an empty one takes no
        // room in layoutSubviews().
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setBackgroundView(View* view)
{
    if (!replaceView(m_backgroundView, view))
        return;
    // At the very bottom, under the content and under the selected background.
    if (view)
        insertSubview(view, 0);
    setNeedsLayout();
}

// Builds a grey fill on first use, so updateSelectionDisplay() can simply ask for it when a cell
// first lights up.
View* TableViewCell::selectedBackgroundView()
{
    if (!m_selectedBackgroundView) {
        m_selectedBackgroundView = new View(bounds(), nullptr);
        m_selectedBackgroundView->setBackgroundColor(kSelectedFill);
        // Above the background view and below the content, so the fill hides the first and not the
        // text.
        insertSubviewBelow(m_selectedBackgroundView, m_contentView);
        m_selectedBackgroundView->setHidden(!(m_selected || m_highlighted));
        setNeedsLayout();
    }
    return m_selectedBackgroundView;
}

// Replaces the selection fill. Passing null to a cell that is lit up brings the grey default back
// at once, because updateSelectionDisplay() asks the getter for a view; otherwise the default is
// made at the next highlight.
void TableViewCell::setSelectedBackgroundView(View* view)
{
    if (m_selectedBackgroundView == view)
        return;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->deleteLater(), m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = view;
    if (view)
        insertSubviewBelow(view, m_contentView);
    updateSelectionDisplay();
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionDisplay();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    if (m_accessoryType == type)
        return;
    m_accessoryType = type;
    // The old glyph goes even for a change between two built-in types, since a glyph's type is
    // fixed when it is made.
    if (m_builtinAccessory) {
        m_builtinAccessory->deleteLater();
        m_builtinAccessory->removeFromSuperview();
        m_builtinAccessory = nullptr;
    }
    if (type != TableViewCellAccessoryType::None)
        m_builtinAccessory = new AccessoryGlyph(type, this);
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(View* view)
{
    if (m_accessoryView == view)
        return;
    if (m_accessoryView)
        m_accessoryView->deleteLater(), m_accessoryView->removeFromSuperview();
    m_accessoryView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

// The second argument, whether to animate, is not used: the look changes at once. The same holds
// for setHighlighted().
void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    updateSelectionDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    updateSelectionDisplay();
}

// Brings the fill and the content in line with the two flags. Selected or highlighted is enough to
// light the cell, so clearing the highlight of a selected cell leaves it lit. A selection style of
// None suppresses both the fill and the highlighted look of labels and pictures, while the flags
// themselves stay set.
void TableViewCell::updateSelectionDisplay()
{
    const bool on = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    if (on)
        selectedBackgroundView()->setHidden(false);
    else if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(true);
    // Labels and pictures in the content show their highlighted look.
    std::function<void(View*)> walk = [&](View* v) {
        if (auto* l = qobject_cast<Label*>(v))
            l->setHighlighted(on);
        else if (auto* i = qobject_cast<ImageView*>(v))
            i->setHighlighted(on);
        // Goes below labels and pictures as well, so nested ones follow at any depth.
        for (View* c : v->subviews())
            walk(c);
    };
    walk(m_contentView);
}

// Clears the state that belonged to the former row. Texts, images and accessories stay as they
// were, so the data source has to set each of them again, including those that should now be
// empty.
void TableViewCell::prepareForReuse()
{
    setHighlighted(false);
    setSelected(false);
    // A cell whose delete button was tapped goes to the queue still slid open, because the
    // button's action clears m_swipeCell and recycleCell() then no longer closes it.
    setSwipeOffset(0);
    setAlpha(1);
}

void TableViewCell::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset;
    // Marks the inset as the cell's own; from now on prepareCell() leaves it alone.
    m_separatorInsetSet = true;
    setNeedsLayout();
}

// Called for each cell the table makes and again when the table's separator settings change. The
// line is hidden rather than destroyed, so that switching styles and reusing cells stays cheap.
void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, const QColor& color)
{
    if (style == TableViewCellSeparatorStyle::None) {
        if (m_separator)
            m_separator->setHidden(true);
        return;
    }
    if (!m_separator) {
        m_separator = new View(this);
        m_separator->setUserInteractionEnabled(false);
        setNeedsLayout();
    }
    m_separator->setHidden(false);
    // Skips the setter when a reused cell already has this colour.
    if (m_separator->backgroundColor().qcolor() != color)
        m_separator->setBackgroundColor(color);
}

// Makes the button and its action once; later swipes on the same cell change just the title.
void TableViewCell::ensureDeleteButton(const QString& title)
{
    if (!m_deleteButton) {
        m_deleteButton = new Button(ButtonType::Custom, this);
        m_deleteButton->setBackgroundColor(kDeleteRed);
        m_deleteButton->setTitleColor(Qt::white);
        m_deleteButton->titleLabel()->setFont(Font::systemFont(17));
        m_deleteButton->setClipsToBounds(true);
        m_deleteButton->addAction(ControlEventTouchUpInside, [this](Control*) {
            if (TableView* t = tableOf(this)) {
                const auto path = t->indexPathForCell(this);
                // The swipe is forgotten before the data source is told. It will usually delete
                // the row, and the update then calls endSwipeToDelete(); with m_swipeCell still
                // set, the delegate would hear didEndEditing there and again below. The path is
                // taken first because the row may be gone after the commit.
                t->m_swipeCell = nullptr;
                t->m_swipePath.reset();
                if (path) {
                    if (TableViewDataSource* ds = t->dataSource())
                        ds->commitEditingStyle(t, TableViewCellEditingStyle::Delete, *path);
                    if (TableViewDelegate* d = t->tableDelegate())
                        d->didEndEditingRowAtIndexPath(t, *path);
                }
            }
        });
    }
    m_deleteButton->setTitle(title);
    // Stays hidden until setSwipeOffset() gets a negative offset.
    m_deleteButton->setHidden(true);
}

// Slides the row: 0 is closed, negative values move the content left and uncover the delete
// button.
void TableViewCell::setSwipeOffset(qreal offset)
{
    if (m_swipeOffset == offset)
        return;
    m_swipeOffset = offset;
    if (m_deleteButton)
        m_deleteButton->setHidden(offset >= 0);
    setNeedsLayout();
    // Lays out right away, so the row keeps up with the finger and with each step of a tween
    // instead of waiting for the next layout pass.
    layoutIfNeeded();
}

// Places everything from the cell's size and the swipe offset. The outer parts come first, because
// the labels are then fitted into the width left to the content view.
void TableViewCell::layoutSubviews()
{
    const QRectF b(0, 0, width(), height());
    qreal accessoryWidth = 0;
    View* accessory = m_accessoryView ? m_accessoryView : m_builtinAccessory;
    if (accessory) {
        // An own accessory view takes its width plus the right margin, so the content ends where
        // it starts: a 40-point view in a 320-point cell leaves 265 for the content and sits at x
        // = 265.
        accessoryWidth = m_accessoryView ? m_accessoryView->width() + 15 : kAccessoryWidth;
        const QSizeF s = accessory->size();
        accessory->setFrame(QRectF(b.width() - 15 - s.width() + m_swipeOffset, (b.height() - s.height()) / 2,
                                   s.width(), s.height()));
    }
    // The offset moves the content without narrowing it, so text does not wrap anew during a
    // swipe.
    m_contentView->setFrame(QRectF(m_swipeOffset, 0, b.width() - accessoryWidth, b.height()));
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(b);
    if (m_deleteButton) {
        // The button fills exactly the strip the content has uncovered: at an offset of -50 in a
        // 320-point cell it is 50 wide and starts at 270.
        const qreal w = std::max<qreal>(0, -m_swipeOffset);
        m_deleteButton->setFrame(QRectF(b.width() - w, 0, w, b.height()));
    }
    if (m_separator) {
        // One device pixel, whatever the screen scale: half a point at a scale of 2.
        const qreal hair = 1.0 / kMainScreenScale;
        m_separator->setFrame(QRectF(m_separatorInset.left, b.height() - hair,
                                     std::max<qreal>(0, b.width() - m_separatorInset.left - m_separatorInset.right), hair));
        if (subviews().last() != m_separator)
            bringSubviewToFront(m_separator);
    }
    // Comes after the separator was raised, so the button ends up on top and covers the line.
    if (m_deleteButton && subviews().last() != m_deleteButton)
        bringSubviewToFront(m_deleteButton);

    // The default styles' parts.
    const QRectF c(0, 0, m_contentView->width(), m_contentView->height());
    qreal x = 15;
    if (m_imageView && !m_imageView->image().isNull()) {
        QSizeF s = m_imageView->image().size();
        // Shrinks tall pictures to the row's height and keeps their proportions; smaller ones are
        // not enlarged. A 100 x 88 picture in a 44-point row becomes 50 x 44, and the text then
        // starts at 15 + 50 + 15 = 80.
        if (s.height() > c.height())
            s.scale(s.width(), c.height(), Qt::KeepAspectRatio);
        m_imageView->setFrame(QRectF(15, (c.height() - s.height()) / 2, s.width(), s.height()));
        x = m_imageView->frame().right() + 15;
    } else if (m_imageView) {
        m_imageView->setFrame(QRectF());
    }
    const qreal right = c.width() - 15;
    // An empty detail label counts as missing, so the title is not pushed off centre or cut short
    // for it.
    const bool hasDetail = m_detailTextLabel && !m_detailTextLabel->text().isEmpty();
    switch (m_style) {
    case TableViewCellStyle::Default:
        if (m_textLabel)
            m_textLabel->setFrame(QRectF(x, 0, right - x, c.height()));
        break;
    case TableViewCellStyle::Subtitle:
        if (m_textLabel) {
            const qreal th = m_textLabel->sizeThatFits(QSizeF(right - x, c.height())).height();
            const qreal dh = hasDetail ? m_detailTextLabel->sizeThatFits(QSizeF(right - x, c.height())).height() : 0;
            // Centres both lines as one block. In a 44-point row, lines of 20 and 15 points start
            // at 4.5 and 24.5; without a detail text the title is centred alone.
            const qreal top = (c.height() - th - dh) / 2;
            m_textLabel->setFrame(QRectF(x, top, right - x, th));
            if (m_detailTextLabel)
                m_detailTextLabel->setFrame(QRectF(x, top + th, right - x, dh));
        } else if (m_detailTextLabel) {
            m_detailTextLabel->setFrame(QRectF(x, 0, right - x, c.height()));
        }
        break;
    case TableViewCellStyle::Value1: {
        const qreal dw = hasDetail ? m_detailTextLabel->sizeThatFits(QSizeF(right - x, c.height())).width() : 0;
        if (m_textLabel) {
            // The detail text keeps its full width and the title gives way, with 8 points between
            // them. With 290 points to share and a detail of 60, the title gets at most 222; when
            // nothing is left its width is 0, not negative.
            const qreal tw = std::min(m_textLabel->sizeThatFits(QSizeF(right - x, c.height())).width(), right - x - dw - 8);
            m_textLabel->setFrame(QRectF(x, 0, std::max<qreal>(0, tw), c.height()));
        }
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(QRectF(right - dw, 0, dw, c.height()));
        break;
    }
    case TableViewCellStyle::Value2: {
        // A title column of 67 points, aligned right, with the detail starting 6 points after it.
        const qreal split = x + 67;
        if (m_textLabel)
            m_textLabel->setFrame(QRectF(x, 0, split - x, c.height()));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(QRectF(split + 6, 0, right - split - 6, c.height()));
        break;
    }
    }
}

// --- Header / footer view -------------------------------------------------------

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString& reuseIdentifier, QWidget* parent)
    : View(QRectF(0, 0, 320, 22), parent), m_reuseIdentifier(reuseIdentifier)
{
    m_contentView = new View(bounds(), this);
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

Label* TableViewHeaderFooterView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label(m_contentView);
        m_textLabel->setFont(Font::boldSystemFont(14));
        m_textLabel->setTextColor(QColor(0x6D, 0x6D, 0x72));
        setNeedsLayout();
    }
    return m_textLabel;
}

void TableViewHeaderFooterView::layoutSubviews()
{
    // Margins of 15 on both sides; a view narrower than 30 gets an empty label instead of a
    // negative width.
    if (m_textLabel)
        m_textLabel->setFrame(QRectF(15, 0, std::max<qreal>(0, width() - 30), height()));
}

void TableViewCell::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    // The cell decides nothing itself. It reports its first touch in each phase, and cellTouched()
    // handles highlight and selection, since those depend on the delegate and on other rows.
    if (TableView* t = tableOf(this))
        t->cellTouched(this, TouchPhase::Began, touches.first());
}

void TableViewCell::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    if (TableView* t = tableOf(this))
        t->cellTouched(this, TouchPhase::Moved, touches.first());
}

void TableViewCell::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    if (TableView* t = tableOf(this))
        t->cellTouched(this, TouchPhase::Ended, touches.first());
}

void TableViewCell::touchesCancelled(const TouchSet& touches, const TouchEvent&)
{
    if (TableView* t = tableOf(this))
        t->cellTouched(this, TouchPhase::Cancelled, touches.first());
}

// --- Table ------------------------------------------------------------------------

TableView::TableView(const QRectF& frame, TableViewStyle style, QWidget* parent)
    : ScrollView(frame, parent), m_style(style)
{
    // Heights for sections that have a title and whose delegate gives no height of its own;
    // sections without a title are handled in defaultHeaderHeight() and defaultFooterHeight().
    m_sectionHeaderHeight = style == TableViewStyle::Plain ? 22 : 38;
    m_sectionFooterHeight = style == TableViewStyle::Plain ? 22 : 38;
    setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : Color(kGroupedBackground));
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

TableViewDataSource* TableView::dataSource() const
{
    return guarded(m_dataSourceIsObject, m_dataSourceObject, m_dataSource);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_dataSourceObject = dynamic_cast<QObject*>(dataSource);
    // Remembers that there was a QObject, because an empty QPointer alone can't tell a destroyed
    // object from a data source that is not a QObject.
    m_dataSourceIsObject = m_dataSourceObject != nullptr;
    reloadData();
}

TableViewDelegate* TableView::tableDelegate() const
{
    return guarded(m_tableDelegateIsObject, m_tableDelegateObject, m_tableDelegate);
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    m_tableDelegateObject = dynamic_cast<QObject*>(delegate);
    m_tableDelegateIsObject = m_tableDelegateObject != nullptr;
    ScrollView::setDelegate(delegate);
    // Heights and header views come from the delegate, so what is laid out no longer holds.
    // Without a data source there are no rows to lay out yet.
    if (m_dataSource)
        reloadData();
}

void TableView::setRowHeight(qreal h)
{
    // Used for rows where there is no delegate or the delegate answers with a negative height.
    m_rowHeight = h;
    reloadData();
}

void TableView::setSectionHeaderHeight(qreal h)
{
    m_sectionHeaderHeight = h;
    reloadData();
}

void TableView::setSectionFooterHeight(qreal h)
{
    m_sectionFooterHeight = h;
    reloadData();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    // Separators take no space, so the geometry stays and no reload is needed. Cells waiting in
    // the queues get the new style from makeCell() when they come back.
    m_separatorStyle = style;
    for (TableViewCell* c : std::as_const(m_visible))
        prepareCell(c);
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    for (TableViewCell* c : std::as_const(m_visible))
        prepareCell(c);
}

void TableView::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset;
    for (TableViewCell* c : std::as_const(m_visible))
        prepareCell(c);
}

// Applies the table's separator settings to a cell. The inset is written to the field directly,
// because setSeparatorInset() would mark it as the cell's own and shut out later changes to the
// table's inset.
void TableView::prepareCell(TableViewCell* cell)
{
    if (!cell->m_separatorInsetSet)
        cell->m_separatorInset = m_separatorInset;
    cell->setSeparator(m_separatorStyle, m_separatorColor);
}

void TableView::setTableHeaderView(View* view) { setEndView(this, m_tableHeaderView, view, m_tiling); }

void TableView::setTableFooterView(View* view) { setEndView(this, m_tableFooterView, view, m_tiling); }

void TableView::setBackgroundView(View* view)
{
    if (!replaceView(m_backgroundView, view))
        return;
    if (view)
        insertSubview(view, 0);
    // Gives the new view its frame now rather than at the next scroll or layout.
    layoutFixedViews();
}

// --- Reuse ----------------------------------------------------------------------------

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    auto it = m_reuseQueues.find(identifier);
    if (it == m_reuseQueues.end())
        return nullptr;
    // While a row is being made, the cell it showed before the reload is preferred. Its content
    // mostly matches already, so less of it has to change. This works only inside
    // cellForRowAtIndexPath, where m_makingPath is set.
    if (m_makingPath) {
        TableViewCell* own = m_reloadedRows.value(*m_makingPath);
        // The cell must really come out of this identifier's queue; if the row now asks for
        // another kind of cell, nothing is removed and the normal search goes on.
        if (own && it->removeAll(own) > 0) {
            own->prepareForReuse();
            return own;
        }
    }
    while (!it->isEmpty()) {
        // Takes the cell queued last. During scrolling that is often one that left in this same
        // pass and is still shown. Entries whose cell has been destroyed are dropped on the way.
        TableViewCell* cell = it->takeLast();
        if (!cell)
            continue;
        cell->prepareForReuse();
        return cell;
    }
    return nullptr;
}

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory)
{
    m_cellFactories.insert(identifier, std::move(factory));
}

// Falls back on the registered factory, or gives null when there is none. The factory has to give
// its cell the same identifier, because recycleCell() files a cell under the cell's own one and
// destroys cells that have none.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier, const IndexPath&)
{
    if (TableViewCell* cell = dequeueReusableCellWithIdentifier(identifier))
        return cell;
    auto it = m_cellFactories.find(identifier);
    if (it == m_cellFactories.end() || !*it)
        return nullptr;
    return (*it)();
}

void TableView::registerHeaderFooterView(const QString& identifier,
                                         std::function<TableViewHeaderFooterView*()> factory)
{
    m_headerFactories.insert(identifier, std::move(factory));
}

TableViewHeaderFooterView* TableView::dequeueReusableHeaderFooterViewWithIdentifier(const QString& identifier)
{
    auto it = m_headerQueues.find(identifier);
    // Queued views come first, then the factory, as for cells.
    if (it != m_headerQueues.end() && !it->isEmpty()) {
        TableViewHeaderFooterView* v = it->takeLast();
        v->prepareForReuse();
        return v;
    }
    auto f = m_headerFactories.find(identifier);
    if (f != m_headerFactories.end() && *f)
        return (*f)();
    return nullptr;
}

int TableView::queuedCellCount() const
{
    int n = 0;
    for (const auto& q : m_reuseQueues)
        n += int(q.size());
    return n;
}

// --- Geometry ------------------------------------------------------------------------

qreal TableView::defaultHeaderHeight(int section, bool hasTitle) const
{
    // A plain section without a title has no header at all. A grouped one keeps a gap: 35 points
    // above the first section, and 17.5 above the others, which adds up to the same 35 with the
    // 17.5 of the footer before it.
    if (m_style == TableViewStyle::Plain)
        return hasTitle ? m_sectionHeaderHeight : 0;
    if (hasTitle)
        return m_sectionHeaderHeight;
    return section == 0 ? 35 : 17.5;
}

qreal TableView::defaultFooterHeight(int, bool hasTitle) const
{
    if (m_style == TableViewStyle::Plain)
        return hasTitle ? m_sectionFooterHeight : 0;
    return hasTitle ? m_sectionFooterHeight : 17.5;
}

// Asks for all counts and heights again and stores where everything lies; the rect functions and
// tile() then read these numbers without asking anybody. Section tops are measured from the top of
// the content, row tops from the first row of their section. It leaves m_tiling false, so it must
// not be called from inside tile().
void TableView::rebuildGeometry()
{
    m_sections.clear();
    TableViewDataSource* ds = dataSource();
    TableViewDelegate* d = tableDelegate();
    qreal y = m_tableHeaderView ? m_tableHeaderView->height() : 0;
    m_sectionsTop = y;
    // Without a data source the table has no sections; a negative count is taken as 0, here and
    // for rows.
    const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(this)) : 0;
    m_sections.reserve(count);
    for (int s = 0; s < count; ++s) {
        Section sec;
        sec.top = y;
        // A negative answer means "use the default", while 0 is a real height and removes the
        // header.
        qreal h = d ? d->heightForHeaderInSection(this, s) : -1;
        sec.headerHeight = h >= 0 ? h : defaultHeaderHeight(s, !ds->titleForHeaderInSection(this, s).isEmpty());
        h = d ? d->heightForFooterInSection(this, s) : -1;
        sec.footerHeight = h >= 0 ? h : defaultFooterHeight(s, !ds->titleForFooterInSection(this, s).isEmpty());
        const int rows = std::max(0, ds->numberOfRowsInSection(this, s));
        sec.rowTops.resize(rows);
        sec.rowHeights.resize(rows);
        qreal ry = 0;
        for (int r = 0; r < rows; ++r) {
            qreal rh = d ? d->heightForRowAtIndexPath(this, IndexPath{s, r}) : -1;
            if (rh < 0)
                rh = m_rowHeight;
            // Rows of 44, 44 and 60 points get the tops 0, 44 and 88, and rowsHeight becomes 148.
            sec.rowTops[r] = ry;
            sec.rowHeights[r] = rh;
            ry += rh;
        }
        sec.rowsHeight = ry;
        y += sec.height();
        m_sections.push_back(std::move(sec));
    }
    if (m_tableFooterView) {
        // Setting the frame makes the view report a change; the flag tells the handler from
        // setEndView() not to reload again.
        m_tiling = true;
        m_tableFooterView->setFrame(QRectF(0, y, bounds().width(), m_tableFooterView->height()));
        m_tiling = false;
        y += m_tableFooterView->height();
    }
    if (m_tableHeaderView) {
        m_tiling = true;
        m_tableHeaderView->setFrame(QRectF(0, 0, bounds().width(), m_tableHeaderView->height()));
        m_tiling = false;
    }
    // Last, because the height is known only after the sections and both end views have been added
    // up.
    setContentSize(QSizeF(bounds().width(), y));
    m_needsReload = false;
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return int(m_sections[section].rowTops.size());
}

QRectF TableView::rectForSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section& s = m_sections[section];
    return QRectF(0, s.top, bounds().width(), s.height());
}

// Place of a row in the content. An unknown row gives a null rect, which callers use as the test
// for "no such row"; a row of height 0 still has the table's width and so is not null.
QRectF TableView::rectForRowAtIndexPath(const IndexPath& path) const
{
    if (path.section < 0 || path.section >= int(m_sections.size()))
        return QRectF();
    const Section& s = m_sections[path.section];
    if (path.row < 0 || path.row >= int(s.rowTops.size()))
        return QRectF();
    return QRectF(0, s.top + s.headerHeight + s.rowTops[path.row], bounds().width(), s.rowHeights[path.row]);
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section& s = m_sections[section];
    return QRectF(0, s.top, bounds().width(), s.headerHeight);
}

QRectF TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section& s = m_sections[section];
    return QRectF(0, s.top + s.headerHeight + s.rowsHeight, bounds().width(), s.footerHeight);
}

// Lists the rows that overlap the rect, in order, from the stored geometry. A row that just
// touches the edge does not count, and rows of height 0 are left out, so they get no cell.
QList<IndexPath> TableView::indexPathsForRowsInRect(const QRectF& rect) const
{
    QList<IndexPath> out;
    for (int si = 0; si < int(m_sections.size()); ++si) {
        const Section& s = m_sections[si];
        const qreal rowsTop = s.top + s.headerHeight;
        // Sections lie one below the other, so nothing further down can overlap.
        if (rowsTop >= rect.bottom())
            break;
        if (rowsTop + s.rowsHeight <= rect.top() || s.rowTops.empty())
            continue;
        // First row whose bottom lies below the rect's top.
        const qreal from = rect.top() - rowsTop;
        // A binary search, so a long section costs little per scroll step. With tops 0, 44, 88 and
        // from = 50 it finds 88, and the step back gives row 1. When the rect starts above the
        // rows, the search ends at the beginning and the max() keeps the index at 0.
        auto it = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), from);
        int r = std::max(0, int(it - s.rowTops.begin()) - 1);
        for (; r < int(s.rowTops.size()); ++r) {
            const qreal top = rowsTop + s.rowTops[r];
            if (top >= rect.bottom())
                break;
            if (top + s.rowHeights[r] > rect.top() && s.rowHeights[r] > 0)
                out << IndexPath{si, r};
        }
    }
    return out;
}

// Looks with a rect 0.01 high, since one without height would overlap nothing. Rows span the full
// width, so x plays no part; a point on a header, a footer or a gap gives no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const
{
    const auto paths = indexPathsForRowsInRect(QRectF(point.x(), point.y(), 1, 0.01));
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

// Searches the cells in view only; one that is queued or on its way out after an update has no
// path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& path)
{
    // Brings the cells up to date with the current offset first. Called from a callback while
    // tile() is running, it skips that and answers from the rows placed so far. The result is null
    // for a row out of view.
    layoutVisibleRows();
    return m_visible.value(path, nullptr);
}

QList<TableViewCell*> TableView::visibleCells()
{
    layoutVisibleRows();
    return m_visible.values();
}

QList<IndexPath> TableView::indexPathsForVisibleRows()
{
    layoutVisibleRows();
    return m_visible.keys();
}

View* TableView::headerViewForSection(int section)
{
    layoutVisibleRows();
    View* v = m_headerViews.value(section);
    // A view without a reuse identifier stays in the map, hidden, after its section scrolls away,
    // so being in the map does not yet mean being on screen.
    return v && !v->isHidden() ? v : nullptr;
}

View* TableView::footerViewForSection(int section)
{
    layoutVisibleRows();
    View* v = m_footerViews.value(section);
    return v && !v->isHidden() ? v : nullptr;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated)
{
    // Offsets must match the latest data before a row is looked up in them.
    if (m_needsReload)
        rebuildGeometry();
    const QRectF r = rectForRowAtIndexPath(path);
    if (r.isNull())
        return;
    const EdgeInsets in = contentInset();
    const qreal visibleHeight = bounds().height() - in.top - in.bottom;
    qreal y = contentOffset().y();
    // Plain tables keep a floating header over the top of the rows.
    const qreal header = m_style == TableViewStyle::Plain ? m_sections[path.section].headerHeight : 0;
    switch (position) {
    case TableViewScrollPosition::Top:
        // Puts the row just under the top inset and the floating header: a row at 500 with an
        // inset of 64 and a header of 22 needs an offset of 414.
        y = r.top() - in.top - header;
        break;
    case TableViewScrollPosition::Middle:
        y = r.center().y() - in.top - visibleHeight / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = r.bottom() - in.top - visibleHeight;
        break;
    case TableViewScrollPosition::None:
        // Moves as little as possible and not at all when the row is fully visible. A row partly
        // under the floating header counts as hidden at the top.
        if (r.top() - header < y + in.top)
            y = r.top() - in.top - header;
        else if (r.bottom() > y + in.top + visibleHeight)
            y = r.bottom() - in.top - visibleHeight;
        break;
    }
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    // Rows near either end can't reach the wanted place, so the offset stops at the limits of the
    // content.
    setContentOffset(QPointF(contentOffset().x(), std::clamp(y, lo.y(), hi.y())), animated);
}

void TableView::scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated)
{
    // With several rows selected, this goes to the one with the lowest index path, wherever the
    // table stands now.
    if (auto p = indexPathForSelectedRow())
        scrollToRowAtIndexPath(*p, position, animated);
}

// --- Tiling --------------------------------------------------------------------------

void TableView::reloadData()
{
    // The end of a running update queues its leaving cells and restores their alpha. That has to
    // happen before the cells are handed out again.
    if (m_updateTween.isRunning())
        m_updateTween.finish();
    endSwipeToDelete(false);
    // Works on a copy with m_visible already empty, because recycleCell() calls the delegate,
    // which may ask the table about its rows.
    const auto visible = m_visible;
    m_visible.clear();
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        // The old cells go to the queues but stay on screen, and m_reloadedRows notes which row
        // each belonged to. The next tile() gives most of them back to the same rows and hides the
        // rest, so the table does not go blank in between.
        recycleCell(it.value(), it.key(), true, false);
        if (it.value() && !it.value()->reuseIdentifier().isEmpty())
            m_reloadedRows.insert(it.key(), it.value());
    }
    dropSupplementaries();
    // A full reload drops the selection, since the old index paths may now name other rows.
    m_selected.clear();
    rebuildGeometry();
    // Shorter content would leave the table scrolled past its end. While a finger or a running
    // scroll moves the table the offset is left to them.
    if (!isTracking() && !isDragging() && !isDecelerating()) {
        const QPointF hi = maximumContentOffset();
        if (contentOffset().y() > hi.y())
            setContentOffset(QPointF(contentOffset().x(), hi.y()));
    }
    updateSectionIndex();
    setNeedsLayout();
}

// Takes a cell out of use: into the queue of its identifier, or away for good if it has none. The
// caller removes it from m_visible. With `hide` false a reusable cell stays on screen, and the
// caller has to see to it that it is hidden later.
void TableView::recycleCell(TableViewCell* cell, const IndexPath& path, bool tellDelegate, bool hide)
{
    if (!cell)
        return;
    // The table's pointers to the highlighted and the swiped cell must let go here, or they would
    // act on the row that gets this cell next.
    if (m_highlightedCell == cell) {
        cell->setHighlighted(false);
        m_highlightedCell = nullptr;
    }
    if (m_swipeCell == cell) {
        cell->setSwipeOffset(0);
        m_swipeCell = nullptr;
        m_swipePath.reset();
    }
    if (hide || cell->reuseIdentifier().isEmpty())
        cell->setHidden(true);
    if (tellDelegate) {
        if (TableViewDelegate* d = tableDelegate())
            d->didEndDisplayingCell(this, cell, path);
    }
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        cell->removeFromSuperview();
        return;
    }
    auto& queue = m_reuseQueues[cell->reuseIdentifier()];
    // A cell queued twice would be handed to two rows.
    if (!queue.contains(cell))
        queue << cell;
}

// Gets a cell for the row from the data source and puts it into the table. It gives back a cell in
// any case: an empty one stands in when the data source returns null or a cell another row is
// showing.
TableViewCell* TableView::makeCell(const IndexPath& path)
{
    TableViewDataSource* ds = dataSource();
    // Lets dequeueReusableCellWithIdentifier() know which row is asking, for the length of this
    // one call.
    m_makingPath = path;
    TableViewCell* cell = ds ? ds->cellForRowAtIndexPath(this, path) : nullptr;
    m_makingPath.reset();
    if (cell) {
        // A cell handed back from the queue leaves it for good.
        auto it = m_reuseQueues.find(cell->reuseIdentifier());
        if (it != m_reuseQueues.end())
            it->removeAll(cell);
        for (TableViewCell* other : std::as_const(m_visible)) {
            if (other == cell)
                cell = nullptr;  // a data source that returns one cell twice
        }
    }
    if (!cell) {
        qWarning("TableView: no cell for row %d in section %d", path.row, path.section);
        // Has no identifier, so it is destroyed when the row leaves instead of turning up as a
        // reusable cell.
        cell = new TableViewCell(TableViewCellStyle::Default, QString());
    }
    if (cell->superview() != this) {
        // Cells go in at the bottom, just above the background view, so headers and the section
        // index stay on top of them.
        const int index = m_backgroundView && m_backgroundView->superview() == this ? 1 : 0;
        insertSubview(cell, index);
    }
    prepareCell(cell);
    return cell;
}

void TableView::layoutVisibleRows()
{
    if (m_needsReload)
        rebuildGeometry();
    tile();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (m_needsReload)
        rebuildGeometry();
    else if (std::abs(contentSize().width() - bounds().width()) > 0.01)
        rebuildGeometry();
    tile();
}

void TableView::didChangeContentOffset()
{
    // The animation and tile() would both set the frames of the same cells, so scrolling ends the
    // animation first.
    if (m_updateTween.isRunning())
        m_updateTween.finish();
    tile();
}

// Makes the cells on screen match the bounds: rows that left are recycled first, so that arriving
// rows can take their cells, then rows, headers and fixed views are placed.
void TableView::tile()
{
    // Setting frames and calling the delegate can lead back here; the outer pass finishes the
    // work.
    if (m_tiling)
        return;
    m_tiling = true;
    const Image::NamedAnswersHeld sameAnswers;
    const QRectF visible = bounds();
    const QList<IndexPath> needed = indexPathsForRowsInRect(visible);
    QSet<IndexPath> neededSet(needed.cbegin(), needed.cend());
    // A copy, because rows are removed from m_visible inside the loop.
    const auto current = m_visible;
    // A row leaving stays shown until the pass ends: the row arriving in
    // the same pass mostly takes its cell again, and hiding and showing a
    // cell's whole subtree costs more than the rest of that row's building.
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (!neededSet.contains(it.key())) {
            TableViewCell* cell = it.value();
            // With 44-point rows in a 440-point table, scrolling from 0 to 44 drops row 0 and
            // brings row 10, which takes the same cell without it ever being hidden. If
            // m_reloadedRows already holds a cell for this path, adding another would push that
            // one out of the list and it would not be hidden at the end, so the leaving cell is
            // hidden at once.
            const bool keepShown = cell && !cell->reuseIdentifier().isEmpty() && !m_reloadedRows.contains(it.key());
            m_visible.remove(it.key());
            recycleCell(cell, it.key(), true, !keepShown);
            if (keepShown)
                m_reloadedRows.insert(it.key(), cell);
        }
    }
    const qreal width = bounds().width();
    for (const IndexPath& p : needed) {
        TableViewCell* cell = m_visible.value(p, nullptr);
        const QRectF r = rectForRowAtIndexPath(p);
        if (cell) {
            // Known rows are only moved, and only if their place changed after new heights or a
            // new width.
            if (cell->frame() != r)
                cell->setFrame(r);
            continue;
        }
        cell = makeCell(p);
        m_visible.insert(p, cell);
        cell->setFrame(QRectF(0, r.y(), width, r.height()));
        // The selection is kept in the table as index paths; a cell learns here whether its new
        // row is part of it, which is how rows selected out of view get their look.
        cell->setSelected(m_selected.contains(p));
        if (cell->isHidden())
            cell->setHidden(false);
        // Comes after frame, selection and visibility are set, so the delegate sees the finished
        // cell and its changes are not overwritten.
        if (TableViewDelegate* d = tableDelegate())
            d->willDisplayCell(this, cell, p);
    }
    // Section headers and footers of the sections in view.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        placeSupplementary(true, s, visible);
        placeSupplementary(false, s, visible);
    }
    layoutFixedViews();
    // Rows of the last reload or of this pass that no row took again leave
    // the screen now.
    if (!m_reloadedRows.isEmpty()) {
        // The list is emptied before the cells are hidden and starts fresh for the next pass.
        // Cells found in m_visible have been taken again and stay.
        const auto reloaded = std::exchange(m_reloadedRows, {});
        QSet<TableViewCell*> shown;
        for (TableViewCell* c : std::as_const(m_visible))
            shown.insert(c);
        for (const QPointer<TableViewCell>& cell : reloaded) {
            if (cell && !cell->isHidden() && !shown.contains(cell.data()))
                cell->setHidden(true);
        }
    }
    m_tiling = false;
}

// Finds the header or footer view of a section: the one in place, else the delegate's own, else a
// standard one with the data source's title. Null means the section shows only its empty space.
View* TableView::supplementaryFor(bool header, int section)
{
    auto& map = header ? m_headerViews : m_footerViews;
    if (View* v = map.value(section))
        return v;
    TableViewDelegate* d = tableDelegate();
    View* v = d ? (header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section)) : nullptr;
    if (!v) {
        TableViewDataSource* ds = dataSource();
        const QString title = ds ? (header ? ds->titleForHeaderInSection(this, section)
                                           : ds->titleForFooterInSection(this, section))
                                 : QString();
        if (title.isEmpty())
            return nullptr;
        auto* hf = dequeueReusableHeaderFooterViewWithIdentifier(QStringLiteral("title"));
        if (!hf)
            hf = new TableViewHeaderFooterView(QStringLiteral("title"));
        // Plain headers float over the rows, so they need a background of their own to cover them.
        hf->setBackgroundColor(m_style == TableViewStyle::Plain ? Color(QColor(0xF7, 0xF7, 0xF7)) : Color());
        hf->textLabel()->setText(title);
        v = hf;
    }
    if (auto* hf = qobject_cast<TableViewHeaderFooterView*>(v)) {
        // The delegate may hand over a view that is still queued; left there, it would be given to
        // a second section too.
        auto it = m_headerQueues.find(hf->reuseIdentifier());
        if (it != m_headerQueues.end())
            it->removeAll(hf);
    }
    if (v->superview() != this)
        addSubview(v);
    map.insert(section, v);
    return v;
}

void TableView::placeSupplementary(bool header, int section, const QRectF& visible)
{
    const Section& s = m_sections[section];
    const qreal h = header ? s.headerHeight : s.footerHeight;
    const QRectF sectionRect(0, s.top, visible.width(), s.height());
    auto& map = header ? m_headerViews : m_footerViews;
    // Tests the whole section, not the header's own place: a floating header is needed as long as
    // any part of its section is in view.
    const bool inView = h > 0 && sectionRect.intersects(visible);
    if (!inView) {
        if (View* v = map.value(section)) {
            v->setHidden(true);
            // Views with an identifier become free for other sections. Others stay in the map,
            // hidden, and are shown again later without asking the delegate.
            if (auto* hf = qobject_cast<TableViewHeaderFooterView*>(v); hf && !hf->reuseIdentifier().isEmpty()) {
                map.remove(section);
                m_headerQueues[hf->reuseIdentifier()] << hf;
            }
        }
        return;
    }
    View* v = supplementaryFor(header, section);
    if (!v)
        return;
    QRectF r = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
    if (m_style == TableViewStyle::Plain) {
        // Plain headers stay on top of their section's rows while it scrolls
        // by; footers stay at the bottom.
        const qreal top = visible.y() + contentInset().top;
        const qreal bottom = visible.bottom() - contentInset().bottom;
        if (header)
            r.moveTop(std::clamp(top, s.top, std::max(s.top, s.top + s.height() - h)));
        else
            r.moveTop(std::clamp(bottom - h, s.top + s.headerHeight, r.top()));
    }
    if (v->frame() != r)
        v->setFrame(r);
    v->setHidden(false);
    // Only plain headers overlap rows, so others keep their order. The test avoids raising a view
    // that is on top already.
    if (subviews().last() != v && header && m_style == TableViewStyle::Plain)
        bringSubviewToFront(v);
}

void TableView::dropSupplementaries()
{
    for (auto* map : {&m_headerViews, &m_footerViews}) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            View* v = it.value();
            if (!v)
                continue;
            v->setHidden(true);
            auto* hf = qobject_cast<TableViewHeaderFooterView*>(v);
            if (hf && !hf->reuseIdentifier().isEmpty()) {
                m_headerQueues[hf->reuseIdentifier()] << hf;
            } else {
                // The delegate may give the same view again; it goes only
                // when a different one replaces it.
                QPointer<View> guard(v);
                // Waits for the event loop, so that a layout in between can put the same view
                // back. It is deleted only if neither map holds it by then; the guard covers a
                // view that was destroyed in the meantime.
                QTimer::singleShot(0, this, [this, guard] {
                    if (!guard)
                        return;
                    for (const auto& kept : std::as_const(m_headerViews))
                        if (kept == guard)
                            return;
                    for (const auto& kept : std::as_const(m_footerViews))
                        if (kept == guard)
                            return;
                    guard->deleteLater();
                });
            }
        }
        map->clear();
    }
}

// The origin of bounds is the scroll offset, so a view placed relative to it stands still on the
// screen while the rows move. This has to run again after every change of the offset, which tile()
// sees to.
void TableView::layoutFixedViews()
{
    const QRectF b = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_sectionIndex && !m_sectionIndex->isHidden()) {
        const EdgeInsets in = contentInset();
        m_sectionIndex->setFrame(
            QRectF(b.right() - kSectionIndexWidth, b.y() + in.top, kSectionIndexWidth, b.height() - in.top - in.bottom));
        // Above cells and floating headers, which would otherwise cover the index and take its
        // touches.
        if (subviews().last() != m_sectionIndex)
            bringSubviewToFront(m_sectionIndex);
    }
}

// --- Section index ------------------------------------------------------------------------

void TableView::updateSectionIndex()
{
    TableViewDataSource* ds = dataSource();
    const QStringList titles = ds ? ds->sectionIndexTitlesForTableView(this) : QStringList();
    if (titles.isEmpty()) {
        if (m_sectionIndex)
            m_sectionIndex->setHidden(true);
        return;
    }
    if (!m_sectionIndex)
        m_sectionIndex = new SectionIndexView(this);
    // The cast holds because m_sectionIndex is created just above and nowhere else.
    static_cast<SectionIndexView*>(m_sectionIndex)->titles = titles;
    m_sectionIndex->setHidden(false);
    m_sectionIndex->setNeedsDisplay();
    // After the view is shown, as layoutFixedViews() passes over a hidden index.
    layoutFixedViews();
}

View* TableView::sectionIndexView() const
{
    return m_sectionIndex && !m_sectionIndex->isHidden() ? m_sectionIndex : nullptr;
}

void TableView::setSectionIndexColor(const QColor& color)
{
    m_sectionIndexColor = color;
    if (m_sectionIndex)
        m_sectionIndex->setNeedsDisplay();
}

void TableView::setSectionIndexBackgroundColor(const QColor& color)
{
    m_sectionIndexBackground = color;
    if (m_sectionIndex)
        m_sectionIndex->setNeedsDisplay();
}

// Jumps to the section the data source names for a title. Titles and sections need not match one
// to one, so the answer is checked, and one outside the table is ignored.
void TableView::sectionIndexTouched(int titleIndex)
{
    TableViewDataSource* ds = dataSource();
    auto* index = static_cast<SectionIndexView*>(m_sectionIndex);
    if (!ds || !index || titleIndex < 0 || titleIndex >= index->titles.size())
        return;
    if (m_needsReload)
        rebuildGeometry();
    const int section = ds->sectionForSectionIndexTitle(this, index->titles[titleIndex], titleIndex);
    if (section < 0 || section >= int(m_sections.size()))
        return;
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    // The last sections may be too short to reach the top, so the jump stops at the end of the
    // content.
    const qreal y = std::clamp(m_sections[section].top - contentInset().top, lo.y(), hi.y());
    setContentOffset(QPointF(contentOffset().x(), y), false);
}

bool TableView::touchShouldScroll(View* hit) const
{
    // A drag that starts on the section index moves through the titles instead of scrolling the
    // rows.
    return !(m_sectionIndex && hit && hit->isDescendantOfView(m_sectionIndex));
}

// --- Selection --------------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (m_selected.isEmpty())
        return std::nullopt;
    // m_selected is in the order of selection, so the first row in the table has to be searched
    // for.
    return *std::min_element(m_selected.cbegin(), m_selected.cend());
}

QList<IndexPath> TableView::indexPathsForSelectedRows() const
{
    QList<IndexPath> out = m_selected;
    std::sort(out.begin(), out.end());
    return out;
}

// Selects from code and tells the delegate nothing, unlike performSelection() for taps. A row that
// does not exist is ignored and leaves the old selection in place.
void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated, TableViewScrollPosition position)
{
    if (m_needsReload)
        rebuildGeometry();
    if (rectForRowAtIndexPath(path).isNull())
        return;
    if (!m_allowsMultipleSelection) {
        for (const IndexPath& p : std::as_const(m_selected)) {
            if (TableViewCell* c = m_visible.value(p, nullptr))
                c->setSelected(false, animated);
        }
        m_selected.clear();
    }
    if (!m_selected.contains(path))
        m_selected << path;
    // A row out of view has no cell to change; tile() shows it as selected when it scrolls in.
    if (TableViewCell* c = m_visible.value(path, nullptr))
        c->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated)
{
    // The table's list changes at once, even when animated; only the look of the cell waits.
    m_selected.removeAll(path);
    if (TableViewCell* c = m_visible.value(path, nullptr)) {
        if (!animated) {
            c->setSelected(false, false);
        } else {
            // The platform fades the selection out; a short wait stands in.
            QPointer<TableViewCell> guard(c);
            QTimer::singleShot(150, this, [this, guard, path] {
                // Within the 150 ms the row may have been selected again, and then its look must
                // stay.
                if (guard && !m_selected.contains(path))
                    guard->setSelected(false, true);
            });
            c->setHighlighted(false);
        }
    }
}

// Carries out a tap. The delegate is asked first and may refuse with no path or name another row
// instead, so the steps after that use its answer and not the tapped row. It is fetched again
// before each later call, because a callback may have replaced or destroyed it.
void TableView::performSelection(const IndexPath& path)
{
    if (!m_allowsSelection)
        return;
    TableViewDelegate* d = tableDelegate();
    // With multiple selection a tap on a selected row takes it out again.
    if (m_allowsMultipleSelection && m_selected.contains(path)) {
        std::optional<IndexPath> target = d ? d->willDeselectRowAtIndexPath(this, path) : path;
        if (!target)
            return;
        deselectRowAtIndexPath(*target, false);
        if (TableViewDelegate* dd = tableDelegate())
            dd->didDeselectRowAtIndexPath(this, *target);
        return;
    }
    std::optional<IndexPath> target = d ? d->willSelectRowAtIndexPath(this, path) : path;
    if (!target)
        return;
    if (!m_allowsMultipleSelection) {
        // A copy, since deselectRowAtIndexPath() changes m_selected during the loop.
        const QList<IndexPath> previous = m_selected;
        for (const IndexPath& p : previous) {
            if (p == *target)
                continue;
            std::optional<IndexPath> off = tableDelegate() ? tableDelegate()->willDeselectRowAtIndexPath(this, p) : p;
            // A row the delegate refuses to deselect stays selected beside the new one, even with
            // single selection.
            if (!off)
                continue;
            deselectRowAtIndexPath(*off, false);
            if (TableViewDelegate* dd = tableDelegate())
                dd->didDeselectRowAtIndexPath(this, *off);
        }
    }
    // In single selection a tap on the row already selected adds nothing, but the delegate still
    // hears didSelect again.
    if (!m_selected.contains(*target))
        m_selected << *target;
    if (TableViewCell* c = m_visible.value(*target, nullptr))
        c->setSelected(true, false);
    if (TableViewDelegate* dd = tableDelegate())
        dd->didSelectRowAtIndexPath(this, *target);
}

// Turns a cell's touches into highlight and selection. The highlight set at the start is what
// allows the selection at the end, so whatever prevents or clears it also prevents the selection.
void TableView::cellTouched(TableViewCell* cell, TouchPhase phase, Touch*)
{
    const auto path = indexPathForCell(cell);
    switch (phase) {
    case TouchPhase::Began: {
        // While a row is slid open a touch only closes it, so nothing is highlighted and nothing
        // gets selected.
        if (m_swipeCell || !path || !m_allowsSelection)
            return;
        TableViewDelegate* d = tableDelegate();
        if (d && !d->shouldHighlightRowAtIndexPath(this, *path))
            return;
        cell->setHighlighted(true);
        m_highlightedCell = cell;
        if (TableViewDelegate* dd = tableDelegate())
            dd->didHighlightRowAtIndexPath(this, *path);
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        // False when the delegate refused the highlight or a swipe has since cleared it.
        const bool wasHighlighted = m_highlightedCell == cell;
        if (wasHighlighted) {
            cell->setHighlighted(false);
            m_highlightedCell = nullptr;
            if (path) {
                if (TableViewDelegate* d = tableDelegate())
                    d->didUnhighlightRowAtIndexPath(this, *path);
            }
        }
        // A cancelled touch removes the highlight without selecting.
        if (phase == TouchPhase::Ended && wasHighlighted && path)
            performSelection(*path);
        break;
    }
    }
}

// --- Swipe to delete ------------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSwipedRow() const
{
    // A row counts as swiped once it has moved; at offset 0 the swipe may have begun but shows
    // nothing yet.
    if (!m_swipeCell || m_swipeCell->m_swipeOffset >= 0)
        return std::nullopt;
    return indexPathForCell(m_swipeCell);
}

// Closes the open row, sliding or at once, and then tells the delegate that editing ended. Does
// nothing but stop the tween when no row is open.
void TableView::endSwipeToDelete(bool animated)
{
    m_swipeTween.cancel();
    if (!m_swipeCell)
        return;
    // The swipe moves into locals before anything is called, so a delegate that reloads the table
    // from its callback finds no open row and is not told twice.
    QPointer<TableViewCell> cell = m_swipeCell;
    const auto path = m_swipePath;
    m_swipeCell = nullptr;
    m_swipePath.reset();
    auto finish = [this, cell, path] {
        if (cell)
            cell->setSwipeOffset(0);
        if (path) {
            if (TableViewDelegate* d = tableDelegate())
                d->didEndEditingRowAtIndexPath(this, *path);
        }
    };
    if (!animated || !cell) {
        finish();
        return;
    }
    const qreal from = cell->m_swipeOffset;
    m_swipeTween.run(
        0.25, Tween::Curve::EaseOut,
        [cell, from](double p) {
            // Runs from the current offset to 0: a row open at -82 is at -41 when p is 0.5.
            if (cell)
                cell->setSwipeOffset(from * (1 - p));
        },
        [finish](bool) { finish(); });
}

// Decides whether a sideways drag belongs to the table; true claims it, and crossDragMoved() and
// crossDragEnded() then follow. A claim needs a leftward drag on a cell whose row may be edited
// and, if there is a delegate, has the Delete style.
bool TableView::beginCrossDrag(const QPointF&, const QPointF& translation, View* hit)
{
    if (m_swipeCell) {
        endSwipeToDelete(true);
        return true;  // the drag only closes the open row
    }
    if (translation.x() >= 0)
        return false;
    TableViewCell* cell = nullptr;
    for (View* v = hit; v; v = v->superview()) {
        // Climbs from the touched view to the cell. The parent test passes over cells of a table
        // nested inside one of this table's cells.
        if (auto* c = qobject_cast<TableViewCell*>(v); c && c->superview() == this) {
            cell = c;
            break;
        }
    }
    if (!cell)
        return false;
    const auto path = indexPathForCell(cell);
    TableViewDataSource* ds = dataSource();
    TableViewDelegate* d = tableDelegate();
    if (!path || !ds || !ds->canEditRowAtIndexPath(this, *path))
        return false;
    if (d && d->editingStyleForRowAtIndexPath(this, *path) != TableViewCellEditingStyle::Delete)
        return false;
    QString title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(this, *path) : QString();
    if (title.isEmpty())
        title = QStringLiteral("删除");
    // Without the highlight, the end of this touch can't select the row.
    if (m_highlightedCell) {
        m_highlightedCell->setHighlighted(false);
        m_highlightedCell = nullptr;
    }
    cell->ensureDeleteButton(title);
    m_swipeCell = cell;
    m_swipePath = path;
    m_swipeStartOffset = cell->m_swipeOffset;
    if (d)
        d->willBeginEditingRowAtIndexPath(this, *path);
    return true;
}

void TableView::crossDragMoved(const QPointF& translation)
{
    if (!m_swipeCell)
        return;
    // Between closed and one and a half button widths: dragging 200 to the left from 0 stops at
    // -123, dragging right stops at 0.
    const qreal offset = std::clamp<qreal>(m_swipeStartOffset + translation.x(), -kDeleteButtonWidth * 1.5, 0);
    m_swipeCell->setSwipeOffset(offset);
}

void TableView::crossDragEnded(const QPointF& translation, const QPointF&, bool cancelled)
{
    if (!m_swipeCell)
        return;
    const qreal offset = m_swipeCell->m_swipeOffset;
    // Where the row was let go decides, not how fast: at -30 it closes, at -50 it opens to the
    // full -82. One pulled further, say to -110, slides back to -82.
    if (cancelled || offset > -kDeleteButtonWidth / 2) {
        endSwipeToDelete(true);
        return;
    }
    QPointer<TableViewCell> cell = m_swipeCell;
    m_swipeTween.run(0.2, Tween::Curve::EaseOut, [cell, offset](double p) {
        if (cell)
            cell->setSwipeOffset(offset + (-kDeleteButtonWidth - offset) * p);
    });
}

void TableView::touchEndedWithoutDrag(View* hit)
{
    if (!m_swipeCell)
        return;
    // The button's own action deals with a tap on it; closing the row here would get in its way.
    if (hit && m_swipeCell->m_deleteButton && hit->isDescendantOfView(m_swipeCell->m_deleteButton))
        return;
    endSwipeToDelete(true);
}

// --- Updates ---------------------------------------------------------------------------

void TableView::beginUpdates()
{
    // Blocks may be nested; the changes are applied when the outermost one ends.
    ++m_updateDepth;
}

void TableView::endUpdates()
{
    // An end without a begin is ignored.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    const QList<Update> updates = std::move(m_pendingUpdates);
    // A moved-from list has no promised content, so it is cleared; changes made from callbacks
    // during applyUpdates() then start a new batch.
    m_pendingUpdates.clear();
    applyUpdates(updates);
}

void TableView::insertSections(const QList<int>& sections, TableViewRowAnimation animation)
{
    // Opens a block of its own, as the other insert, delete and reload calls do. A single call is
    // therefore applied at once, while one inside a larger block only adds to it.
    beginUpdates();
    for (int s : sections)
        m_pendingUpdates << Update{Update::InsertSection, s, -1, animation};
    endUpdates();
}

void TableView::deleteSections(const QList<int>& sections, TableViewRowAnimation animation)
{
    beginUpdates();
    for (int s : sections)
        m_pendingUpdates << Update{Update::DeleteSection, s, -1, animation};
    endUpdates();
}

void TableView::reloadSections(const QList<int>& sections, TableViewRowAnimation animation)
{
    beginUpdates();
    for (int s : sections)
        m_pendingUpdates << Update{Update::ReloadSection, s, -1, animation};
    endUpdates();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const IndexPath& p : paths)
        m_pendingUpdates << Update{Update::InsertRow, p.section, p.row, animation};
    endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const IndexPath& p : paths)
        m_pendingUpdates << Update{Update::DeleteRow, p.section, p.row, animation};
    endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation)
{
    beginUpdates();
    for (const IndexPath& p : paths)
        m_pendingUpdates << Update{Update::ReloadRow, p.section, p.row, animation};
    endUpdates();
}

// Moves the table from the old data to the new in one step. The data source must already hold the
// new data. The changes give a mapping from old rows to new, cells and selection follow it, tile()
// puts everything in its final place, and the animation then starts from where things were.
void TableView::applyUpdates(const QList<Update>& updates)
{
    if (updates.isEmpty())
        return;
    if (m_updateTween.isRunning())
        m_updateTween.finish();
    endSwipeToDelete(false);
    // The stored geometry is already out of date, so there is no old state to compare with.
    if (m_needsReload) {
        reloadData();
        return;
    }
    // Deletions and reloads name the old rows, insertions the new ones.
    const std::vector<Section> old = m_sections;
    const int oldSectionCount = int(old.size());
    QSet<int> deletedSections, reloadedSections, insertedSections;
    QHash<int, QSet<int>> deletedRows, reloadedRows, insertedRows;
    QHash<IndexPath, TableViewRowAnimation> animationOf;
    // One animation for all section changes of the batch: the last one named wins. Rows with no
    // entry of their own use it too.
    TableViewRowAnimation sectionAnimation = TableViewRowAnimation::None;
    bool anyAnimated = false;
    for (const Update& u : updates) {
        if (u.animation != TableViewRowAnimation::None)
            anyAnimated = true;
        switch (u.kind) {
        case Update::InsertSection:
            insertedSections << u.section;
            sectionAnimation = u.animation;
            break;
        case Update::DeleteSection:
            deletedSections << u.section;
            sectionAnimation = u.animation;
            break;
        case Update::ReloadSection:
            reloadedSections << u.section;
            sectionAnimation = u.animation;
            break;
        case Update::InsertRow:
            insertedRows[u.section] << u.row;
            animationOf.insert(IndexPath{u.section, u.row}, u.animation);
            break;
        case Update::DeleteRow:
            deletedRows[u.section] << u.row;
            // Old rows are stored under a negative section so that they don't clash with new ones:
            // deleting row 3 of section 0 uses (-1, 3), inserting a row there uses (0, 3).
            animationOf.insert(IndexPath{-1 - u.section, u.row}, u.animation);
            break;
        case Update::ReloadRow:
            reloadedRows[u.section] << u.row;
            animationOf.insert(IndexPath{-1 - u.section, u.row}, u.animation);
            break;
        }
    }

    // Old section -> new section.
    QHash<int, int> sectionMap;
    {
        int n = 0;
        for (int s = 0; s < oldSectionCount; ++s) {
            if (deletedSections.contains(s))
                continue;
            // Numbers the surviving sections and steps over places taken by inserted ones. With
            // three sections, 0 deleted and a new one inserted at 1, old 1 becomes 0 and old 2
            // becomes 2.
            while (insertedSections.contains(n))
                ++n;
            sectionMap.insert(s, n++);
        }
    }

    rebuildGeometry();

    // The data source must agree with the changes; otherwise start afresh.
    bool consistent = int(m_sections.size()) == oldSectionCount - deletedSections.size() + insertedSections.size();
    for (auto it = sectionMap.cbegin(); consistent && it != sectionMap.cend(); ++it) {
        // A reloaded section may have any number of rows.
        if (reloadedSections.contains(it.key()))
            continue;
        const int before = int(old[it.key()].rowTops.size());
        const int after = numberOfRowsInSection(it.value());
        // Five rows with two deleted and one inserted must now be four.
        const int expected = before - int(deletedRows.value(it.key()).size()) + int(insertedRows.value(it.value()).size());
        if (after != expected)
            consistent = false;
    }
    if (!consistent) {
        qWarning("TableView: row counts after the update do not match the changes; reloading");
        reloadData();
        return;
    }

    // Old row -> new row in surviving sections (reloaded rows count as kept
    // in place and come back as new cells).
    auto mapRow = [&](const IndexPath& p) -> std::optional<IndexPath> {
        // Counts the surviving rows before this one, then walks the new positions past inserted
        // rows until that many are used up. With row 1 deleted and one inserted at 0, old row 2
        // has one survivor before it; position 0 is skipped, position 1 is used up, and it lands
        // on 2. Deleted rows and rows of deleted or reloaded sections map to nothing.
        if (!sectionMap.contains(p.section) || reloadedSections.contains(p.section))
            return std::nullopt;
        const QSet<int>& del = deletedRows[p.section];
        if (del.contains(p.row))
            return std::nullopt;
        int kept = 0;
        for (int r = 0; r < p.row; ++r)
            if (!del.contains(r))
                ++kept;
        const int ns = sectionMap.value(p.section);
        const QSet<int>& ins = insertedRows[ns];
        int n = 0;
        for (;; ++n) {
            if (ins.contains(n))
                continue;
            if (kept == 0)
                break;
            --kept;
        }
        return IndexPath{ns, n};
    };
    auto oldRect = [&](const IndexPath& p) {
        const Section& s = old[p.section];
        return QRectF(0, s.top + s.headerHeight + s.rowTops[p.row], bounds().width(), s.rowHeights[p.row]);
    };

    // Selection follows its rows.
    QList<IndexPath> selected;
    for (const IndexPath& p : std::as_const(m_selected)) {
        // Deleted and reloaded rows drop out of the selection.
        if (auto n = mapRow(p); n && !reloadedRows.value(p.section).contains(p.row))
            selected << *n;
    }
    m_selected = selected;

    struct Leaving {
        TableViewCell* cell;
        IndexPath oldPath;
        TableViewRowAnimation animation;
    };
    QList<Leaving> leaving;
    QMap<IndexPath, TableViewCell*> kept;
    QHash<TableViewCell*, QRectF> fromFrames;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        const IndexPath p = it.key();
        auto n = mapRow(p);
        if (n && !reloadedRows.value(p.section).contains(p.row)) {
            kept.insert(*n, it.value());
            // The frame has to be noted now; tile() below moves the cell to its new place.
            fromFrames.insert(it.value(), it.value()->frame());
        } else {
            TableViewRowAnimation a = animationOf.value(IndexPath{-1 - p.section, p.row}, sectionAnimation);
            leaving << Leaving{it.value(), p, a};
        }
    }
    // Cells are filed under their new paths before tile() runs, so it keeps them instead of asking
    // for new ones. Leaving cells are in neither m_visible nor the queues, so tile() can't hide
    // them or hand them out.
    m_visible = kept;
    // Section numbers may have shifted, so headers and footers are looked up anew.
    dropSupplementaries();
    updateSectionIndex();

    // After a delete the content may end above the bottom edge.
    if (!isTracking() && !isDragging() && !isDecelerating()) {
        const QPointF hi = maximumContentOffset();
        if (contentOffset().y() > hi.y()) {
            // Holds off a tile() from the offset change; the one below does the work once.
            m_tiling = true;
            setContentOffset(QPointF(contentOffset().x(), hi.y()));
            m_tiling = false;
        }
    }
    tile();

    // Rows that came into view only because others moved start where they were.
    QHash<IndexPath, IndexPath> newToOld;
    for (int s = 0; s < oldSectionCount; ++s) {
        for (int r = 0; r < int(old[s].rowTops.size()); ++r) {
            if (auto n = mapRow(IndexPath{s, r}); n && !reloadedRows.value(s).contains(r))
                newToOld.insert(*n, IndexPath{s, r});
        }
    }

    // tile() has already put the rows in their final places, so only the leaving cells remain to
    // be dealt with.
    if (!anyAnimated) {
        for (const Leaving& l : leaving)
            recycleCell(l.cell, l.oldPath, true);
        return;
    }

    m_moving.clear();
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        TableViewCell* cell = it.value();
        const QRectF to = cell->frame();
        Moving m{cell, to, to, 1, 1, false};
        // Where a row starts: a cell that was on screen from its old frame, a row that was out of
        // view from its place in the old geometry, and a new row according to its animation.
        if (fromFrames.contains(cell)) {
            m.from = fromFrames.value(cell);
        } else if (newToOld.contains(it.key())) {
            m.from = oldRect(newToOld.value(it.key()));
        } else {
            TableViewRowAnimation a = animationOf.value(it.key(), sectionAnimation);
            switch (a) {
            case TableViewRowAnimation::None:
                break;
            case TableViewRowAnimation::Top:
                // Starts one row height higher and fades in: a 44-point row that belongs at 88
                // comes from 44. Left and Right slide by the full width without fading.
                m.from = to.translated(0, -to.height());
                m.fromAlpha = 0;
                break;
            case TableViewRowAnimation::Bottom:
                m.from = to.translated(0, to.height());
                m.fromAlpha = 0;
                break;
            case TableViewRowAnimation::Left:
                m.from = to.translated(-to.width(), 0);
                break;
            case TableViewRowAnimation::Right:
                m.from = to.translated(to.width(), 0);
                break;
            default:
                m.fromAlpha = 0;
                break;
            }
        }
        // Rows that stay where they are need no steps.
        if (m.from != m.to || m.fromAlpha != m.toAlpha)
            m_moving << m;
    }
    // Leaving rows go below the others so the moving rows cover them.
    for (const Leaving& l : leaving) {
        TableViewCell* cell = l.cell;
        const QRectF from = cell->frame();
        // Leaving rows fade out with every animation but None, and Left and Right slide them out
        // as well.
        Moving m{cell, from, from, 1, 0, true};
        switch (l.animation) {
        case TableViewRowAnimation::None:
            m.toAlpha = 1;
            break;
        case TableViewRowAnimation::Top:
            m.to = from.translated(0, -from.height());
            break;
        case TableViewRowAnimation::Bottom:
            m.to = from.translated(0, from.height());
            break;
        case TableViewRowAnimation::Left:
            m.to = from.translated(-from.width(), 0);
            break;
        case TableViewRowAnimation::Right:
            m.to = from.translated(from.width(), 0);
            break;
        default:
            break;
        }
        // Nothing to show, so the cell goes straight back to the queue.
        if (l.animation == TableViewRowAnimation::None) {
            recycleCell(cell, l.oldPath, true);
            continue;
        }
        sendSubviewToBack(cell);
        // The background goes to the back after the cell, or it would lie over it.
        if (m_backgroundView)
            sendSubviewToBack(m_backgroundView);
        m_moving << m;
        // Kept out of the queues until the animation ends, so that scrolling or a callback can't
        // give the cell to another row while it is still moving.
        m_leavingCells << cell;
        if (TableViewDelegate* d = tableDelegate())
            d->didEndDisplayingCell(this, cell, l.oldPath);
    }
    // Sets the starting state before the first step, so the final places are not seen for a
    // moment.
    for (const Moving& m : std::as_const(m_moving)) {
        m.view->setFrame(m.from);
        m.view->setAlpha(m.fromAlpha);
    }
    m_updateTween.run(
        0.3, Tween::Curve::EaseInOut,
        [this](double p) {
            // Keeps tile() from answering the frame changes by putting the rows in their final
            // places.
            m_tiling = true;
            for (const Moving& m : std::as_const(m_moving)) {
                if (!m.view)
                    continue;
                // A straight line between the two frames: from 88 to 132, p = 0.5 gives 110. The
                // curve is already part of p.
                const QRectF r(m.from.topLeft() + (m.to.topLeft() - m.from.topLeft()) * p,
                               m.from.size() + (m.to.size() - m.from.size()) * p);
                m.view->setFrame(r);
                m.view->setAlpha(m.fromAlpha + (m.toAlpha - m.fromAlpha) * p);
            }
            m_tiling = false;
        },
        [this](bool) {
            // Faded cells go back to the queue and need their full alpha again. This part also
            // does the cleaning up when a reload, a scroll or another update finishes the
            // animation early.
            for (const Moving& m : std::as_const(m_moving)) {
                if (m.view)
                    m.view->setAlpha(1);
            }
            m_moving.clear();
            const auto cells = m_leavingCells;
            m_leavingCells.clear();
            for (const auto& c : cells) {
                if (!c)
                    continue;
                c->setHidden(true);
                // The same ending as in recycleCell(), but without telling the delegate, which
                // heard of it when the animation began.
                if (c->reuseIdentifier().isEmpty()) {
                    c->deleteLater();
                    c->removeFromSuperview();
                } else if (!m_reuseQueues[c->reuseIdentifier()].contains(c.data())) {
                    m_reuseQueues[c->reuseIdentifier()] << c.data();
                }
            }
        });
}

} // namespace platform
