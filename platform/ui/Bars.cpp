/*
 * Builds the contents of a toolbar and a search bar and keeps them in step with their settings. A
 * bar button item holds only data: Toolbar::rebuild turns it into a Button through createButton,
 * or shows the item's own view, and the item's changed signal leads back to rebuild. Taps run the
 * other way, from the button through trigger to the item's action. The search bar wraps a text
 * field, a cancel button and a scope control and passes their events to its delegate. In both
 * bars, layoutSubviews places the children once a setter has asked for layout.
 */
#include "platform/ui/Bars.h"

namespace platform {

namespace {

// One table for the whole process, keyed by control state and created on first use, so it can be
// filled before the first item exists.
QHash<unsigned, TitleTextAttributes>& appearance()
{
    static QHash<unsigned, TitleTextAttributes> attributes;
    return attributes;
}

// Spaces and None fall to the default and get an empty title. The texts are fixed here and do not
// pass through a translation lookup.
QString systemTitle(BarButtonSystemItem item)
{
    switch (item) {
    case BarButtonSystemItem::Done:
        return QStringLiteral("完成");
    case BarButtonSystemItem::Cancel:
        return QStringLiteral("取消");
    case BarButtonSystemItem::Edit:
        return QStringLiteral("编辑");
    case BarButtonSystemItem::Save:
        return QStringLiteral("存储");
    case BarButtonSystemItem::Add:
        return QStringLiteral("+");
    default:
        return QString();
    }
}

Image magnifierImage()
{
    const int px = 28;  // 14 points at scale 2
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x8E, 0x8E, 0x93), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The ring has its centre at (11, 11) and a radius of 8, so its lower right rim lies near
    // (16.7, 16.7). The handle starts at (17, 17) and therefore joins the ring without a gap.
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.drawLine(QPointF(17, 17), QPointF(25, 25));
    p.end();
    return Image(img, 2.0);
}

} // namespace

// --- BarButtonItem ----------------------------------------------------------

BarButtonItem::BarButtonItem(const QString& title, BarButtonItemStyle style, const Action& action, QObject* parent)
    : QObject(parent), m_title(title), m_style(style), m_action(action)
{
}

BarButtonItem::BarButtonItem(const Image& image, BarButtonItemStyle style, const Action& action, QObject* parent)
    : QObject(parent), m_image(image), m_style(style), m_action(action)
{
}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, const Action& action, QObject* parent)
    : QObject(parent), m_title(systemTitle(item)), m_systemItem(item), m_action(action)
{
    // The Done style makes createButton pick the bold font when no font attribute is set. Other
    // system items stay Plain.
    if (item == BarButtonSystemItem::Done)
        m_style = BarButtonItemStyle::Done;
}

BarButtonItem::BarButtonItem(View* customView, QObject* parent) : QObject(parent), m_customView(customView) {}

// Like the other setters that emit changed, this one does not compare with the old value. On a
// toolbar each call rebuilds all of its buttons, so setting three properties means three rebuilds.
void BarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

void BarButtonItem::setImage(const Image& image)
{
    m_image = image;
    Q_EMIT changed();
}

void BarButtonItem::setWidth(qreal width)
{
    m_width = width;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    Q_EMIT changed();
}

void BarButtonItem::setTintColor(const QColor& color)
{
    m_tint = color;
    Q_EMIT changed();
}

void BarButtonItem::setTitleTextAttributes(const TitleTextAttributes& attributes, unsigned state)
{
    m_attributes.insert(state, attributes);
    Q_EMIT changed();
}

// Merges field by field for exactly this state: an own colour replaces the app-wide colour while
// an app-wide font stays in force. There is no fallback to the normal state here; a field set in
// neither table stays empty.
TitleTextAttributes BarButtonItem::titleTextAttributes(unsigned state) const
{
    TitleTextAttributes out = appearance().value(state);
    const TitleTextAttributes own = m_attributes.value(state);
    if (own.font)
        out.font = own.font;
    if (own.color)
        out.color = own.color;
    return out;
}

// No changed signal is sent, so buttons that already exist keep their look until their bar builds
// them again.
void BarButtonItem::setAppearanceTitleTextAttributes(const TitleTextAttributes& attributes, unsigned state)
{
    appearance().insert(state, attributes);
}

TitleTextAttributes BarButtonItem::appearanceTitleTextAttributes(unsigned state)
{
    return appearance().value(state);
}

