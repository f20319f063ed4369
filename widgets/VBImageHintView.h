#pragma once
#include "platform/ui/ImageView.h"

// A full-screen picture hint (the online-help tab's one-time guide): the
// picture sits in the middle at one picture pixel per screen pixel, and a tap
// anywhere removes the hint.
class VBImageHintView : public platform::View {
    Q_OBJECT
public:
    // The frame asked for is ignored: the hint covers the main screen.
    explicit VBImageHintView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);
    platform::ImageView* imageView() const { return m_imageView; }
    void tapped();

private:
    QString m_imageName;
    platform::ImageView* m_imageView = nullptr;
};
