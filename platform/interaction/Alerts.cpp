/*
 * Lays an alert or an action sheet over a window and takes it away again. PopupOverlay holds the
 * life cycle: showFrom has the subclass build its box, announces it and animates it in, a tap is
 * reported and then leads to dismissal, and the popup finally deletes itself. The subclasses
 * supply the layout, the delegate calls and the movement. Handlers may destroy the popup at
 * several points, so QPointer guards are checked before it is touched again. m_visible and
 * m_dismissing decide which calls still count.
 */
#include "platform/interaction/Alerts.h"

#include "platform/interaction/Animation.h"
#include "platform/interaction/Overlay.h"
#include "platform/ui/Image.h"

namespace platform {

QColor systemBlueColor()
{
    return QColor(0x00, 0x7A, 0xFF);
}

QColor systemRedColor()
{
    return QColor(0xFF, 0x3B, 0x30);
}

namespace {

const QColor kDim(0, 0, 0, 102);  // black at 0.4
const QColor kHairline(0xDB, 0xDB, 0xDF);
const QColor kPressed(0xE5, 0xE5, 0xE5);

// Interaction is off because the line is only decoration and should not be a touch target.
View* hairline(View* parent, const QRectF& frame)
{
    auto* line = new View(frame, parent);
    line->setBackgroundColor(kHairline);
    line->setUserInteractionEnabled(false);
    return line;
}

} // namespace

// --- PopupOverlay --------------------------------------------------------------------

PopupOverlay::PopupOverlay(QWidget* parent) : View(parent)
{
    // Starts clear so that animateIn can fade the backdrop to kDim.
    setBackgroundColor(Color::clearColor());
}

// Gives nullptr before showFrom has built the buttons, as well as for an index out of range.
Button* PopupOverlay::buttonAtIndex(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

// The button is created without a parent, so the caller has to add it to a view.
Button* PopupOverlay::makeButton(int index, const QString& title, const Font& font, const QColor& color)
{
    auto* b = new Button(ButtonType::Custom);
    b->setTitle(title);
    b->setTitleColor(color);
    b->titleLabel()->setFont(font);
    b->setBackgroundImage(Image::fromColor(kPressed), ControlStateHighlighted);
    b->setAdjustsImageWhenHighlighted(false);
    // A touch takes the same route as a tapButton call from code or the Escape key.
    b->addTarget(this, [this, index](Control*) { tapButton(index); }, ControlEventTouchUpInside);
    // Buttons may be made out of index order. An alert with a cancel button and two others makes
    // 1, 2, then 0, so slot 0 holds nullptr until the last call.
    while (m_buttons.size() <= index)
        m_buttons.append(nullptr);
    m_buttons[index] = b;
    return b;
}

void PopupOverlay::showFrom(QWidget* from)
{
    // Dismissal never clears m_dismissing, so a popup can be shown only once.
    if (m_visible || m_dismissing)
        return;
    QWidget* window = overlayWindow(from);
    // With no window to cover, the popup deletes itself without telling the delegate anything.
    if (!window) {
        deleteLater();
        return;
    }
    const QRectF bounds = windowBounds(window);
    setFrame(bounds);
    // Built before the delegate hears of it, so that buttonAtIndex already returns real buttons it
    // can restyle.
    build(bounds);
    tellWillPresent();
    layOver(window, this);
    // Escape taps the cancel button, or the only button when there is no cancel. With several
    // buttons and no cancel it does nothing, as the choice would be ambiguous.
    setEscapeAction(this, [this] {
        if (m_cancelIndex >= 0)
            tapButton(m_cancelIndex);
        else if (numberOfButtons() == 1)
            tapButton(0);
    });
    // Set after the delegate call, so a tapButton from within that call is ignored.
    m_visible = true;
    animateIn();
}

// Reports to the handlers first, then emits the signal, then dismisses. Taps that arrive before
// the popup is shown or while it is going away are dropped, so a quick double tap counts once.
void PopupOverlay::tapButton(int index)
{
    if (!m_visible || m_dismissing || index < 0 || index >= numberOfButtons())
        return;
    // A click handler may delete the popup, so this is checked after each outside call.
    QPointer<PopupOverlay> self(this);
    tellClicked(index);
    if (!self)
        return;
    Q_EMIT clicked(index);
    // If a handler has already started a dismissal, this call returns at once and the handler's
    // index stands.
    if (self)
        dismissWithClickedButtonIndex(index, true);
}

// The first call wins and later ones are ignored. isVisible() stays true until the closing step
// has run, so it still holds during the animation.
void PopupOverlay::dismissWithClickedButtonIndex(int index, bool animated)
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    QPointer<PopupOverlay> self(this);
    // May run after an animation, when the popup could already be gone, so it holds a guarded
    // pointer and not a plain this.
    auto done = [self, index] {
        if (!self)
            return;
        self->m_visible = false;
        self->removeFromSuperview();
        self->hide();
        self->tellDismissed(index);
        if (!self)
            return;
        Q_EMIT self->dismissed(index);
        // Deferred, because without animation this can run inside the tap handler of one of the
        // popup's own buttons.
        if (self)
            self->deleteLater();
    };
    // animateOut moves m_box, so a popup that was never built goes straight to the closing step.
    if (animated && m_box)
        animateOut(done);
    else
        done();
}

// --- AlertView ---------------------------------------------------------------------------

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title), m_message(message)
{
    // A null cancel title means no cancel button, while an empty one that is not null still makes
    // a button. Cancel "No" with others "A" and "B" gives indexes 0, 1 and 2.
    setDelegate(delegate);
    if (!cancelButtonTitle.isNull()) {
        m_titles << cancelButtonTitle;
        m_cancelIndex = 0;
    }
    m_titles << otherButtonTitles;
}

