// Draws the pictures of the member lists, the add-friends page and the
// message centre into the bundle.
#include "resources/tools/ArtTool.h"

#include <QPainterPath>
#include <cmath>

namespace {

const QColor kPink(0xF9, 0x6B, 0x61);
// Used for the heart badge of the message centre alone; the other pink pictures take kPink.
const QColor kRose(0xD6, 0x6B, 0x7D);

// A round badge with a white sign on it.
art::Art badge(const QString& name, qreal size, const QColor& colour,
               const std::function<void(QPainter&, const QRectF&)>& sign)
{
    // Colour and sign are copied into the painter, which is run after this function has returned.
    return {name, {size, size}, [colour, sign](QPainter& p, const QSizeF& s) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)));
                // The inset is a quarter of the size, so the sign grows with the badge: 25 units
                // leave a box of 12.5, 40 units a box of 20. The pen is off when the sign is
                // called.
                sign(p, QRectF(QPointF(0, 0), s).adjusted(s.width() * 0.25, s.height() * 0.25, -s.width() * 0.25,
                                                          -s.height() * 0.25));
            }};
}

void heart(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawPath(art::heartPath(r));
}

void star(QPainter& p, const QRectF& r)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Even corners lie on the outer radius and odd ones at 0.4 of it. In a box of 12.5 units
        // that is 6.25 and 2.5.
        const qreal radius = (i % 2 ? 0.4 : 1.0) * r.width() / 2;
        // y grows downwards, so an angle of minus a quarter turn is the top; each further corner
        // is 36 degrees on, ten in all.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        poly << r.center() + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    p.setBrush(Qt::white);
    p.drawPolygon(poly);
}

void text(QPainter& p, const QRectF& r, const QString& t)
{
    QFont f = p.font();
    // The size is cut to a whole number: a box of 20 gives 22 pixels, a box of 12.5 gives 13.75
    // and so 13.
    f.setPixelSize(int(r.height() * 1.1));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The letter may be taller than its box (22 in 20), so the box is widened by 4 on each side;
    // its centre stays the same.
    p.drawText(r.adjusted(-4, -4, 4, 4), Qt::AlignCenter, t);
}

// The follow toggle: a rounded pill with its word.
art::Art toggle(const QString& name, const QColor& fill, const QColor& ink, const QString& word)
{
    return {name, {60, 27}, [fill, ink, word](QPainter& p, const QSizeF& s) {
                // The border is kPink whatever the fill, so the white version still has an
                // outline.
                p.setPen(QPen(kPink, 1));
                p.setBrush(fill);
                p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), s - QSizeF(1, 1)), 6, 6);
                QFont f = p.font();
                f.setPixelSize(13);
                p.setFont(f);
                p.setPen(ink);
                p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, word);
            }};
}

// A dustbin for the delete-all button.
art::Art bin(const QString& name, const QColor& ink)
{
    return {name, {22, 22}, [ink](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawLine(QPointF(3, 5), QPointF(s.width() - 3, 5));
                // The handle is made of fixed points around x 11, the middle of 22 units. Another
                // width would move the lid and the body but not the handle and the ribs.
                p.drawLine(QPointF(8, 5), QPointF(9, 2.5));
                p.drawLine(QPointF(9, 2.5), QPointF(13, 2.5));
                p.drawLine(QPointF(13, 2.5), QPointF(14, 5));
                p.drawRoundedRect(QRectF(5, 6, s.width() - 10, s.height() - 8), 2, 2);
                p.drawLine(QPointF(9, 9), QPointF(9, s.height() - 5));
                p.drawLine(QPointF(13, 9), QPointF(13, s.height() - 5));
            }};
}

art::Art plus(const QString& name, const QColor& ink)
{
    return {name, {22, 22}, [ink](QPainter& p, const QSizeF& s) {
                p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
                // Both arms run from 3 to 19 on a canvas of 22 and cross in the middle.
                p.drawLine(QPointF(s.width() / 2, 3), QPointF(s.width() / 2, s.height() - 3));
                p.drawLine(QPointF(3, s.height() / 2), QPointF(s.width() - 3, s.height() / 2));
            }};
}

