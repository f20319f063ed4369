/*
 * Shows one member's pictures and videos as a photo grid, in an own and an other-member form
 * chosen by the type property. The base class asks pagePath for the address and parameters of a
 * page, while viewDidLoad settles the title and empty text.
 */
#include "timemachine/album/AlbumVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Values.h"
#include "wall/detail/ItemActions.h"
#include "platform/ui/Image.h"

using namespace platform;

// The title and empty text are chosen once here, so type has to be set before the view loads.
void AlbumVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (isOwn()) {
        navigationItem()->setTitle(QStringLiteral("我的相册"));
        if (Button* camera = rightNaviButton()) {
            camera->setImage(Image::named(QStringLiteral("camera_unselected")), ControlStateNormal);
            camera->setImage(Image::named(QStringLiteral("camera_selected")), ControlStateHighlighted);
        }
        showGrid(QStringLiteral("还没有发布图片/视频哦~"));
    } else {
        navigationItem()->setTitle(QStringLiteral("TA的相册"));
        showGrid(QStringLiteral("TA还没有发布图片/视频哦~"));
    }
}

QString AlbumVC::pagePath(QVariantMap& params)
{
    // The own album takes woId from the logged-in user and ignores taID; for another member a nil
    // taID leaves woId out of the request altogether.
    if (isOwn())
        wall::addMember(params, VovePortal::share().user().get(), QStringLiteral("woId"));
    else if (!isNil(m_taID))
        params.insert(QStringLiteral("woId"), m_taID);
    return QStringLiteral("share/myPhotos");
}

void AlbumVC::rightButtonTapAction()
{
    if (!isOwn())
        return;
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->cameraTrueActionWithDelegate(this);
}