// Returns the new button's index. Call it before showing, because build reads the titles once and
// a later one gets no button.
int AlertView::addButtonWithTitle(const QString& title)
{
    m_titles << title;
    return int(m_titles.size()) - 1;
}

// The delegate is not owned. If it is also a QObject, the guard notices its destruction; any other
// delegate must outlive the alert or be replaced first.
void AlertView::setDelegate(AlertViewDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = !m_delegateGuard.isNull();
}

// A null guard alone could also mean a delegate that never was a QObject, so the flag tells that
// case from one that has been destroyed.
AlertViewDelegate* AlertView::delegate() const
{
    return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate;
}

// Lays the content out from the top with y as the running height, and gives the box its real frame
// last, when the height is known. A 20-high title and a 16-high message give 19 + 20 + 4 + 16 + 19
// = 78, and one row of buttons makes it 122.
void AlertView::build(const QRectF& bounds)
{
    const qreal pad = 16, textW = kWidth - 2 * pad;
    m_box = new View(QRectF(0, 0, kWidth, 0), this);
    m_box->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8, 0xF5));
    m_box->setCornerRadius(7);
    m_box->setClipsToBounds(true);
    qreal y = 19;
    auto addText = [&](const QString& text, const Font& font) {
        auto* label = new Label(QRectF(pad, y, textW, 0), m_box);
        label->setFont(font);
        label->setText(text);
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::WordWrap);
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(Qt::black);
        // The width is fixed at 270 - 32 = 238 and the height is left open, so long text wraps and
        // makes the box taller.
        const QSizeF s = label->sizeThatFits(QSizeF(textW, kTextNoLimit));
        label->setFrame(QRectF(pad, y, textW, s.height()));
        y += s.height();
        return label;
    };
    if (!m_title.isEmpty())
        m_titleLabel = addText(m_title, Font::boldSystemFont(17));
    if (!m_message.isEmpty()) {
        // The gap separates the two texts, so it is left out when there is no title.
        if (m_titleLabel)
            y += 4;
        m_messageLabel = addText(m_message, Font::systemFont(13));
    }
    y += 19;
    const int n = numberOfButtons();
    auto fontFor = [this](int i) { return i == m_cancelIndex ? Font::boldSystemFont(17) : Font::systemFont(17); };
    if (n == 2) {
        // Side by side, the cancel button on the left.
        hairline(m_box, QRectF(0, y, kWidth, 0.5));
        for (int i = 0; i < 2; ++i) {
            Button* b = makeButton(i, m_titles[i], fontFor(i), systemBlueColor());
            m_box->addSubview(b);
            b->setFrame(QRectF(i * kWidth / 2, y, kWidth / 2, kButtonHeight));
        }
        hairline(m_box, QRectF(kWidth / 2, y, 0.5, kButtonHeight));
        y += kButtonHeight;
    } else {
        // Stacked buttons put cancel at the bottom although its index is 0: with two others the
        // order is 1, 2, 0. Only the position changes; taps still report the original index.
        QList<int> order;
        for (int i = 0; i < n; ++i)
            if (i != m_cancelIndex)
                order << i;
        if (m_cancelIndex >= 0)
            order << m_cancelIndex;
        for (int i : order) {
            hairline(m_box, QRectF(0, y, kWidth, 0.5));
            Button* b = makeButton(i, m_titles[i], fontFor(i), systemBlueColor());
            m_box->addSubview(b);
            b->setFrame(QRectF(0, y, kWidth, kButtonHeight));
            y += kButtonHeight;
        }
    }
    m_box->setFrame(QRectF(bounds.center().x() - kWidth / 2, bounds.center().y() - y / 2, kWidth, y));
}

