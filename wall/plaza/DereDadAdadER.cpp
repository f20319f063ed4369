/*
 * Retitles the inherited picture grid, after the base has set its own title.
 */
#include "wall/plaza/DereDadAdadER.h"

void DereDadAdadER::viewDidLoad()
{
    DereDadAdadER_SUPER::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵精选"));
}
