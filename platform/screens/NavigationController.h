#pragma once
// A stack of screens under a navigation bar. The bar is the iOS 7 one: 44
// points under the 20-point status bar, translucent, with the screens' views
// full height beneath it (content lies under the 64-point top). Push and pop
// slide as on the platform (0.35 s: the new screen comes in from the right
// while the old one drifts a third of the way left).

#include <QHash>

#include "platform/screens/ViewController.h"
#include "platform/ui/Font.h"

namespace platform {

class Button;
class Label;
class NavigationController;

enum class BarMetrics { Default, LandscapePhone };

struct BarTitleTextAttributes {
    std::optional<Font> font;
    std::optional<QColor> color;
    std::optional<QColor> shadowColor;
    QSizeF shadowOffset{0, -1};
};

class NavigationBar : public View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 44;
    static constexpr qreal kStatusBarHeight = 20;

    explicit NavigationBar(QWidget* parent = nullptr);

    Image backgroundImageForBarMetrics(BarMetrics metrics = BarMetrics::Default) const;
    void setBackgroundImage(const Image& image, BarMetrics metrics = BarMetrics::Default);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on);
    BarTitleTextAttributes titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(const BarTitleTextAttributes& attributes);
    Image shadowImage() const { return m_shadowImage; }
    void setShadowImage(const Image& image);

    // What the bar shows now (for tests and the shell).
    NavigationItem* topItem() const { return m_item; }
    Label* titleLabel() const { return m_titleLabel; }
    View* leftView() const { return m_leftView; }
    View* rightView() const { return m_rightView; }
    Button* backButton() const { return m_backButton; }
    // The colour the bar paints behind its items (status bar area included).
    QColor effectiveBackgroundColor() const;

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    friend class NavigationController;
    void showItem(NavigationItem* item, NavigationItem* backItem);
    View* viewForItem(BarButtonItem* item);
    void refresh();
    void applyTitleAttributes();

    QHash<int, Image> m_backgrounds;
    QColor m_barTint;
    QColor m_tint = QColor(0x00, 0x7A, 0xFF);
    bool m_translucent = true;
    BarTitleTextAttributes m_titleAttributes;
    Image m_shadowImage;
    QPointer<NavigationItem> m_item;
    QPointer<NavigationItem> m_backItem;
    Label* m_titleLabel = nullptr;
    QPointer<View> m_titleView;
    QPointer<View> m_leftView;
    QPointer<View> m_rightView;
    Button* m_backButton = nullptr;
    QList<QPointer<View>> m_madeViews;
    NavigationController* m_controller = nullptr;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate();
    virtual void willShowViewController(NavigationController*, ViewController*, bool animated) {}
    virtual void didShowViewController(NavigationController*, ViewController*, bool animated) {}
};

class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    ViewController* topViewController() const;
    ViewController* visibleViewController() const;

    void pushViewController(ViewController* vc, bool animated);
    // Popped screens are deleted once the pop is over.
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* vc, bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    bool isTransitioning() const { return m_transitionTween.isRunning(); }

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    NavigationControllerDelegate* delegate() const;
    void setDelegate(NavigationControllerDelegate* delegate);

    ViewController* childViewControllerForStatusBarStyle() const override { return topViewController(); }

protected:
    void loadView() override;
    QList<ViewController*> childrenForAppearance() const override;

private:
    void transition(ViewController* from, ViewController* to, bool push, bool animated,
                    QList<ViewController*> removed);
    void layoutBar();
    void updateBottomBar();
    QRectF contentFrame() const;

    QList<QPointer<ViewController>> m_stack;
    NavigationBar* m_bar = nullptr;
    bool m_barHidden = false;
    Tween m_transitionTween;
    Tween m_barTween;
    QPointer<QObject> m_delegateObject;
    NavigationControllerDelegate* m_delegate = nullptr;
    bool m_delegateIsObject = false;
    // The tab bar was hidden by a pushed screen (and is shown again after it).
    bool m_hidBottomBar = false;
};

} // namespace platform