void AlertView::tellWillPresent()
{
    if (AlertViewDelegate* d = delegate())
        d->willPresentAlertView(this);
}

// onClick runs before the delegate, which is looked up afterwards, so a delegate cleared or
// replaced by onClick is respected.
void AlertView::tellClicked(int index)
{
    if (onClick)
        onClick(this, index);
    if (AlertViewDelegate* d = delegate())
        d->alertViewClickedButtonAtIndex(this, index);
}

// Runs once the popup is hidden but before its deletion, so the delegate can still read from it.
void AlertView::tellDismissed(int index)
{
    if (AlertViewDelegate* d = delegate())
        d->alertViewDidDismissWithButtonIndex(this, index);
}

void AlertView::animateIn()
{
    m_box->setAlpha(0);
    m_box->setTransform(QTransform::fromScale(1.2, 1.2));
    QPointer<AlertView> self(this);
    animate(kShowDuration, 0, AnimationCurve::EaseOut, [self] {
        if (!self)
            return;
        self->setBackgroundColor(kDim);
        self->m_box->setAlpha(1);
        self->m_box->setTransform(QTransform());
    });
}

void AlertView::animateOut(const std::function<void()>& done)
{
    QPointer<AlertView> self(this);
    animate(
        0.2, 0, AnimationCurve::EaseIn,
        [self] {
            if (!self)
                return;
            self->setBackgroundColor(Color::clearColor());
            // The box fades without scaling back up.
            self->m_box->setAlpha(0);
        },
        [done](bool) { done(); });
}

// --- ActionSheet -------------------------------------------------------------------------

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title)
{
    // Destructive "Delete", others "A" and "B" and cancel "Cancel" give indexes 0, 1, 2 and 3. As
    // with alerts, only a null title leaves its button out.
    setDelegate(delegate);
    if (!destructiveButtonTitle.isNull()) {
        m_titles << destructiveButtonTitle;
        m_destructiveIndex = 0;
    }
    m_titles << otherButtonTitles;
    if (!cancelButtonTitle.isNull()) {
        // Read before the title is appended, so the size is the index the cancel button is about
        // to get.
        m_cancelIndex = int(m_titles.size());
        m_titles << cancelButtonTitle;
    }
}

// With only a destructive and a cancel button, the candidate 1 is the cancel index, so the answer
// is -1.
int ActionSheet::firstOtherButtonIndex() const
{
    const int first = m_destructiveIndex >= 0 ? 1 : 0;
    return first < numberOfButtons() && first != m_cancelIndex ? first : -1;
}

// Keeps the same guard as an alert does: a QObject delegate that dies is dropped, any other must
// outlive the sheet.
void ActionSheet::setDelegate(ActionSheetDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = !m_delegateGuard.isNull();
}

ActionSheetDelegate* ActionSheet::delegate() const
{
    return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate;
}

