/*
 * Titles another member's group list and requests its first page, after the base has built the
 * table that the request needs.
 */
#include "groups/mine/VBHisGroupVC.h"

void VBHisGroupVC::viewDidLoad()
{
    MemberGroupsListVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("TA的群组"));
    refresh();
}
