/*
 * Shows a choice sheet, turns the tapped button into a picker source and takes the image out of
 * the result. show and openPicker are tied together by the button titles, so a title changed in
 * one must change in the other. The caller keeps the sheet's delegate and passes the tapped index
 * on.
 */
#include "accounts/settings/HeadPictureSheet.h"

#include "core/shell/VBSideBarVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace HeadPictureSheet {

ActionSheet* show(View* view, ActionSheetDelegate* delegate)
{
    QStringList choices;
    // Without a camera "相册" moves from the second place to the first, which is why openPicker
    // compares titles and not indexes.
    if (ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera))
        choices << QStringLiteral("拍照");
    choices << QStringLiteral("相册");
    auto* sheet = new ActionSheet(QString(), delegate, QStringLiteral("取消"), QString(), choices);
    sheet->showInView(view);
    for (int i = 0; i < sheet->numberOfButtons(); ++i) {
        if (Button* button = sheet->buttonAtIndex(i)) {
            button->setTitleColor(colorWithHex(0x7B7B7B).qcolor());
            button->titleLabel()->setFont(Font::helveticaLight(20));
        }
    }
    return sheet;
}

bool openPicker(ActionSheet* sheet, int index, ViewController* presenter, ImagePickerDelegate* delegate)
{
    if (!sheet || !presenter)
        return false;
    const QString choice = sheet->buttonTitleAtIndex(index);
    ImagePickerSource source;
    if (choice == QStringLiteral("拍照"))
        source = ImagePickerSource::Camera;
    else if (choice == QStringLiteral("相册"))
        source = ImagePickerSource::PhotoLibrary;
    else
        return false;
    // The source, editing and delegate are set before the screen is presented.
    auto* screen = new VBImagePickerScreen;
    screen->picker()->setSourceType(source);
    screen->picker()->setAllowsEditing(true);
    screen->picker()->setDelegate(delegate);
    presenter->presentViewController(screen, true);
    return true;
}

QImage pickedImage(const PickedMedia& media)
{
    return media.editedImage.isNull() ? media.originalImage : media.editedImage;
}

} // namespace HeadPictureSheet
