#pragma once
// The application window: the root screen's view fills it, overlays
// (prompts, tips, splashes) are laid on top in the order they come, and the
// 20-point status bar stays above everything with its network-activity
// spinner. A tap on the status bar scrolls the one scroll-to-top scroll view
// in view back to its top.

#include <QTimer>

#include "platform/screens/ViewController.h"

namespace platform {

class StatusBar : public View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 20;
    explicit StatusBar(QWidget* parent = nullptr);
    StatusBarStyle style() const { return m_style; }
    void setStyle(StatusBarStyle style);
    bool isNetworkActivityIndicatorVisible() const { return m_spinning; }
    void setNetworkActivityIndicatorVisible(bool visible);
    // The spinner's turn, in steps of 30 degrees (for tests).
    int spinnerPhase() const { return m_phase; }

    std::function<void()> onTap;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet&, const TouchEvent&) override {}
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

private:
    StatusBarStyle m_style = StatusBarStyle::Default;
    bool m_spinning = false;
    int m_phase = 0;
    QTimer m_spin;
};

class Window : public View {
    Q_OBJECT
public:
    explicit Window(const QRectF& frame = QRectF(0, 0, 320, 568), QWidget* parent = nullptr);
    ~Window() override;

    ViewController* rootViewController() const { return m_root; }
    // The window owns the screen; a replaced root is deleted.
    void setRootViewController(ViewController* vc);
    // Shows the window and makes it the key window.
    void makeKeyAndVisible();
    static Window* keyWindow();

    // Lays a view over everything but the status bar.
    void addOverlay(View* view);
    QList<View*> overlays() const;

    StatusBar* statusBar() const { return m_statusBar; }
    // The spinner turns while service requests run (once enabled at launch).
    void setNetworkActivityFollowsRequests(bool on);
    // Follows the wishes of the screen in front (its style and hidden).
    void updateStatusBarAppearance();
    // The status bar was tapped.
    bool scrollToTop();
    // The screen in front: the root, its presented screens, and containers' tops.
    ViewController* frontViewController() const;

protected:
    void didAddSubview(View* subview) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;

private:
    QPointer<ViewController> m_root;
    StatusBar* m_statusBar = nullptr;
    bool m_raising = false;
    bool m_followRequests = false;
};

} // namespace platform
