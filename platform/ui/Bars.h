/*
 * Declares the item model shared by bars, a toolbar that shows such items, and a search bar. Items
 * announce edits through a signal, and the toolbar answers by making its views anew, so the item
 * rather than its button is the object to keep and change. The search bar hides its role as text
 * field delegate behind private inheritance and offers a delegate interface of its own. Both bars
 * own their child views, while the search delegate is a plain pointer that the caller must keep
 * valid.
 */
#pragma once
// Bar-button items, the toolbar and the search bar.

#include <QObject>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextInput.h"

namespace platform {

// Only Done makes a difference in createButton, where it selects a bold default font; Plain and
// Bordered come out alike there.
enum class BarButtonItemStyle { Plain, Bordered, Done };
// The two spaces get no view in a toolbar and only take up room. The items from Done on carry a
// built-in title, and None marks an item made from a title, an image or a view.
enum class BarButtonSystemItem { None, FlexibleSpace, FixedSpace, Done, Cancel, Edit, Save, Add };

// One item of a toolbar or navigation bar. The app-wide look of item titles
// is set once through `BarButtonItem::setAppearanceTitleTextAttributes`.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(BarButtonItem*)>;

    BarButtonItem(const QString& title, BarButtonItemStyle style, const Action& action = {}, QObject* parent = nullptr);
    BarButtonItem(const Image& image, BarButtonItemStyle style, const Action& action = {}, QObject* parent = nullptr);
    BarButtonItem(BarButtonSystemItem item, const Action& action = {}, QObject* parent = nullptr);
    // An item showing a view of its own (owned by the bar that shows it).
    explicit BarButtonItem(View* customView, QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    Image image() const { return m_image; }
    void setImage(const Image& image);
    BarButtonItemStyle style() const { return m_style; }
    BarButtonSystemItem systemItem() const { return m_systemItem; }
    View* customView() const { return m_customView; }
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    std::optional<QColor> tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    void setTitleTextAttributes(const TitleTextAttributes& attributes, unsigned state);
    // Own attributes over the app-wide ones.
    TitleTextAttributes titleTextAttributes(unsigned state) const;
    // Needs no changed signal: a button calls trigger, which reads the action at the time of the
    // tap, so a new action also works for buttons already on screen.
    void setAction(const Action& action) { m_action = action; }
    void trigger();

    // Applies to all items, but an item's own attributes win field by field. Best set before the
    // bars are built, since existing buttons are not told.
    static void setAppearanceTitleTextAttributes(const TitleTextAttributes& attributes, unsigned state);
    static TitleTextAttributes appearanceTitleTextAttributes(unsigned state);

    // A button showing the item (for bars); it triggers the item.
    Button* createButton(const QColor& barTint) const;

Q_SIGNALS:
    // Tells the bar that something visible has changed. It names no property, so the receiver has
    // to read the whole item again.
    void changed();

private:
    QString m_title;
    Image m_image;
    BarButtonItemStyle m_style = BarButtonItemStyle::Plain;
    BarButtonSystemItem m_systemItem = BarButtonSystemItem::None;
    // Becomes null by itself when the view is destroyed, so a bar that deletes the view leaves no
    // dangling pointer in the item.
    QPointer<View> m_customView;
    // For buttons, 0 means as wide as the content needs. For a fixed space this is the width of
    // the space itself, so 0 leaves only the gaps around it.
    qreal m_width = 0;
    bool m_enabled = true;
    std::optional<QColor> m_tint;
    // Keyed by the exact control state; a state without an entry adds nothing to the app-wide
    // attributes.
    QHash<unsigned, TitleTextAttributes> m_attributes;
    Action m_action;
};

// Shows a row of items from left to right. The views are derived from the items and are replaced
// whenever an item or the tint changes.
class Toolbar : public View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 44;
    explicit Toolbar(QWidget* parent = nullptr);
    explicit Toolbar(const QRectF& frame, QWidget* parent = nullptr);
    QList<BarButtonItem*> items() const { return m_items; }
    // The toolbar keeps the items (they become its children).
    void setItems(const QList<BarButtonItem*>& items);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    Color barTintColor() const { return m_barTint; }
    void setBarTintColor(const Color& color);
    void setBackgroundImage(const Image& image);
    // The view that shows an item (nullptr for spaces).
    View* viewForItem(BarButtonItem* item) const;
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), kHeight); }

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void rebuild();
    QList<BarButtonItem*> m_items;
    // Holds one entry for each item that has a view, either a generated button or the item's
    // custom view. It is emptied and refilled by rebuild, so it must not be changed elsewhere.
    QHash<BarButtonItem*, View*> m_views;
    QColor m_tint = defaultTintColor();
    Color m_barTint = Color(QColor(0xF7, 0xF7, 0xF7));
    Image m_background;
};

