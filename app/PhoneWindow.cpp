/*
 * Shows one content widget at the full size of a fixed window, with a painted status bar laid over
 * its top. The bar is a sibling of the content, so setContent has to raise it again after each
 * change. snapshot renders the window with both of them into an image.
 */
#include "app/PhoneWindow.h"

#include <QPainter>
#include <QTime>

namespace app {

class PhoneWindow::StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent) : QWidget(parent)
    {
        // Presses on the strip go through to the content beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.drawText(QRect(6, 0, 80, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("啵啵窝"));
        p.drawText(rect(), Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("HH:mm")));
        // Battery.
        const QRectF body(width() - 32, 6, 22, 9);
        // The fill is inset 1.5 points on each side, 19 x 6 inside the 22 x 9 outline. The tip
        // spans 8.5 to 12.5, centred like the body on y = 10.5.
        p.drawRoundedRect(body, 2, 2);
        p.fillRect(body.adjusted(1.5, 1.5, -1.5, -1.5), Qt::black);
        p.fillRect(QRectF(body.right() + 1, 8.5, 2, 4), Qt::black);
    }
};

// Only 480 selects the short screen; any other height, 500 for example, becomes 568.
PhoneWindow::PhoneWindow(int screenHeight, QWidget* parent)
    : QWidget(parent), m_height(screenHeight == kShortHeight ? kShortHeight : kTallHeight)
{
    setWindowTitle(QStringLiteral("啵啵窝"));
    setFixedSize(kWidth, m_height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_statusBar = new StatusBar(this);
    m_statusBar->setGeometry(0, 0, kWidth, kStatusBarHeight);
}

void PhoneWindow::setContent(QWidget* content)
{
    // Deleted from the event loop and not at once, so a screen can be replaced from within its own
    // handler. Null content leaves just the bar on white.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        m_content->show();
    }
    // A newly parented child is stacked on top and would cover the bar.
    m_statusBar->raise();
}

void PhoneWindow::resizeEvent(QResizeEvent*)
{
    if (m_content)
        m_content->setGeometry(rect());
    m_statusBar->setGeometry(0, 0, width(), kStatusBarHeight);
}

QImage PhoneWindow::snapshot(qreal devicePixelRatio)
{
    // A 320 x 568 window at ratio 2 gives 640 x 1136 pixels; with the ratio set on the image,
    // painting still works in points.
    QImage image((QSizeF(size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    render(&image);
    return image;
}

} // namespace app
