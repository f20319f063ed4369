/*
 * Runs a three-choice dropdown and builds the title button that opens it. The host places the menu
 * once with placeHidden, keeps the height it returns and does the opening and closing itself. Taps
 * on the choices are passed to the delegate, and nothing happens without one.
 */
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
    // Pairs titles with buttons by position and stops at the shorter list, so surplus titles are
    // ignored and buttons without a title keep theirs.
    const QList<Button*> buttons{m_menuNewPublish, m_menuLastReply, m_menuEssence};
    for (int i = 0; i < buttons.size() && i < titles.size(); ++i)
        if (buttons.at(i))
            buttons.at(i)->setTitle(titles.at(i));
}

Button* VBGroupDetailMenu::titleButton(const QString& title, qreal triangleInset, ImageView** triangle,
                                       QObject* receiver, std::function<void()> pressed)
{
    auto* button = new Button(ButtonType::Custom);
    button->setBounds(QRectF(0, 0, 82, 32));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(Font::helveticaLight(17));
    // Opposite insets move the title 8 points left without narrowing it, which leaves room for the
    // triangle.
    button->setTitleEdgeInsets(EdgeInsets{0, -8, 0, 8});
    // An inset of 10 puts the triangle at x = 82 - 10 = 72.
    auto* mark = new ImageView(QRectF(button->width() - triangleInset, 12, 11, 9));
    mark->setImage(Image::named(QStringLiteral("triangleDownWhite")));
    button->addSubview(mark);
    button->addTarget(receiver, [pressed](Control*) { pressed(); }, ControlEventTouchUpInside);
    if (triangle)
        *triangle = mark;
    return button;
}

qreal VBGroupDetailMenu::placeHidden(View* in, qreal centreX, qreal y)
{
    // The host needs this value later, since it animates the menu's height down to 0 and back.
    const qreal full = height();
    setX(centreX - width() / 2);
    setY(y);
    setCornerRadius(12);
    setClipsToBounds(true);
    setHidden(true);
    in->addSubview(this);
    return full;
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