// Checks the enabled flag itself, so a direct call on a disabled item does nothing, just like a
// tap.
void BarButtonItem::trigger()
{
    if (m_enabled && m_action)
        m_action(this);
}

// Makes a snapshot of the item: later changes do not reach this button, and the bar has to create
// a new one. The button has no parent yet, so the caller must adopt or delete it; Toolbar does so
// with addSubview.
Button* BarButtonItem::createButton(const QColor& barTint) const
{
    auto* b = new Button(ButtonType::System);
    const QColor tint = m_tint.value_or(barTint);
    b->setTintColor(tint);
    const TitleTextAttributes normal = titleTextAttributes(ControlStateNormal);
    const Font font = normal.font.value_or(m_style == BarButtonItemStyle::Done ? Font::boldSystemFont(17)
                                                                               : Font::systemFont(17));
    b->titleLabel()->setFont(font);
    // Only colours that were really set are handed on, except that normal always gets one, the
    // tint if need be. A highlighted state without its own colour then falls back to the normal
    // one, which the system button fades while pressed.
    for (unsigned state : {unsigned(ControlStateNormal), unsigned(ControlStateHighlighted),
                           unsigned(ControlStateDisabled)}) {
        const TitleTextAttributes a = titleTextAttributes(state);
        if (a.color)
            b->setTitleColor(*a.color, state);
        else if (state == ControlStateNormal)
            b->setTitleColor(tint, state);
    }
    if (!m_image.isNull())
        b->setImage(m_image);
    else
        b->setTitle(m_title);
    b->setEnabled(m_enabled);
    // The button may outlive the item, so the action holds a guarded pointer, and a tap after the
    // item is gone does nothing. The const_cast is needed because trigger is not const.
    QPointer<BarButtonItem> self(const_cast<BarButtonItem*>(this));
    b->addAction(ControlEventTouchUpInside, [self](Control*) {
        if (self)
            self->trigger();
    });
    QSizeF s = b->sizeThatFits(QSizeF());
    if (m_width > 0)
        s.setWidth(m_width);
    // A positive item width replaces the fitted one, but 30 points stay the minimum. A title that
    // fits in 22 gives a width of 30, a set width of 50 gives 50, and a set width of 20 gives 30
    // again.
    b->setSize(QSizeF(qMax<qreal>(s.width(), 30), 30));
    return b;
}

// --- Toolbar -------------------------------------------------------------------

Toolbar::Toolbar(QWidget* parent) : Toolbar(QRectF(0, 0, 320, kHeight), parent) {}

Toolbar::Toolbar(const QRectF& frame, QWidget* parent) : View(frame, parent) {}

void Toolbar::setItems(const QList<BarButtonItem*>& items)
{
    // Only items that leave the bar are disconnected. Those that stay keep their connection, and
    // UniqueConnection below stops a second one that would run rebuild twice per change.
    for (BarButtonItem* old : std::as_const(m_items)) {
        if (!items.contains(old))
            old->disconnect(this);
    }
    // The new list must be in place before rebuild runs, because rebuild uses it to decide which
    // of the old views are custom views to keep.
    m_items = items;
    for (BarButtonItem* item : items) {
        item->setParent(this);
        connect(item, &BarButtonItem::changed, this, &Toolbar::rebuild, Qt::UniqueConnection);
    }
    rebuild();
}

// Throws away the old buttons and makes new ones for the current items. It runs for every changed
// signal, so pointers got earlier from viewForItem must not be kept across a change.
void Toolbar::rebuild()
{
    for (View* v : std::as_const(m_views)) {
        // A view still belonging to a listed item is only taken off the bar and added again below.
        // Generated buttons, and custom views whose item has left the list, are deleted.
        bool custom = false;
        for (BarButtonItem* item : std::as_const(m_items))
            if (item->customView() == v)
                custom = true;
        v->removeFromSuperview();
        // Deletion is deferred because a rebuild can start inside a button's own tap, for example
        // when the item's action disables the item. Deleting at once would destroy the button
        // while its handler is still running.
        if (!custom)
            v->deleteLater();
    }
    m_views.clear();
    for (BarButtonItem* item : std::as_const(m_items)) {
        View* v = nullptr;
        if (item->customView())
            v = item->customView();
        else if (item->systemItem() != BarButtonSystemItem::FlexibleSpace
                 && item->systemItem() != BarButtonSystemItem::FixedSpace)
            v = item->createButton(m_tint);
        if (v) {
            addSubview(v);
            m_views.insert(item, v);
        }
    }
    setNeedsLayout();
}

