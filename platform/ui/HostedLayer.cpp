#include "platform/ui/HostedLayer.h"

#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

const QEvent::Type kSyncEvent = QEvent::Type(QEvent::registerEventType());
const char* const kWatchedProperty = "_bobowo_hostedWatched";

// The views that host Qt widgets, and the layers over trees that show one.
// Made with the first such view: until then a tree change costs one test,
// and after it only while some tree shows a hosted widget.
class Registry : public QObject {
public:
    QList<QPointer<View>> hosts;
    QList<QPointer<HostedLayer>> layers;
    bool posted = false;

    bool event(QEvent* event) override
    {
        if (event->type() != kSyncEvent)
            return QObject::event(event);
        HostedLayer::syncAll();
        return true;
    }

    // A hosted widget shown, hidden, moved or resized.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            HostedLayer::treeChanged();
            break;
        default:
            break;
        }
        return false;
    }
};

Registry* g_registry = nullptr;

// Where Qt lets the widget draw, in the root's widget coordinates: its
// rectangle clipped by every widget up to the root.
QRect visibleRect(const QWidget* widget, const QWidget* root)
{
    QRect r = widget->rect();
    for (const QWidget* w = widget; w != root; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent || w->isHidden())
            return {};
        r = r.translated(w->pos()) & parent->rect();
    }
    return r;
}

} // namespace

HostedLayer::HostedLayer(View* root) : QWidget(root), m_root(root)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

HostedLayer* HostedLayer::of(const View* root)
{
    return root ? qobject_cast<HostedLayer*>(root->m_hostedLayer.data()) : nullptr;
}

void HostedLayer::childrenChanged(View* host, bool added)
{
    if (!added && !(g_registry && g_registry->hosts.contains(host)))
        return;
    if (!g_registry)
        g_registry = new Registry;
    if (!g_registry->hosts.contains(host))
        g_registry->hosts.append(host);
    treeChanged();
}

void HostedLayer::treeChanged()
{
    if (!g_registry || g_registry->posted || (g_registry->hosts.isEmpty() && g_registry->layers.isEmpty()))
        return;
    g_registry->posted = true;
    QCoreApplication::postEvent(g_registry, new QEvent(kSyncEvent));
}

void HostedLayer::syncAll()
{
    if (!g_registry)
        return;
    Registry& registry = *g_registry;
    registry.posted = false;
    QHash<View*, QList<Hosted>> byRoot;
    for (qsizetype i = 0; i < registry.hosts.size();) {
        View* host = registry.hosts.at(i);
        bool hostsAny = false;
        if (host) {
            for (QObject* child : host->children()) {
                if (!child->isWidgetType() || qobject_cast<View*>(child) || qobject_cast<HostedLayer*>(child))
                    continue;
                auto* widget = static_cast<QWidget*>(child);
                if (View::isHostedWidgetDrawnByView(widget))
                    continue;
                hostsAny = true;
                if (!widget->property(kWatchedProperty).toBool()) {
                    widget->setProperty(kWatchedProperty, true);
                    widget->installEventFilter(&registry);
                }
                if (host->isInWindow() && widget->isVisible())
                    byRoot[host->renderRoot()].append({host, widget});
            }
        }
        if (!hostsAny) {
            registry.hosts.removeAt(i);
            continue;
        }
        ++i;
    }
    // Layers showing over a tree that no longer shows a hosted widget go.
    registry.layers.removeAll(nullptr);
    for (qsizetype i = 0; i < registry.layers.size();) {
        HostedLayer* layer = registry.layers.at(i);
        if (byRoot.contains(layer->m_root)) {
            ++i;
            continue;
        }
        layer->setParts({});
        registry.layers.removeAt(i);
    }
    for (auto it = byRoot.begin(); it != byRoot.end(); ++it)
        syncRoot(it.key(), it.value());
}

void HostedLayer::syncRoot(View* root, QList<Hosted> hosted)
{
    for (const Hosted& h : hosted)
        keepBelowSubviews(h);
    std::sort(hosted.begin(), hosted.end(),
              [](const Hosted& a, const Hosted& b) { return treeOrderKey(a) < treeOrderKey(b); });
    // From the top down: a hosted widget hides the ones below it where it lies.
    QList<Part> parts;
    QRegion taken;
    for (qsizetype i = hosted.size() - 1; i >= 0; --i) {
        const QRect visible = visibleRect(hosted.at(i).widget, root);
        const QRegion own = QRegion(visible) - taken;
        taken |= visible;
        const QRegion region = own.isEmpty() ? QRegion() : own & regionAbove(root, hosted.at(i).host);
        if (!region.isEmpty())
            parts.prepend({hosted.at(i).host, region});
    }
    auto* layer = of(root);
    if (!layer) {
        if (parts.isEmpty())
            return;
        layer = new HostedLayer(root);
        root->m_hostedLayer = layer;
    }
    if (!g_registry->layers.contains(layer))
        g_registry->layers.append(layer);
    layer->setParts(std::move(parts));
}