// Makes two cards inside a clear box: the title and ordinary buttons in one, the cancel button
// alone in the other. Heights add up first, then the whole box is placed against the bottom edge.
void ActionSheet::build(const QRectF& bounds)
{
    const qreal w = bounds.width() - 2 * kMargin;
    m_box = new View(QRectF(kMargin, 0, w, 0), this);
    auto* group = new View(QRectF(0, 0, w, 0), m_box);
    group->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8, 0xF2));
    group->setCornerRadius(4);
    group->setClipsToBounds(true);
    qreal y = 0;
    if (!m_title.isEmpty()) {
        m_titleLabel = new Label(QRectF(15, 0, w - 30, 0), group);
        m_titleLabel->setFont(Font::systemFont(13));
        m_titleLabel->setTextColor(QColor(0x8F, 0x8E, 0x94));
        m_titleLabel->setText(m_title);
        m_titleLabel->setNumberOfLines(0);
        m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        const QSizeF s = m_titleLabel->sizeThatFits(QSizeF(w - 30, kTextNoLimit));
        // At least one button high, otherwise the text plus 14 above and below: 32-high text gives
        // 60, with the label at y = 14.
        const qreal h = qMax<qreal>(kButtonHeight, s.height() + 28);
        m_titleLabel->setFrame(QRectF(15, (h - s.height()) / 2, w - 30, s.height()));
        y = h;
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == m_cancelIndex)
            continue;
        // No line above the first button when there is no title, as it would run along the card's
        // top edge.
        if (y > 0)
            hairline(group, QRectF(0, y, w, 0.5));
        Button* b = makeButton(i, m_titles[i], Font::systemFont(21),
                               i == m_destructiveIndex ? systemRedColor() : systemBlueColor());
        group->addSubview(b);
        b->setFrame(QRectF(0, y, w, kButtonHeight));
        y += kButtonHeight;
    }
    group->setFrame(QRectF(0, 0, w, y));
    // A sheet with only a cancel button has nothing for the first card, and the margin below is
    // skipped for the same reason.
    if (y == 0)
        group->setHidden(true);
    qreal total = y;
    if (m_cancelIndex >= 0) {
        if (total > 0)
            total += kMargin;
        m_cancelBox = new View(QRectF(0, total, w, kButtonHeight), m_box);
        m_cancelBox->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8, 0xF8));
        m_cancelBox->setCornerRadius(4);
        m_cancelBox->setClipsToBounds(true);
        Button* b = makeButton(m_cancelIndex, m_titles[m_cancelIndex], Font::boldSystemFont(21), systemBlueColor());
        m_cancelBox->addSubview(b);
        b->setFrame(QRectF(0, 0, w, kButtonHeight));
        total += kButtonHeight;
    }
    // In a 320 x 568 window, two buttons and cancel without a title make 88 + 8 + 44 = 140, so the
    // box is 304 wide and starts at y = 568 - 8 - 140 = 420. It is kept because animateIn moves
    // the box away first.
    m_shownFrame = QRectF(kMargin, bounds.bottom() - kMargin - total, w, total);
    m_box->setFrame(m_shownFrame);
}

void ActionSheet::tellWillPresent()
{
    if (ActionSheetDelegate* d = delegate())
        d->willPresentActionSheet(this);
}

void ActionSheet::tellClicked(int index)
{
    if (onClick)
        onClick(this, index);
    if (ActionSheetDelegate* d = delegate())
        d->actionSheetClickedButtonAtIndex(this, index);
}

void ActionSheet::tellDismissed(int index)
{
    if (ActionSheetDelegate* d = delegate())
        d->actionSheetDidDismissWithButtonIndex(this, index);
}

// Puts the box just below the window's bottom edge, then slides it up to the frame that build
// worked out.
void ActionSheet::animateIn()
{
    const QRectF shown = m_shownFrame;
    m_box->setY(frame().height());
    QPointer<ActionSheet> self(this);
    animate(kShowDuration, 0, AnimationCurve::EaseOut, [self, shown] {
        if (!self)
            return;
        self->setBackgroundColor(kDim);
        self->m_box->setFrame(shown);
    });
}

// Slides the box back below the edge while the backdrop clears. As with alerts, done runs whether
// or not the animation reports that it finished.
void ActionSheet::animateOut(const std::function<void()>& done)
{
    QPointer<ActionSheet> self(this);
    animate(
        kShowDuration, 0, AnimationCurve::EaseIn,
        [self] {
            if (!self)
                return;
            self->setBackgroundColor(Color::clearColor());
            self->m_box->setY(self->frame().height());
        },
        [done](bool) { done(); });
}

} // namespace platform