void Toolbar::setTintColor(const QColor& color)
{
    m_tint = color;
    rebuild();
}

void Toolbar::setBarTintColor(const Color& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

void Toolbar::setBackgroundImage(const Image& image)
{
    m_background = image;
    setNeedsDisplay();
}

View* Toolbar::viewForItem(BarButtonItem* item) const
{
    return m_views.value(item);
}

// Runs in two passes: the first adds up the fixed widths and counts the flexible spaces, the
// second places the views from left to right.
void Toolbar::layoutSubviews()
{
    // Items sit 12 points from the edges and 8 apart; flexible spaces share
    // what is left.
    const QRectF b = bounds();
    const qreal margin = 12, gap = 8;
    qreal used = 0;
    int flexible = 0;
    for (BarButtonItem* item : std::as_const(m_items)) {
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace)
            ++flexible;
        else if (item->systemItem() == BarButtonSystemItem::FixedSpace)
            used += item->width();
        else if (View* v = m_views.value(item))
            used += v->width();
    }
    const int n = int(m_items.size());
    const qreal gaps = n > 1 ? gap * (n - 1) : 0;
    // On a 320-point bar with two 30-point buttons around one flexible space, used is 60 and gaps
    // 16, so free is 320 - 24 - 60 - 16 = 220. The second button then starts at 12 + 38 + 228 =
    // 278 and ends at 308, 12 points from the edge. If the items are too wide, free is 0 and they
    // run past the right margin.
    const qreal free = qMax<qreal>(0, b.width() - 2 * margin - used - gaps);
    const qreal share = flexible ? free / flexible : 0;
    qreal x = b.left() + margin;
    for (BarButtonItem* item : std::as_const(m_items)) {
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            x += share + gap;
            continue;
        }
        if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            x += item->width() + gap;
            continue;
        }
        View* v = m_views.value(item);
        if (!v)
            continue;
        v->setOrigin(QPointF(x, b.top() + (b.height() - v->height()) / 2));
        x += v->width() + gap;
    }
}

void Toolbar::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    if (!m_background.isNull())
        m_background.draw(p, b);
    else
        p.fillRect(b, m_barTint.brush());
    // The hairline comes last so that it also shows over a background image.
    p.fillRect(QRectF(b.left(), b.top(), b.width(), 0.5), QColor(0, 0, 0, 77));
}

// --- SearchBar -----------------------------------------------------------------

SearchBar::SearchBar(QWidget* parent) : SearchBar(QRectF(0, 0, 320, kBarHeight), parent) {}

SearchBar::SearchBar(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    init();
}

