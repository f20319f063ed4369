// The baseline: a Qt Widgets program that shows one phone-sized window,
// paints it once, says "first frame" on standard output and quits.
#include <QApplication>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {
class OnePaint : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF9, 0x6B, 0x61));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("啵啵窝"));
        if (!m_quitting) {
            m_quitting = true;
            QTimer::singleShot(0, qApp, [] {
                QTextStream(stdout) << "first frame" << Qt::endl;
                QCoreApplication::quit();
            });
        }
    }

private:
    bool m_quitting = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    OnePaint window;
    window.resize(320, 568);
    window.show();
    return app.exec();
}