// A hosted widget lies below its view's subviews; Qt puts a new child on top.
void HostedLayer::keepBelowSubviews(const Hosted& hosted)
{
    const QObjectList& children = hosted.host->children();
    const qsizetype at = children.indexOf(hosted.widget);
    for (View* v : std::as_const(hosted.host->m_subviews)) {
        if (children.indexOf(v) < at) {
            hosted.host->syncWidgetStacking();
            return;
        }
    }
}

// Where a widget lies in the view order: the path of subview indexes to its
// view, then -1 (above the view's own drawing, below its first subview) and
// its place among the view's Qt children.
QList<int> HostedLayer::treeOrderKey(const Hosted& hosted)
{
    QList<int> key{-1, int(hosted.host->children().indexOf(hosted.widget))};
    for (View* v = hosted.host; View* s = v->superview(); v = s)
        key.prepend(int(s->m_subviews.indexOf(v)));
    return key;
}

// Where something above the widgets of `host` is drawn, in the root's widget
// coordinates: the host's subviews and every later branch up to the root,
// within the clips of the views on the way, and the borders of those views.
QRegion HostedLayer::regionAbove(View* root, View* host)
{
    QList<View*> chain;
    for (View* v = host; v; v = v->superview())
        chain.prepend(v);
    if (chain.first() != root)
        return {};
    QRegion region;
    const QPointF frameTopLeft = root->m_center - QPointF(root->m_bounds.width() / 2, root->m_bounds.height() / 2);
    QTransform toWidget = QTransform::fromTranslate(-frameTopLeft.x(), -frameTopLeft.y());
    QRectF clip = QRectF(root->rect());
    for (qsizetype level = 0; level < chain.size(); ++level) {
        View* v = chain.at(level);
        if (v->m_hidden || v->m_alpha <= 0.0)
            return {};
        toWidget = v->toSuperviewTransform() * toWidget;
        const QRectF box = toWidget.mapRect(v->m_bounds);
        if (v->m_clipsToBounds)
            clip &= box;
        const qsizetype from = level + 1 < chain.size() ? v->m_subviews.indexOf(chain.at(level + 1)) + 1 : 0;
        for (qsizetype i = from; i < v->m_subviews.size(); ++i) {
            const View* above = v->m_subviews.at(i);
            if (above->m_hidden || above->m_alpha <= 0.0)
                continue;
            const QRectF drawn = (above->toSuperviewTransform() * toWidget).mapRect(above->paintedRect()) & clip;
            if (!drawn.isEmpty())
                region |= drawn.toAlignedRect();
        }
        if (v->m_borderWidth > 0 && v->m_borderColor.alpha() > 0) {
            const qreal inset = v->m_borderWidth + 1;
            const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
            region |= QRegion((box & clip).toAlignedRect()) - QRegion(inner.toRect());
        }
    }
    return region;
}

void HostedLayer::setParts(QList<Part> parts)
{
    QRegion drawn;
    for (const Part& part : parts)
        drawn |= part.region;
    m_parts = std::move(parts);
    if (drawn.isEmpty()) {
        m_drawn = QRegion();
        if (!isHidden())
            hide();
        return;
    }
    const QRect box = drawn.boundingRect();
    if (geometry() != box)
        setGeometry(box);
    if (drawn != m_drawn) {
        setMask(drawn.translated(-box.topLeft()));
        update();
    }
    m_drawn = drawn;
    if (isHidden())
        show();
    if (parentWidget() && parentWidget()->children().constLast() != this)
        raise();
}

void HostedLayer::paintEvent(QPaintEvent* event)
{
    View* root = m_root;
    if (!root)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QPoint origin = pos();
    for (const Part& part : std::as_const(m_parts)) {
        if (!part.host || part.host->renderRoot() != root)
            continue;
        const QRegion clip = part.region.translated(-origin) & event->region();
        if (clip.isEmpty())
            continue;
        painter.save();
        painter.setClipRegion(clip);
        painter.translate(-origin);
        root->paintAboveHostedWidgets(painter, part.host);
        painter.restore();
    }
}

} // namespace platform
