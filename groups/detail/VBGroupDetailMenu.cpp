#include "groups/detail/VBGroupDetailMenu.h"

#include "platform/ui/Font.h"

using namespace platform;

void VBGroupDetailMenu::awakeFromLayout()
{
    m_menuNewPublish = outlet<Button>("menuNewPublish");
    m_menuLastReply = outlet<Button>("menuLastReply");
    m_menuEssence = outlet<Button>("menuEssence");
    for (Button* b : {m_menuNewPublish.data(), m_menuLastReply.data(), m_menuEssence.data()})
        if (b)
            b->titleLabel()->setFont(Font::helveticaLight(15));
}

void VBGroupDetailMenu::setTitles(const QStringList& titles)
{
    const QList<Button*> buttons{m_menuNewPublish, m_menuLastReply, m_menuEssence};
    for (int i = 0; i < buttons.size() && i < titles.size(); ++i)
        if (buttons.at(i))
            buttons.at(i)->setTitle(titles.at(i));
}

void VBGroupDetailMenu::menuNewPublishPressed()
{
    if (auto* d = delegate())
        d->menuNewPublishPressed();
}

void VBGroupDetailMenu::menuLastReplyPressed()
{
    if (auto* d = delegate())
        d->menuLastReplyPressed();
}

void VBGroupDetailMenu::menuEssencePressed()
{
    if (auto* d = delegate())
        d->menuEssencePressed();
}
