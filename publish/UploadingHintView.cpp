/*
 * Binds the hint bar's outlets when its layout has been loaded, styles them, and from then on
 * passes picture, text and progress straight through to the platform views. The bar keeps no copy
 * of these values, so a getter reads what the view shows now. Any outlet may be missing: setters
 * then do nothing and getters return an empty image, an empty string or 0. A cancel press goes to
 * the delegate, which decides what happens.
 */
#include "publish/UploadingHintView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

void UploadingHintView::awakeFromLayout()
{
    m_imageView = outlet<platform::ImageView>("imageView");
    m_label = outlet<platform::Label>("label");
    m_progressView = outlet<platform::ProgressView>("progressView");
    m_cancelUploadButton = outlet<platform::Button>("cancelUploadButton");
    if (m_imageView) {
        m_imageView->setContentMode(platform::ContentMode::ScaleAspectFill);
        m_imageView->setClipsToBounds(true);
    }
    if (m_label) {
        m_label->setFont(platform::Font::helveticaLight(12));
        m_label->setTextColor(QColor(0x66, 0x66, 0x66));
    }
    if (m_progressView) {
        m_progressView->setProgressTintColor(platform::colorWithHex(0xF96B61));
        m_progressView->setTrackTintColor(QColor(0xE5, 0xE5, 0xE5));
    }
    if (m_cancelUploadButton) {
        m_cancelUploadButton->setTitleColor(platform::colorWithHex(0xF96B61));
        if (platform::Label* title = m_cancelUploadButton->titleLabel())
            title->setFont(platform::Font::helveticaLight(13));
    }
}

platform::Image UploadingHintView::image() const { return m_imageView ? m_imageView->image() : platform::Image(); }

void UploadingHintView::setImage(const platform::Image& image)
{
    if (m_imageView)
        m_imageView->setImage(image);
}

QString UploadingHintView::text() const { return m_label ? m_label->text() : QString(); }

void UploadingHintView::setText(const QString& text)
{
    if (m_label)
        m_label->setText(text);
}

float UploadingHintView::progress() const { return m_progressView ? float(m_progressView->progress()) : 0.0f; }

void UploadingHintView::setProgress(float progress)
{
    if (m_progressView)
        m_progressView->setProgress(progress);
}

// The button stays disabled for the length of the delegate's call only, so a second press
// delivered during that call is ignored.
void UploadingHintView::cancelUploadButtonPressed()
{
    // One press at a time.
    platform::Button* button = m_cancelUploadButton;
    if (button)
        button->setUserInteractionEnabled(false);
    // The delegate may delete this bar while handling the press; the weak pointer tells whether
    // the button may still be touched afterwards.
    QPointer<UploadingHintView> self(this);
    if (m_delegate)
        m_delegate->uploadingHintViewCancelButtonPressed();
    if (self && button)
        button->setUserInteractionEnabled(true);
}