class SearchBar;

// Receives the events of a search bar. Each method has a default, so a delegate overrides just
// what it needs; the questions answer yes by default, and the notifications do nothing.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar*) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar*) {}
    virtual bool searchBarShouldEndEditing(SearchBar*) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar*) {}
    virtual void searchBarTextDidChange(SearchBar*, const QString&) {}
    // Asked before the edit is applied; returning false refuses it. The range is the part of the
    // present text that the new string would replace.
    virtual bool searchBarShouldChangeText(SearchBar*, TextRange, const QString&) { return true; }
    virtual void searchBarSearchButtonClicked(SearchBar*) {}
    virtual void searchBarCancelButtonClicked(SearchBar*) {}
    virtual void searchBarSelectedScopeButtonIndexDidChange(SearchBar*, int) {}
};

// A rounded search field with a magnifier, an optional cancel button and an
// optional scope bar below it.
class SearchBar : public View, private TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr qreal kBarHeight = 44;
    // Added below the search row only while the scope bar is shown, which takes the fitting height
    // from 44 to 88.
    static constexpr qreal kScopeBarHeight = 44;
    explicit SearchBar(QWidget* parent = nullptr);
    explicit SearchBar(const QRectF& frame, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& text);
    SearchBarDelegate* delegate() const { return m_delegate; }
    // The pointer is not owned and is not cleared when the delegate dies, so a delegate that goes
    // first must be taken off with nullptr.
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, bool animated = false);
    QStringList scopeButtonTitles() const { return m_scopeTitles; }
    void setScopeButtonTitles(const QStringList& titles);
    bool showsScopeBar() const { return m_showsScope; }
    void setShowsScopeBar(bool shows);
    int selectedScopeButtonIndex() const;
    void setSelectedScopeButtonIndex(int index);
    void setBackgroundImage(const Image& image);
    Image backgroundImage() const { return m_background; }
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    Color barTintColor() const { return m_barTint; }
    void setBarTintColor(const Color& color);

    TextField* searchField() const { return m_field; }
    Button* cancelButton() const { return m_cancel; }
    SegmentedControl* scopeBar() const { return m_scope; }
    // Focus belongs to the inner text field, so these three calls go straight to it; the bar
    // repeats the field's focus signals as its own.
    bool becomeFirstResponder() { return m_field->becomeFirstResponder(); }
    bool resignFirstResponder() { return m_field->resignFirstResponder(); }
    bool isFirstResponder() const { return m_field->isFirstResponder(); }
    QSizeF sizeThatFits(const QSizeF& size) const override;

Q_SIGNALS:
    void didBecomeFirstResponder();
    void didResignFirstResponder();

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    bool textFieldShouldBeginEditing(TextField*) override;
    void textFieldDidBeginEditing(TextField*) override;
    bool textFieldShouldEndEditing(TextField*) override;
    void textFieldDidEndEditing(TextField*) override;
    bool textFieldShouldChangeCharacters(TextField*, TextRange, const QString&) override;
    bool textFieldShouldReturn(TextField*) override;
    void init();

    // The three children are created once in init with the bar as parent and stay for its whole
    // life; hiding a control does not delete it.
    TextField* m_field = nullptr;
    Button* m_cancel = nullptr;
    SegmentedControl* m_scope = nullptr;
    SearchBarDelegate* m_delegate = nullptr;
    bool m_showsCancel = false;
    bool m_showsScope = false;
    QStringList m_scopeTitles;
    Image m_background;
    QColor m_tint = defaultTintColor();
    Color m_barTint = Color(QColor(0xC9, 0xC9, 0xCE));
};

} // namespace platform
