#pragma once
// Screens side by side behind a tab bar of 49 points at the bottom. A tap on
// an item asks the delegate whether to select it (it may refuse) and then
// tells it; selecting in code asks and tells nobody.

#include "platform/screens/ViewController.h"

namespace platform {

class Label;
class TabBarController;

class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr);
    TabBarItem(const QString& title, const Image& image, const Image& selectedImage, QObject* parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    Image image() const { return m_image; }
    void setImage(const Image& image);
    Image selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const Image& image);
    QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString& badge);
    EdgeInsets imageInsets() const { return m_imageInsets; }
    void setImageInsets(const EdgeInsets& insets);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    Image m_image;
    Image m_selectedImage;
    QString m_badge;
    EdgeInsets m_imageInsets;
    int m_tag = 0;
};

class TabBar : public View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 49;
    explicit TabBar(QWidget* parent = nullptr);

    QList<TabBarItem*> items() const;
    void setItems(const QList<TabBarItem*>& items);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // The selected item's colour (titles and pictures without a selected picture).
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    Image backgroundImage() const { return m_background; }
    void setBackgroundImage(const Image& image);
    Image selectionIndicatorImage() const { return m_indicator; }
    void setSelectionIndicatorImage(const Image& image);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on);
    // Where item `index` sits (in the bar's coordinates).
    QRectF rectForItem(int index) const;

    // Called with the index of a tapped item.
    std::function<void(int)> onItemTapped;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override {}

private:
    QList<QPointer<TabBarItem>> m_items;
    int m_selected = -1;
    int m_pressed = -1;
    QColor m_tint = QColor(0x00, 0x7A, 0xFF);
    QColor m_barTint;
    Image m_background;
    Image m_indicator;
    bool m_translucent = true;
};

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate();
    virtual bool shouldSelectViewController(TabBarController*, ViewController*) { return true; }
    virtual void didSelectViewController(TabBarController*, ViewController*) {}
};

class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* vc);
    // Each screen's tab item (made on first use, titled after the screen).
    static TabBarItem* tabBarItemFor(ViewController* vc);

    TabBar* tabBar();
    bool isTabBarHidden() const { return m_tabBarHidden; }
    void setTabBarHidden(bool hidden);
    // A tap on item `index`, as the bar reports it.
    void tapItem(int index);

    TabBarControllerDelegate* delegate() const;
    void setDelegate(TabBarControllerDelegate* delegate);

    ViewController* childViewControllerForStatusBarStyle() const override { return selectedViewController(); }

protected:
    void loadView() override;
    QList<ViewController*> childrenForAppearance() const override;

private:
    void show(int index);
    void layoutContent();

    QList<QPointer<ViewController>> m_controllers;
    int m_selected = -1;
    TabBar* m_tabBar = nullptr;
    bool m_tabBarHidden = false;
    QPointer<QObject> m_delegateObject;
    TabBarControllerDelegate* m_delegate = nullptr;
    bool m_delegateIsObject = false;
};

} // namespace platform
