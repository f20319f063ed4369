/*
 * Models a push button whose look follows the state bits kept by Control. Titles, colours and
 * pictures sit in hashes keyed by those bits, and the current getters query them with the live
 * state(), so their results change as the control is pressed, disabled or selected, with nothing
 * set again. Control calls stateChanged after a flag has changed, and the override here is where
 * the button learns of it. The title and picture have their own child views, reachable through
 * titleLabel and imageView.
 */
#pragma once
#include <QHash>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

enum class ButtonType { Custom, System };

// A button with per-state title, title colour, picture and background
// picture. Values for a state fall back to the normal state's. The picture
// sits left of the title, the pair placed by the content alignment within
// the bounds less `contentEdgeInsets`; each then moves by its own insets.
class Button : public Control {
    Q_OBJECT
public:
    explicit Button(ButtonType type = ButtonType::Custom, QWidget* parent = nullptr);
    explicit Button(const QRectF& frame, QWidget* parent = nullptr);
    // Allocates on the heap. A non-null parent deletes the button as Qt does for child widgets;
    // without one the caller must delete it.
    static Button* buttonWithType(ButtonType type, QWidget* parent = nullptr) { return new Button(type, parent); }

    ButtonType buttonType() const { return m_type; }

    void setTitle(const QString& title, unsigned state = ControlStateNormal);
    QString titleForState(unsigned state) const;
    void setTitleColor(const QColor& color, unsigned state = ControlStateNormal);
    QColor titleColorForState(unsigned state) const;
    void setTitleShadowColor(const QColor& color, unsigned state = ControlStateNormal);
    void setImage(const Image& image, unsigned state = ControlStateNormal);
    Image imageForState(unsigned state) const;
    void setBackgroundImage(const Image& image, unsigned state = ControlStateNormal);
    Image backgroundImageForState(unsigned state) const;

    // Asks for the whole combination of bits: a button both highlighted and selected looks up 1 |
    // 4 = 5, not 1 and then 4.
    QString currentTitle() const { return titleForState(state()); }
    QColor currentTitleColor() const { return titleColorForState(state()); }
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    Label* titleLabel() const { return m_titleLabel; }
    ImageView* imageView() const { return m_imageView; }

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return m_adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool on);
    // A soft white glow at the centre while highlighted.
    bool showsTouchWhenHighlighted() const { return m_showsTouch; }
    void setShowsTouchWhenHighlighted(bool on);
    bool isGlowing() const;
    // The tint of a system button's title (0x007AFF by default).
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    QRectF imageRectForContentRect(const QRectF& contentRect) const;
    QRectF titleRectForContentRect(const QRectF& contentRect) const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // Runs from the setters in Control once the new flag is stored, so state() and the current
    // getters already give the new values here.
    void stateChanged() override;

private:
    template <typename T>
    static T lookup(const QHash<unsigned, T>& map, unsigned state, const T& none);
    void init();
    void refresh();
    QSizeF titleSize() const;
    QSizeF imageSize() const;

    // Has no default here, so a constructor must set it. The class offers no setter, which keeps
    // the type fixed for the button's life.
    ButtonType m_type;
    // The key in these five maps is a full set of ControlState bits, with 0 for normal. Setting a
    // value again for the same key replaces the earlier one.
    QHash<unsigned, QString> m_titles;
    QHash<unsigned, QColor> m_titleColors;
    QHash<unsigned, QColor> m_titleShadowColors;
    QHash<unsigned, Image> m_images;
    QHash<unsigned, Image> m_backgrounds;
    Label* m_titleLabel = nullptr;
    ImageView* m_imageView = nullptr;
    View* m_glow = nullptr;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
    bool m_showsTouch = false;
    // The same blue as defaultTintColor() in Controls.cpp, written out separately; change both
    // together to keep the controls matching.
    QColor m_tint = QColor(0x00, 0x7A, 0xFF);
};

} // namespace platform
