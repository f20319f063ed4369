/*
 * Shows a row of equal tabs over a background picture and keeps one of them selected. The buttons
 * are thrown away and rebuilt from the stored items on every layout, so the lasting state is
 * m_tabBarItems and m_selectedIndex, and a button is found again by its tag. A tap asks the
 * delegate first and then goes through setSelectedIndex(), which moves the highlight and reports
 * the change.
 */
#include "widgets/PillTabBar.h"

#include <cmath>

using namespace platform;

PillTabBar::PillTabBar(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    m_backgroundImageView = new ImageView(bounds());
    // The tag keeps this view out of the clearing loop in layoutButtons().
    m_backgroundImageView->setTag(kBackgroundTag);
    m_backgroundImageView->setBackgroundColor(Color::whiteColor());
    m_backgroundImageView->setAlpha(0.9);
    addSubview(m_backgroundImageView);
}

void PillTabBar::setBackgroundImage(const Image& image) { m_backgroundImageView->setImage(image); }

void PillTabBar::setTabBarItems(const QList<PillTabBarItem>& items)
{
    m_tabBarItems = items;
    layoutButtons();
}

Button* PillTabBar::tabButton(int index)
{
    // A negative index would search for a tag below those of the tabs.
    if (index < 0)
        return nullptr;
    for (View* v : subviews())
        if (v->tag() == kFirstTabTag + index)
            return qobject_cast<Button*>(v);
    return nullptr;
}

void PillTabBar::layoutSubviews()
{
    View::layoutSubviews();
    m_backgroundImageView->setFrame(bounds());
    // Button frames and image insets are computed from the bar's size, so a new size needs new
    // buttons.
    layoutButtons();
}

void PillTabBar::layoutButtons()
{
    const QList<View*> old = subviews();
    for (View* v : old) {
        if (v->tag() != kBackgroundTag) {
            // Old buttons must leave the view now, since deleteLater() acts only later and
            // tabButton() could find an old one under the same tag.
            v->removeFromSuperview();
            v->deleteLater();
        }
    }
    if (m_tabBarItems.isEmpty())
        return;
    const int count = int(m_tabBarItems.size());
    // Whole-number widths: 320 points over 3 tabs give 106 each, and 2 points stay free at the
    // right.
    const int w = int(std::trunc(width())) / count;
    const int h = int(std::trunc(height()));
    for (int i = 0; i < count; ++i) {
        const PillTabBarItem& item = m_tabBarItems.at(i);
        auto* button = Button::buttonWithType(ButtonType::Custom);
        button->setFrame(QRectF(i * w, 0, w, h));
        button->setTag(kFirstTabTag + i);
        // Only a null title makes a picture-only tab; an empty but non-null one still gets the
        // title layout.
        if (!item.title.isNull()) {
            button->setTitle(item.title, ControlStateNormal);
            button->titleLabel()->setFont(Font::systemFont(12));
            button->titleLabel()->setTextAlignment(TextAlignment::Center);
            button->setTitleEdgeInsets(EdgeInsets{30, -8, 0, 8});
            button->setTitleColor(QColor(0xAA, 0xAA, 0xAA), ControlStateNormal);
            button->setTitleColor(colorWithHex(0xED6A71), ControlStateHighlighted);
            button->setTitleColor(colorWithHex(0xED6A71), ControlStateSelected);
            // Centres the picture: a tab 80 wide with a picture 30 wide gets 25 on each side.
            const qreal side = (w - item.selectedImage.width()) / 2;
            button->setImageEdgeInsets(EdgeInsets{0, side, 15, side});
            button->imageView()->setContentMode(ContentMode::Center);
        }
        button->setImage(item.unselectedImage, ControlStateNormal);
        button->setImage(item.selectedImage, ControlStateHighlighted);
        button->setImage(item.selectedImage, ControlStateSelected);
        button->addTarget(this, [this](Control* sender) { buttonTapped(sender); }, ControlEventTouchUpInside);
        addSubview(button);
    }
    // Fresh buttons know nothing of the selection, so it is applied again, without telling the
    // delegate. The selected tab takes no taps.
    if (Button* selected = tabButton(m_selectedIndex)) {
        selected->setSelected(true);
        selected->setUserInteractionEnabled(false);
    }
}

void PillTabBar::buttonTapped(Control* sender)
{
    const int index = sender->tag() - kFirstTabTag;
    auto* d = m_delegate.get();
    // The delegate can refuse the tap, and without a delegate taps select nothing.
    if (d && d->tabBarShouldSelectIndex(this, index))
        setSelectedIndex(index);
}

void PillTabBar::setSelectedIndex(int index)
{
    // Choosing the current tab again sends no second report. Calls from code skip
    // tabBarShouldSelectIndex() but do reach tabBarDidSelectIndex().
    if (index == -1 || index == m_selectedIndex)
        return;
    if (Button* old = tabButton(m_selectedIndex)) {
        old->setSelected(false);
        // Without this the tab just left could not be tapped again.
        old->setUserInteractionEnabled(true);
    }
    // Stored before the delegate hears of it, and even when no such button exists yet;
    // layoutButtons() highlights it once the items arrive.
    m_selectedIndex = index;
    if (Button* now = tabButton(index)) {
        now->setSelected(true);
        now->setUserInteractionEnabled(false);
    }
    if (auto* d = m_delegate.get())
        d->tabBarDidSelectIndex(this, index);
}
