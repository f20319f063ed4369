#pragma once
#include "platform/ui/Button.h"

// One picture segment of a SegControl: a button with a normal and a selected
// background picture.
class SegItem : public platform::View {
    Q_OBJECT
public:
    SegItem(int width, const QString& title, const platform::Image& image, const platform::Image& selectedImage,
            QWidget* parent = nullptr);

    void setNewFrame(const QRectF& frame);
    void setSelected(bool selected);

    platform::Button* button() const { return m_button; }
    platform::Image imageNormal() const { return m_imageNormal; }
    platform::Image imageSelected() const { return m_imageSelected; }

private:
    platform::Button* m_button = nullptr;
    platform::Image m_imageNormal;
    platform::Image m_imageSelected;
};
