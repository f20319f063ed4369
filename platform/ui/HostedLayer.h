#pragma once
// The layer that keeps views above hosted Qt widgets (see View.h, "Hosted
// Qt widgets"): a child of the render root, raised over everything in it,
// masked to where views above some hosted widget are drawn over it, and
// transparent to the mouse (the views' own widgets, stacked above the
// hosted one, take the touches). It paints those views again over the
// hosted widgets, which Qt draws after the tree.

#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace platform {

class View;

class HostedLayer : public QWidget {
    Q_OBJECT
public:
    // A Qt widget that is not a view was added to a view or taken out: the
    // view may host widgets now, or no more.
    static void childrenChanged(View* host, bool added);
    // Something in a tree changed: the layers follow before the next paint.
    static void treeChanged();
    // Brings every layer up to date at once (before a picture of a window).
    static void syncAll();
    // The layer of a render root (null when its tree hosts no widget).
    static HostedLayer* of(const View* root);

    // Where the layer draws, in the root's widget coordinates.
    QRegion drawnRegion() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Part {
        QPointer<View> host;
        QRegion region;  // root widget coordinates
    };
    struct Hosted {
        View* host;
        QWidget* widget;
    };
    explicit HostedLayer(View* root);
    static void syncRoot(View* root, QList<Hosted> hosted);
    static QRegion regionAbove(View* root, View* host);
    static QList<int> treeOrderKey(const Hosted& hosted);
    static void keepBelowSubviews(const Hosted& hosted);
    void setParts(QList<Part> parts);

    QPointer<View> m_root;
    QList<Part> m_parts;
    QRegion m_drawn;
};

} // namespace platform
