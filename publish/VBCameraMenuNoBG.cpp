/*
 * Presents four media choices and passes each press to a weakly held delegate, if there is one.
 * Loading the layout binds the outlets and checks once for a camera; that answer both dims the two
 * camera choices and makes their press handlers return early. Colours and rounded corners follow
 * later, when the panel is put into a parent view. The panel does not close itself or open any
 * picker, which is left to the delegate.
 */
#include "publish/VBCameraMenuNoBG.h"

#include "platform/ui/Font.h"
#include "platform/media/ImagePicker.h"

using namespace platform;

void VBCameraMenuNoBG::awakeFromLayout()
{
    m_lineHleft = outlet<View>("lineHleft");
    m_lineHRight = outlet<View>("lineHRight");
    m_lineVTop = outlet<View>("lineVTop");
    m_lineVBottom = outlet<View>("lineVBottom");
    m_pictureTakenLabel = outlet<Label>("pictureTakenLabel");
    m_localAlbumLabel = outlet<Label>("localAlbumLabel");
    m_localVideoLabel = outlet<Label>("localVideoLabel");
    m_videoTakenLabel = outlet<Label>("videoTakenLabel");
    for (Label* label : {m_pictureTakenLabel.data(), m_localAlbumLabel.data(), m_localVideoLabel.data(),
                         m_videoTakenLabel.data()})
        if (label)
            label->setFont(Font::helveticaLight(14));
    // A desktop without a camera offers the two camera choices dimmed.
    m_cameraEnabled = ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera);
    if (!m_cameraEnabled) {
        for (const char* name : {"pictureTaken", "videoTaken"}) {
            // The three outlets of a choice share a stem: "pictureTaken" gives pictureTakenButton,
            // pictureTakenImageView and pictureTakenLabel. Renaming one in the layout silently
            // leaves it undimmed.
            const QByteArray base(name);
            if (auto* b = outlet<Button>((base + "Button").constData()))
                b->setEnabled(false);
            if (auto* icon = outlet<View>((base + "ImageView").constData()))
                icon->setAlpha(0.35);
            if (auto* label = outlet<View>((base + "Label").constData()))
                label->setAlpha(0.35);
        }
    }
}

// Called before the move takes place, so superview() is still the old parent: a direct change of
// parent and a removal (null) both return early.
void VBCameraMenuNoBG::willMoveToSuperview(View* newSuperview)
{
    BNNibView::willMoveToSuperview(newSuperview);
    // Styled once, when first inserted.
    if (superview() || !newSuperview)
        return;
    for (View* line : {m_lineHleft.data(), m_lineHRight.data(), m_lineVTop.data(), m_lineVBottom.data()})
        if (line)
            line->setBackgroundColor(colorWithHex(0xB7B7B7));
    for (Label* label : {m_pictureTakenLabel.data(), m_localAlbumLabel.data(), m_localVideoLabel.data(),
                         m_videoTakenLabel.data()})
        if (label)
            label->setTextColor(colorWithHex(0x7B7B7B).qcolor());
    setClipsToBounds(true);
    setCornerRadius(10);
}

// Looked up in the layout at each call, not kept in members; an entry is null when the layout
// lacks that button.
QList<Button*> VBCameraMenuNoBG::buttons() const
{
    return {outlet<Button>("pictureTakenButton"), outlet<Button>("localAlbumButton"), outlet<Button>("localVideoButton"),
            outlet<Button>("videoTakenButton")};
}

void VBCameraMenuNoBG::pictureTakenButtonPressed()
{
    // Disabling the button stops presses only; this check also covers a direct call of the slot.
    if (!m_cameraEnabled)
        return;
    if (auto* d = delegate())
        d->pictureTakenButtonPressed();
}

void VBCameraMenuNoBG::localAlbumButtonPressed()
{
    if (auto* d = delegate())
        d->localAlbumButtonPressed();
}

void VBCameraMenuNoBG::localVideoButtonPressed()
{
    if (auto* d = delegate())
        d->localVideoButtonPressed();
}

void VBCameraMenuNoBG::videoTakenButtonPressed()
{
    if (!m_cameraEnabled)
        return;
    if (auto* d = delegate())
        d->videoTakenButtonPressed();
}
