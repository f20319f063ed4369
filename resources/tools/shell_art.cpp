// Draws the shell's pictures (prompts, tips, coin popups, navigation buttons,
// screen background) into the bundle at scales 1 and 2, from code, so that
// they stay consistent with the house colour 0xF96B61.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor kHouse(0xF9, 0x6B, 0x61);
const QColor kGold(0xFF, 0xC2, 0x3D);
const QColor kGoldDark(0xE0, 0x96, 0x1A);

struct Art {
    QString name;
    QSizeF points;
    std::function<void(QPainter&, const QSizeF&)> draw;
};

void darkBox(QPainter& p, const QSizeF& s)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), s), 10, 10);
    p.fillPath(box, QColor(0, 0, 0, 185));
}

void loadingFrame(QPainter& p, const QSizeF& s, int frame)
{
    // Eight dots on a ring; the lit one walks round, its two followers fade.
    const QPointF c(s.width() / 2, s.height() / 2);
    const qreal ring = 14;
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + i * 45.0);
        const QPointF at(c.x() + ring * qCos(a), c.y() + ring * qSin(a));
        const int behind = (frame - i + 8) % 8;
        QColor col = behind == 0 ? kHouse : behind == 1 ? QColor(0xF9, 0x6B, 0x61, 170)
                                       : behind == 2 ? QColor(0xF9, 0x6B, 0x61, 110)
                                                     : QColor(255, 255, 255, 90);
        p.setBrush(col);
        p.setPen(Qt::NoPen);
        p.drawEllipse(at, 4, 4);
    }
}

void chevron(QPainter& p, const QSizeF& s, const QColor& col)
{
    QPen pen(col, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal h = s.height();
    p.drawPolyline(QPolygonF({QPointF(s.width() * 0.62, h * 0.18), QPointF(s.width() * 0.3, h * 0.5),
                              QPointF(s.width() * 0.62, h * 0.82)}));
}

void menuLines(QPainter& p, const QSizeF& s, const QColor& col)
{
    QPen pen(col, 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int i = 0; i < 3; ++i) {
        const qreal y = s.height() * (0.28 + 0.22 * i);
        p.drawLine(QPointF(s.width() * 0.18, y), QPointF(s.width() * 0.82, y));
    }
}

void coin(QPainter& p, const QSizeF& s)
{
    const QRectF r(QPointF(1, 1), s - QSizeF(2, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(kGoldDark);
    p.drawEllipse(r);
    p.setBrush(kGold);
    p.drawEllipse(r.adjusted(2.5, 2.5, -2.5, -2.5));
    // A paw print in the middle, the client's mark.
    p.setBrush(kGoldDark);
    const QPointF c = r.center();
    const qreal u = r.width() / 40.0;
    p.drawEllipse(QPointF(c.x(), c.y() + 4 * u), 7 * u, 6 * u);
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 11 * u * qCos(a), c.y() + 2 * u + 11 * u * qSin(a)), 3 * u, 3.5 * u);
    }
}

void card(QPainter& p, const QSizeF& s, qreal header)
{
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), s), 12, 12);
    p.fillPath(box, Qt::white);
    p.save();
    p.setClipPath(box);
    p.fillRect(QRectF(0, 0, s.width(), header), kHouse);
    p.restore();
    // A soft paw on the coloured header.
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    const QPointF c(s.width() / 2, header / 2 + 6);
    p.drawEllipse(c, 16, 13);
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
        p.drawEllipse(QPointF(c.x() + 24 * qCos(a), c.y() - 4 + 24 * qSin(a)), 6, 7);
    }
}

