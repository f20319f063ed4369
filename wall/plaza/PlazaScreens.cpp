/*
 * Ties each plaza screen's class name to a factory, so ScreenRegistry can build a page from a
 * string alone. The names must match what callers ask for: VBPlazaViewController::open passes
 * "PairViewController" and gets a page from the lambda given here, a new object on each call.
 */
#include "wall/plaza/PlazaScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "wall/plaza/AdoptViewController.h"
#include "wall/plaza/CollectionVC.h"
#include "wall/plaza/DereDadAdadER.h"
#include "wall/plaza/PairViewController.h"
#include "wall/plaza/StarShowVC.h"
#include "wall/plaza/VBPlazaViewController.h"

void registerPlazaScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("VBPlazaViewController"), [] { return new VBPlazaViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("DereDadAdadER"), [] { return new DereDadAdadER; });
    ScreenRegistry::registerScreen(QStringLiteral("StarShowVC"), [] { return new StarShowVC; });
    ScreenRegistry::registerScreen(QStringLiteral("PairViewController"), [] { return new PairViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("AdoptViewController"), [] { return new AdoptViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("CollectionVC"), [] { return new CollectionVC; });
}
