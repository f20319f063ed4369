#pragma once
#include <QWidget>

namespace app {

// The phone-sized top-level window: a 320-point-wide screen with the iOS 7
// style 20-point status bar drawn over the top of the content.
class PhoneWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kTallHeight = 568;
    static constexpr int kShortHeight = 480;
    static constexpr int kStatusBarHeight = 20;

    explicit PhoneWindow(int screenHeight = kTallHeight, QWidget* parent = nullptr);

    // The screen content below the window's status bar overlay (full size).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    int screenHeight() const { return m_height; }

    // Renders the window at device pixel ratio 2.
    QImage snapshot(qreal devicePixelRatio = 2.0);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class StatusBar;
    int m_height;
    QWidget* m_content = nullptr;
    StatusBar* m_statusBar = nullptr;
};

} // namespace app