QList<Art> arts()
{
    QList<Art> out;
    out << Art{QStringLiteral("loading_bg"), {185, 115}, darkBox};
    out << Art{QStringLiteral("commonLinkErbackground"), {185, 115}, [](QPainter& p, const QSizeF& s) {
                   darkBox(p, s);
                   // A broken link above the text.
                   QPen pen(kHouse, 3, Qt::SolidLine, Qt::RoundCap);
                   p.setPen(pen);
                   p.setBrush(Qt::NoBrush);
                   p.drawArc(QRectF(s.width() / 2 - 26, 22, 20, 14), 90 * 16, 180 * 16);
                   p.drawArc(QRectF(s.width() / 2 + 6, 22, 20, 14), -90 * 16, 180 * 16);
                   p.drawLine(QPointF(s.width() / 2 - 16, 22), QPointF(s.width() / 2 - 6, 22));
                   p.drawLine(QPointF(s.width() / 2 + 6, 36), QPointF(s.width() / 2 + 16, 36));
               }};
    for (int i = 1; i <= 8; ++i)
        out << Art{QStringLiteral("loading_%1").arg(i), {53, 41},
                   [i](QPainter& p, const QSizeF& s) { loadingFrame(p, s, i - 1); }};
    out << Art{QStringLiteral("37x-Checkmark"), {37, 37}, [](QPainter& p, const QSizeF& s) {
                   QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                   p.setPen(pen);
                   p.drawPolyline(QPolygonF({QPointF(s.width() * 0.16, s.height() * 0.52),
                                             QPointF(s.width() * 0.4, s.height() * 0.76),
                                             QPointF(s.width() * 0.86, s.height() * 0.26)}));
               }};
    out << Art{QStringLiteral("commonLoadingClose"), {22, 22}, [](QPainter& p, const QSizeF& s) {
                   p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
                   p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
                   p.drawLine(QPointF(7, 7), QPointF(s.width() - 7, s.height() - 7));
                   p.drawLine(QPointF(s.width() - 7, 7), QPointF(7, s.height() - 7));
               }};
    out << Art{QStringLiteral("goldBigImage"), {40, 40}, coin};
    out << Art{QStringLiteral("navigationBack"), {22, 22},
               [](QPainter& p, const QSizeF& s) { chevron(p, s, Qt::white); }};
    out << Art{QStringLiteral("navigationBackHighLighted"), {22, 22},
               [](QPainter& p, const QSizeF& s) { chevron(p, s, QColor(255, 255, 255, 120)); }};
    out << Art{QStringLiteral("Nav_menuUnselected"), {22, 22},
               [](QPainter& p, const QSizeF& s) { menuLines(p, s, Qt::white); }};
    out << Art{QStringLiteral("Nav_menuSelected"), {22, 22},
               [](QPainter& p, const QSizeF& s) { menuLines(p, s, QColor(255, 255, 255, 120)); }};
    out << Art{QStringLiteral("view_bg"), {320, 568}, [](QPainter& p, const QSizeF& s) {
                   QLinearGradient g(0, 0, 0, s.height());
                   g.setColorAt(0, QColor(0xFD, 0xE4, 0xE1));
                   g.setColorAt(1, QColor(0xFF, 0xF7, 0xF0));
                   p.fillRect(QRectF(QPointF(0, 0), s), g);
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF9, 0x6B, 0x61, 40));
                   for (int row = 0; row < 8; ++row)
                       for (int col = 0; col < 4; ++col) {
                           const QPointF c(40 + col * 80 + (row % 2) * 40, 36 + row * 72);
                           p.drawEllipse(c, 9, 7);
                           for (int i = 0; i < 4; ++i) {
                               const qreal a = qDegreesToRadians(-150.0 + i * 40.0);
                               p.drawEllipse(QPointF(c.x() + 14 * qCos(a), c.y() - 2 + 14 * qSin(a)), 3.5, 4);
                           }
                       }
               }};
    // Tips: a card whose coloured top is 94 points high (the content lies below it).
    out << Art{QStringLiteral("poboTipsBg"), {280, 300}, [](QPainter& p, const QSizeF& s) { card(p, s, 94); }};
    // Coin popups: a card with a coloured top for the title and count.
    out << Art{QStringLiteral("coinPromptBg"), {280, 320}, [](QPainter& p, const QSizeF& s) { card(p, s, 110); }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/images"));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s/images\n", argv[1]);
        return 1;
    }
    for (const Art& art : arts()) {
        for (int scale : {1, 2}) {
            QImage img((art.points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(scale, scale);
                art.draw(p, art.points);
            }
            const QString file = art.name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            if (!img.save(out.filePath(file))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
