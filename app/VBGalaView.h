#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"

// A festival splash over the window: the picture named by its key until the
// member taps it away; the tap stores the key as a YES user default so the
// splash never shows again.
class VBGalaView : public BNNibView {
    Q_OBJECT
public:
    // A new splash showing the picture of that key.
    static VBGalaView* galaViewWithImageName(const QString& imageName);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& imageName);
    platform::ImageView* imageView() const { return m_imageView; }

public Q_SLOTS:
    void backgroundPressed();

protected:
    void awakeFromLayout() override;

private:
    QString m_imageName;
    QPointer<platform::ImageView> m_imageView;
};