// Shared set-up that creates the three children. The other methods use them without null checks,
// so it has to run in the constructor.
void SearchBar::init()
{
    m_field = new TextField(QRectF(8, 8, 304, 28), this);
    m_field->setBackgroundColor(Color::whiteColor());
    m_field->setCornerRadius(5);
    m_field->setFont(Font::systemFont(14));
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    auto* glass = new ImageView(magnifierImage());
    glass->setContentMode(ContentMode::Center);
    glass->setSize(QSizeF(26, 28));
    m_field->setLeftView(glass);
    m_field->setLeftViewMode(TextFieldViewMode::Always);
    // The field reports in two ways: questions and editing events come through the
    // TextFieldDelegate methods below, text changes and focus through signals.
    m_field->setDelegate(this);
    connect(m_field, &TextField::textChanged, this, [this](const QString& t) {
        if (m_delegate)
            m_delegate->searchBarTextDidChange(this, t);
    });
    connect(m_field, &TextField::didBecomeFirstResponder, this, &SearchBar::didBecomeFirstResponder);
    connect(m_field, &TextField::didResignFirstResponder, this, &SearchBar::didResignFirstResponder);
    m_cancel = new Button(ButtonType::System, this);
    m_cancel->setTitle(QStringLiteral("取消"));
    m_cancel->setHidden(true);
    // The delegate is looked up at the moment of the tap, so it can be set or replaced after
    // construction. The bar itself neither clears the text nor ends editing here.
    m_cancel->addAction(ControlEventTouchUpInside, [this](Control*) {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(this);
    });
    m_scope = new SegmentedControl(QStringList(), this);
    m_scope->setHidden(true);
    m_scope->addAction(ControlEventValueChanged, [this](Control*) {
        if (m_delegate)
            m_delegate->searchBarSelectedScopeButtonIndexDidChange(this, m_scope->selectedSegmentIndex());
    });
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString& text)
{
    m_field->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const QString& text)
{
    m_field->setPlaceholder(text);
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    m_showsCancel = shows;
    m_cancel->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::setScopeButtonTitles(const QStringList& titles)
{
    m_scopeTitles = titles;
    // Read before the segments are removed, so that the choice can be carried over to the new
    // titles.
    const int selected = m_scope->selectedSegmentIndex();
    m_scope->removeAllSegments();
    for (const QString& t : titles)
        m_scope->insertSegment(t, m_scope->numberOfSegments());
    // Keeps the old index if it still exists. With index 2 selected and two new titles it becomes
    // 1; with nothing selected before (-1) it becomes 0; an empty list gives -1.
    m_scope->setSelectedSegmentIndex(titles.isEmpty() ? -1 : qBound(0, selected, int(titles.size()) - 1));
    setNeedsLayout();
}

void SearchBar::setShowsScopeBar(bool shows)
{
    m_showsScope = shows;
    m_scope->setHidden(!shows);
    setNeedsLayout();
}

int SearchBar::selectedScopeButtonIndex() const
{
    // Having no selection (-1) is reported as 0, so callers cannot tell it from the first scope.
    return qMax(0, m_scope->selectedSegmentIndex());
}

void SearchBar::setSelectedScopeButtonIndex(int index)
{
    m_scope->setSelectedSegmentIndex(index);
}

void SearchBar::setBackgroundImage(const Image& image)
{
    m_background = image;
    setNeedsDisplay();
}

void SearchBar::setTintColor(const QColor& color)
{
    m_tint = color;
    m_cancel->setTintColor(color);
    m_scope->setTintColor(color);
}

void SearchBar::setBarTintColor(const Color& color)
{
    m_barTint = color;
    setNeedsDisplay();
}

QSizeF SearchBar::sizeThatFits(const QSizeF& size) const
{
    // The height is 44 points, or 88 with the scope bar. Showing or hiding the scope bar does not
    // resize the view; the owner has to apply the new size.
    return QSizeF(size.width(), kBarHeight + (m_showsScope ? kScopeBarHeight : 0));
}

void SearchBar::layoutSubviews()
{
    const QRectF b = bounds();
    // Marks where the field must end. On a 320-point bar it is 312, giving a field 304 wide; a
    // cancel button 40 wide starts at 272, which moves the mark to 266 and leaves the field 258.
    qreal right = b.right() - 8;
    if (m_showsCancel) {
        const QSizeF cs = m_cancel->sizeThatFits(QSizeF());
        m_cancel->setFrame(QRectF(b.right() - 8 - cs.width(), b.top() + (kBarHeight - 30) / 2, cs.width(), 30));
        right = m_cancel->x() - 6;
    }
    m_field->setFrame(QRectF(b.left() + 8, b.top() + 8, right - b.left() - 8, 28));
    // The scope control lies in the second 44-point band, from 51 to 80 when the bar starts at 0.
    if (m_showsScope)
        m_scope->setFrame(QRectF(b.left() + 8, b.top() + kBarHeight + 7, b.width() - 16, 29));
}

void SearchBar::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    if (!m_background.isNull())
        m_background.draw(p, b);
    else
        p.fillRect(b, m_barTint.brush());
}

bool SearchBar::textFieldShouldBeginEditing(TextField*)
{
    // Without a delegate the answer is yes, so the bar works on its own. The same rule holds for
    // ending the editing and for changing the text.
    return !m_delegate || m_delegate->searchBarShouldBeginEditing(this);
}

void SearchBar::textFieldDidBeginEditing(TextField*)
{
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(this);
}

bool SearchBar::textFieldShouldEndEditing(TextField*)
{
    return !m_delegate || m_delegate->searchBarShouldEndEditing(this);
}

void SearchBar::textFieldDidEndEditing(TextField*)
{
    if (m_delegate)
        m_delegate->searchBarTextDidEndEditing(this);
}

bool SearchBar::textFieldShouldChangeCharacters(TextField*, TextRange range, const QString& text)
{
    return !m_delegate || m_delegate->searchBarShouldChangeText(this, range, text);
}

bool SearchBar::textFieldShouldReturn(TextField*)
{
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(this);
    // The return key is accepted with or without a delegate; the search itself is left to the
    // delegate.
    return true;
}

} // namespace platform
