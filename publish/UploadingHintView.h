#pragma once
#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

class UploadingHintViewDelegate {
public:
    virtual ~UploadingHintViewDelegate() = default;
    virtual void uploadingHintViewCancelButtonPressed() = 0;
};

// The thin bar under the navigation bar while the publish queue works: the
// running item's thumbnail, its status text, a progress bar and a cancel
// button. Laid out by its layout resource.
class UploadingHintView : public BNNibView {
    Q_OBJECT
public:
    UploadingHintView() = default;

    platform::ImageView* imageView() const { return m_imageView; }
    platform::Label* label() const { return m_label; }
    platform::ProgressView* progressView() const { return m_progressView; }
    platform::Button* cancelUploadButton() const { return m_cancelUploadButton; }

    UploadingHintViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UploadingHintViewDelegate* delegate) { m_delegate = delegate; }

    platform::Image image() const;
    void setImage(const platform::Image& image);
    QString text() const;
    void setText(const QString& text);
    float progress() const;
    void setProgress(float progress);

public Q_SLOTS:
    void cancelUploadButtonPressed();

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_imageView;
    QPointer<platform::Label> m_label;
    QPointer<platform::ProgressView> m_progressView;
    QPointer<platform::Button> m_cancelUploadButton;
    UploadingHintViewDelegate* m_delegate = nullptr;
};
