#pragma once
#include <QImage>

#include "platform/interaction/Alerts.h"
#include "platform/media/ImagePicker.h"
#include "platform/screens/ViewController.h"

// The head-picture choice of the profile pages: "拍照" (only when there is a
// camera), "相册" and "取消", then the picker with its square crop.
namespace HeadPictureSheet {

// Shows the choice over `view`; the tap goes to `delegate`.
platform::ActionSheet* show(platform::View* view, platform::ActionSheetDelegate* delegate);
// The tapped button of the sheet opens the picker from `presenter`, told to
// `delegate`; "取消" opens nothing (false).
bool openPicker(platform::ActionSheet* sheet, int index, platform::ViewController* presenter,
                platform::ImagePickerDelegate* delegate);
// The picture as picked: the square crop, else the original.
QImage pickedImage(const platform::PickedMedia& media);

} // namespace HeadPictureSheet
