/*
 * Wraps a button whose background picture shows whether the segment is selected. The item keeps
 * both pictures and swaps them in setSelected.
 */
#include "widgets/SegItem.h"

using namespace platform;

// The height is 0 until setNewFrame supplies one, which SegControl does when the item is added.
SegItem::SegItem(int width, const QString& title, const Image& image, const Image& selectedImage, QWidget* parent)
    : View(QRectF(0, 0, width, 0), parent), m_imageNormal(image), m_imageSelected(selectedImage)
{
    m_button = Button::buttonWithType(ButtonType::Custom);
    m_button->setFrame(QRectF(0, 0, width, 0));
    if (!title.isNull())
        m_button->setTitle(title, ControlStateNormal);
    m_button->setTitleColor(colorWithHex(0x333333), ControlStateNormal);
    m_button->titleLabel()->setFont(Font::boldSystemFont(16));
    m_button->setBackgroundImage(m_imageNormal, ControlStateNormal);
    m_button->setBackgroundImage(m_imageNormal, ControlStateHighlighted);
    addSubview(m_button);
}

void SegItem::setNewFrame(const QRectF& frame)
{
    setFrame(frame);
    // The button lies in the item's own coordinates, so only the size is taken over.
    m_button->setFrame(QRectF(0, 0, frame.width(), frame.height()));
}

void SegItem::setSelected(bool selected)
{
    const Image& picture = selected ? m_imageSelected : m_imageNormal;
    m_button->setBackgroundImage(picture, ControlStateNormal);
    // Set for the pressed state too, so a press does not show the other picture.
    m_button->setBackgroundImage(picture, ControlStateHighlighted);
}
