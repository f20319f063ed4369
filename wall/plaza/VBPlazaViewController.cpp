/*
 * Lays out six buttons and turns a tap on one into a pushed page. One table, kEntries, pairs each
 * button's layout name with its action; viewDidLoad wires the taps from it and buttons() lists
 * them from it, so its order is also the order in which the short-screen layout fills its rows.
 * Each action hands a class name to open(), which has ScreenRegistry build the page.
 */
#include "wall/plaza/VBPlazaViewController.h"

#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "platform/screens/NavigationController.h"

using namespace platform;

namespace {

struct Entry {
    const char* button;
    void (VBPlazaViewController::*action)();
};

// Two entries make a row: reordering them moves buttons between rows on the 3.5-inch screen, and
// each name must equal the button's object name in the layout.
const Entry kEntries[] = {
    {"pbSelectBtn", &VBPlazaViewController::pbSelectBtnAction},
    {"pbTVBtn", &VBPlazaViewController::pbTVBtnAction},
    {"pairingBtn", &VBPlazaViewController::pairingBtnAction},
    {"adoptBtn", &VBPlazaViewController::adoptBtnAction},
    {"serviceBtn", &VBPlazaViewController::serviceBtnAction},
    {"mySideBtn", &VBPlazaViewController::mySideBtnAction},
};

constexpr qreal kContentTop = 64;  // under the navigation bar
constexpr qreal kTabBarHeight = 49;

} // namespace

VBPlazaViewController::VBPlazaViewController(QObject* parent) : TabBarMainBaseVC(parent) {}

void VBPlazaViewController::loadView()
{
    const QSizeF size = ShellOverlay::screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    applyNibLayout(QStringLiteral("VBPlazaViewController"), root);
    setView(root);
}

QList<Button*> VBPlazaViewController::buttons()
{
    // A name the layout does not hold is skipped, not kept as null, so each pointer in the result
    // can be used directly.
    QList<Button*> out;
    for (const Entry& e : kEntries)
        if (auto* b = view()->findChild<Button*>(QString::fromLatin1(e.button)))
            out << b;
    return out;
}

void VBPlazaViewController::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    navigationItem()->setTitle(QStringLiteral("广场"));
    View* v = view();
    m_lineOneView = v->findChild<View*>(QStringLiteral("lineOneView"));
    m_lineTwoView = v->findChild<View*>(QStringLiteral("lineTwoView"));
    m_lineThreeView = v->findChild<View*>(QStringLiteral("lineThreeView"));
    for (const Entry& e : kEntries) {
        if (auto* b = v->findChild<Button*>(QString::fromLatin1(e.button))) {
            const auto action = e.action;
            b->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
        }
    }

    if (!ShellOverlay::isTallScreen()) {
        // The 3.5-inch layout: three rows of 122 points between the bars.
        if (m_lineTwoView)
            m_lineTwoView->setY(186);
        if (m_lineThreeView)
            m_lineThreeView->setY(308);
        const qreal bottom = ShellOverlay::screenSize().height() - kTabBarHeight;
        const qreal rows[] = {kContentTop, 186, 308, bottom};
        const QList<Button*> all = buttons();
        for (int i = 0; i < all.size(); ++i) {
            Button* b = all.at(i);
            // Two buttons share a row: the fourth, i = 3, gets row 1 and so y = 186 and height 308
            // - 186 = 122. The last pair, row 2, ends at rows[3], the top of the tab bar, so the
            // array covers six buttons and no more.
            const int row = i / 2;
            b->setFrame(QRectF(b->x(), rows[row], b->width(), rows[row + 1] - rows[row]));
        }
        if (m_lineOneView)
            m_lineOneView->setFrame(QRectF(m_lineOneView->x(), kContentTop, m_lineOneView->width(), bottom - kContentTop));
    }
    // Hairlines.
    if (m_lineOneView)
        m_lineOneView->setWidth(0.5);
    if (m_lineTwoView)
        m_lineTwoView->setHeight(0.5);
    if (m_lineThreeView)
        m_lineThreeView->setHeight(0.5);
}

void VBPlazaViewController::open(const char* className)
{
    // The home stack comes first and the page's own stack is the fallback. The new page is created
    // only after a stack is found, so none is left without an owner, and a name the registry
    // cannot build pushes nothing.
    auto* navi = BNPointers::singleton().homeNaviAs<NavigationController>();
    if (!navi)
        navi = navigationController();
    if (!navi)
        return;
    if (ViewController* page = ScreenRegistry::create(QString::fromLatin1(className)))
        navi->pushViewController(page, true);
}

void VBPlazaViewController::pbSelectBtnAction() { open("DereDadAdadER"); }
void VBPlazaViewController::pbTVBtnAction() { open("PoboTVViewController"); }
void VBPlazaViewController::pairingBtnAction() { open("PairViewController"); }
void VBPlazaViewController::adoptBtnAction() { open("AdoptViewController"); }
void VBPlazaViewController::serviceBtnAction() { open("ServiceVC"); }
void VBPlazaViewController::mySideBtnAction() { open("NearbyViewController"); }
