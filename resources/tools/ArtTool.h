#pragma once
// What the picture tools share: a picture drawn from code at a size in
// points, written into the bundle's images folder at scales 1 and 2.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace art {

struct Art {
    QString name;
    QSizeF points;
    std::function<void(QPainter&, const QSizeF&)> draw;
    // A photograph: written once, as "<name>.jpg" at scale 2 on white, and
    // loaded by that name.
    bool photo = false;
};

// The heart the praise and love signs draw, filling the rectangle.
inline QPainterPath heartPath(const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    path.cubicTo(r.left() - 2, r.center().y(), r.left() + 2, r.top() - 2, r.center().x(), r.top() + r.height() * 0.3);
    path.cubicTo(r.right() - 2, r.top() - 2, r.right() + 2, r.center().y(), r.center().x(), r.bottom());
    return path;
}

// A five-pointed star around `c`, its points `outer` from the centre and its
// notches `inner`, the first point straight up.
inline QPainterPath starPath(const QPointF& c, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// A line of text centred in `r`, `size` pixels high.
inline void word(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, qreal size, bool bold = true)
{
    QFont f = p.font();
    f.setPixelSize(int(size));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

inline bool isOpaque(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// Where a drawing puts its lines of text: a paint device that draws nothing
// and keeps each text item's box, in the drawing's points.
class TextPlaces : public QPaintDevice {
public:
    explicit TextPlaces(const QSizeF& points) : m_size(points.toSize()) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QJsonArray& places() const { return m_engine.places; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmWidthMM:
            return m_size.width();
        case PdmHeight:
        case PdmHeightMM:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;  // a QImage's
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0;
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Nothing but the text is kept.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            const QRectF r = painter()->combinedTransform().mapRect(box);
            places.append(QJsonObject{{QStringLiteral("text"), item.text()},
                                      {QStringLiteral("x"), r.x()},
                                      {QStringLiteral("y"), r.y()},
                                      {QStringLiteral("width"), r.width()},
                                      {QStringLiteral("height"), r.height()}});
        }
        Type type() const override { return QPaintEngine::User; }
        QJsonArray places;
    };
    QSize m_size;
    mutable Engine m_engine;
};

// Writes "<name>.texts.json" beside a picture that has text: where each line
// of it lies, in points, so a check can tell whether it is on screen where
// the picture is shown.
inline bool writeTextPlaces(const QDir& out, const QString& name, const QSizeF& points,
                            const std::function<void(QPainter&, const QSizeF&)>& draw)
{
    TextPlaces places(points);
    {
        QPainter p(&places);
        draw(p, points);
    }
    if (places.places().isEmpty())
        return true;
    QFile file(out.filePath(name + QStringLiteral(".texts.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    file.write(QJsonDocument(places.places()).toJson(QJsonDocument::Compact));
    return true;
}

// The tool's main: `tool <bundle folder>`.
inline int writeArts(int argc, char** argv, const std::function<QList<Art>()>& arts)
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
    for (const Art& a : arts()) {
        if (!a.photo && !writeTextPlaces(out, a.name, a.points, a.draw))
            return 1;
        for (int scale : {1, 2}) {
            if (a.photo && scale == 1)
                continue;
            QImage img((a.points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            img.fill(a.photo ? Qt::white : Qt::transparent);
            {
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(scale, scale);
                a.draw(p, a.points);
            }
            // Opaque art is written without alpha: it then loads as opaque
            // pixels and needs no premultiplying at every start.
            if (isOpaque(img))
                img = img.convertToFormat(QImage::Format_RGB32);
            const QString file = a.photo ? a.name + QStringLiteral(".jpg")
                                         : a.name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            if (!img.save(out.filePath(file), a.photo ? "JPEG" : "PNG", a.photo ? 90 : -1)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace art
