#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"

// A festival splash over the window: the picture named by its key until the
// member taps it away; the tap stores the key as a YES user default so the
// splash never shows again. Made with `new VBGalaView` and setImageName(),
// or with galaViewWithImageName().
class VBGalaView : public BNNibView {
    Q_OBJECT
public:
    VBGalaView() = default;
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
    void ensureLoaded();
    void setUp(bool laidOut);

    bool m_loaded = false;
    QString m_imageName;
    QPointer<platform::ImageView> m_imageView;
};
