#pragma once
#include "platform/ui/ImageView.h"

#include <QList>
#include <QPointer>
#include <QUrl>

// The time machine header's slideshow: each picture zooms slowly for 4 s,
// then fades for 0.5 s into the next. It starts when it first enters a
// window, stops when it leaves and starts again when it comes back.
// A URL is a shipped picture's name (relative, no folder) or an http or
// https address; anything else, files included, keeps the placeholder.
class VBSwithImageView : public platform::View {
    Q_OBJECT
public:
    static constexpr double kZoomSeconds = 4.0;
    static constexpr double kFadeSeconds = 0.5;

    // The frame asked for is ignored: the header is always 320 x 175.
    explicit VBSwithImageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QList<QUrl> imageURLs() const { return m_imageURLs; }
    void setImageURLs(const QList<QUrl>& urls);
    void start();
    void stop();
    void switchAction();
    void statusRecover();

    platform::ImageView* frontIV() const { return m_frontIV.data(); }
    platform::ImageView* backgroundIV() const { return m_backgroundIV.data(); }
    int nextImageIndex() const { return m_nextImageIndex; }
    bool isAnimating() const { return m_isAnimating; }
    bool canStart() const { return m_canStart; }

protected:
    void willMoveToWindow(bool entering) override;

private:
    void loadInto(platform::ImageView* view, const QUrl& url);
    void fadeAndSwap();

    QList<QUrl> m_imageURLs;
    QPointer<platform::ImageView> m_frontIV;
    QPointer<platform::ImageView> m_backgroundIV;
    int m_nextImageIndex = 1;
    bool m_canStart = true;
    bool m_isAnimating = false;
    bool m_stop = false;
    // From a cycle's start to its swap, stopped or not: a start in that time
    // lets this cycle carry on instead of starting a second one.
    bool m_cycleRunning = false;
};