QList<art::Art> arts()
{
    QList<art::Art> out;
    out << toggle(QStringLiteral("poboTaBut"), kPink, Qt::white, QStringLiteral("+ 关注"));
    // The same two colours with fill and ink exchanged show that the member is already followed.
    out << toggle(QStringLiteral("poboUnTaBut"), Qt::white, kPink, QStringLiteral("已关注"));
    out << plus(QStringLiteral("btn_add"), Qt::white) << plus(QStringLiteral("btn_add_press"), QColor(255, 255, 255, 120));
    // The pressed and the highlighted name get the same faded picture.
    out << bin(QStringLiteral("commonDeletebut"), Qt::white) << bin(QStringLiteral("commonDeletebutPress"), QColor(255, 255, 255, 120))
        << bin(QStringLiteral("commonDeleteHighlightbut"), QColor(255, 255, 255, 120));
    out << badge(QStringLiteral("commonStarPobo"), 25, QColor(0xFF, 0xB4, 0x00), star);
    // A sign takes only a painter and a box, so the lambda adds the letter that text needs as
    // well.
    out << badge(QStringLiteral("commonSuperPobo"), 25, kPink, [](QPainter& p, const QRectF& r) { text(p, r, QStringLiteral("S")); });
    out << badge(QStringLiteral("messageShuaiImage"), 40, QColor(0x4A, 0x9B, 0xE8), [](QPainter& p, const QRectF& r) { text(p, r, QStringLiteral("帅")); });
    out << badge(QStringLiteral("messageMengImage"), 40, QColor(0xFF, 0xA2, 0x2B), [](QPainter& p, const QRectF& r) { text(p, r, QStringLiteral("萌")); });
    out << badge(QStringLiteral("messageLoveImage"), 40, kRose, heart);
    out << badge(QStringLiteral("messagePoboImage"), 40, QColor(0x5C, 0xB8, 0x5C), [](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.center().x() - 4, r.top(), 8, 8));
        p.drawChord(QRectF(r.left(), r.top() + 9, r.width(), r.height() + 4), 0, 180 * 16);
    });
    // The empty search: a bowl with nothing in it.
    out << art::Art{QStringLiteral("commonNoDataSmall"), {120, 135}, [](QPainter& p, const QSizeF& s) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(0xFF, 0xD6, 0xD6));
                        p.drawEllipse(QRectF(10, s.height() - 30, s.width() - 20, 20));
                        p.setBrush(QColor(0xFF, 0x9A, 0xA0));
                        // Starting at 180 degrees and going half a turn gives the lower half of
                        // the ellipse, from y 70 to 110: the body of the bowl.
                        p.drawChord(QRectF(15, 30, s.width() - 30, 80), 180 * 16, 180 * 16);
                        p.setBrush(Qt::white);
                        // The white ellipse spans y 60 to 80 and is centred on the flat cut of the
                        // bowl at y 70, which makes it look like an open rim.
                        p.drawEllipse(QRectF(15, 60, s.width() - 30, 20));
                    }};
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int written = art::writeArts(argc, argv, arts);
    // A failure of the listed pictures ends the run with its own code, and the head is then not
    // written.
    if (written != 0)
        return written;
    // The house-keeper's head ships as a JPEG picture.
    QImage keeper(90, 90, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the whole picture is filled before the painting.
    keeper.fill(QColor(0xFF, 0xE4, 0xE1));
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&keeper);
        p.setRenderHint(QPainter::Antialiasing);
        // The shapes are laid out on 45 by 45 units and doubled to the 90 pixels of the @2x
        // picture.
        p.scale(2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kPink);
        p.drawEllipse(QRectF(8, 10, 29, 27));
        // The two ears mirror each other around x 22.5 and reach into the head, so no gap shows.
        p.drawPolygon(QPolygonF({QPointF(10, 16), QPointF(12, 4), QPointF(20, 12)}));
        p.drawPolygon(QPolygonF({QPointF(35, 16), QPointF(33, 4), QPointF(25, 12)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(15, 19, 5, 5));
        p.drawEllipse(QRectF(25, 19, 5, 5));
    }
    const QString file = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/images/poboHousekeeper@2x.jpg");
    // Saving does not create folders: if images is missing under the target, this fails and the
    // tool returns 1.
    return keeper.save(file, "JPEG", 90) ? 0 : 1;
}
