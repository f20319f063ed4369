/*
 * Shows which of three filter entries is chosen and reports taps. Each Selected method first
 * returns every entry to the unmarked look through normalAllWallMenu and then marks its own, so at
 * most one stands out. The Pressed slots do the same and then call the delegate. The outlets are
 * fetched in awakeFromLayout; before that they are null, and the marking methods pass over them.
 */
#include "wall/tab/PhotoWallMenu.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {
const QColor kNormalTitle(123, 123, 123);
const QColor kChosenTitle(245, 157, 148);
} // namespace

void PhotoWallMenu::awakeFromLayout()
{
    m_menuAll = outlet<Button>("menuAll");
    m_menuPicOnly = outlet<Button>("menuPicOnly");
    m_menuVideoOnly = outlet<Button>("menuVideoOnly");
    m_picOnPicOnlyBtn = outlet<ImageView>("picOnPicOnlyBtn");
    m_picOnVideoOnlyBtn = outlet<ImageView>("picOnVideoOnlyBtn");
    for (Button* b : {m_menuAll.data(), m_menuPicOnly.data(), m_menuVideoOnly.data()})
        if (b)
            b->titleLabel()->setFont(Font::helveticaLight(15));
    // Nothing is marked at the start; a first choice shows only once a Selected method or a tap
    // sets it.
    normalAllWallMenu();
}

void PhotoWallMenu::normalAllWallMenu()
{
    for (Button* b : {m_menuAll.data(), m_menuPicOnly.data(), m_menuVideoOnly.data()})
        if (b)
            b->setTitleColor(kNormalTitle);
    // The icons carry the mark as separate pictures, so resetting the title colours alone would
    // leave an old choice visible.
    if (m_picOnPicOnlyBtn)
        m_picOnPicOnlyBtn->setImage(Image::named(QStringLiteral("picIcon_normal.png")));
    if (m_picOnVideoOnlyBtn)
        m_picOnVideoOnlyBtn->setImage(Image::named(QStringLiteral("videoIcon_normal.png")));
}

void PhotoWallMenu::allContentsMenuSelected()
{
    normalAllWallMenu();
    if (m_menuAll)
        m_menuAll->setTitleColor(kChosenTitle);
}

void PhotoWallMenu::picOnlyMenuSelected()
{
    normalAllWallMenu();
    if (m_menuPicOnly)
        m_menuPicOnly->setTitleColor(kChosenTitle);
    if (m_picOnPicOnlyBtn)
        m_picOnPicOnlyBtn->setImage(Image::named(QStringLiteral("picIcon_selected")));
}

void PhotoWallMenu::videoOnlyMenuSelected()
{
    normalAllWallMenu();
    if (m_menuVideoOnly)
        m_menuVideoOnly->setTitleColor(kChosenTitle);
    if (m_picOnVideoOnlyBtn)
        m_picOnVideoOnlyBtn->setImage(Image::named(QStringLiteral("videoIcon_selected")));
}

void PhotoWallMenu::menuAllPressed()
{
    allContentsMenuSelected();
    // The mark is already in place when the delegate runs; with no delegate, a tap still changes
    // the look.
    if (auto* d = delegate())
        d->menuAllPressed();
}

void PhotoWallMenu::menuPicOnlyPressed()
{
    picOnlyMenuSelected();
    if (auto* d = delegate())
        d->menuPicOnlyPressed();
}

void PhotoWallMenu::menuVideoOnlyPressed()
{
    videoOnlyMenuSelected();
    if (auto* d = delegate())
        d->menuVideoOnlyPressed();
}
