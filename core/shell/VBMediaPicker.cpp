#include "core/shell/VBMediaPicker.h"

#include "core/shell/ImageCategory.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/View.h"

using namespace platform;

// --- VBImagePickerScreen -----------------------------------------------------------

VBImagePickerScreen::VBImagePickerScreen(QObject* parent) : ViewController(parent)
{
    // The picker widget exists before the view so that it can be set up first.
    m_picker = new ImagePicker;
}

VBImagePickerScreen::~VBImagePickerScreen()
{
    // Not yet in a view when the screen never showed.
    if (m_picker && !m_picker->parent())
        delete m_picker.data();
}

void VBImagePickerScreen::loadView()
{
    auto* v = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    v->setBackgroundColor(Color::whiteColor());
    ImagePicker* picker = m_picker;
    if (picker) {
        picker->setParent(v);
        picker->setGeometry(QRect(QPoint(0, 0), v->size().toSize()));
        // Shown once the screen is in place: redrawing the widget on every
        // frame of the slide is slow.
        picker->hide();
        QPointer<ImagePicker> guard(picker);
        connect(v, &View::frameChanged, v, [guard, v] {
            if (guard)
                guard->setGeometry(QRect(QPoint(0, 0), v->size().toSize()));
        });
    }
    setView(v);
}

void VBImagePickerScreen::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (m_picker)
        m_picker->show();
}

void VBImagePickerScreen::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (m_picker)
        m_picker->hide();
}

// --- VBMediaPicker -----------------------------------------------------------------

VBMediaPicker::VBMediaPicker(PhotoPicked photo, MovieFramed movie, QObject* parent)
    : QObject(parent), m_photo(std::move(photo)), m_movie(std::move(movie))
{
}

VBMediaPicker::~VBMediaPicker() { stopObservingThumbnail(); }

bool VBMediaPicker::open(ViewController* screen, ImagePickerSource source, ImagePickerMedia media)
{
    // Without the source (no camera on this machine) the choice does nothing.
    if (!screen || !ImagePicker::isSourceTypeAvailable(source))
        return false;
    auto* pickerScreen = new VBImagePickerScreen;
    ImagePicker* picker = pickerScreen->picker();
    picker->setDelegate(this);
    picker->setSourceType(source);
    picker->setMediaTypes({media});
    picker->setAllowsEditing(false);
    if (media == ImagePickerMedia::Movie)
        picker->setVideoQuality(ImagePickerVideoQuality::High);
    m_pickerScreen = pickerScreen;
    screen->presentViewController(pickerScreen, true);
    return true;
}

bool VBMediaPicker::open(ViewController* screen, Choice choice)
{
    switch (choice) {
    case Choice::TakePhoto:
        return open(screen, ImagePickerSource::Camera, ImagePickerMedia::Image);
    case Choice::AlbumPhoto:
        return open(screen, ImagePickerSource::PhotoLibrary, ImagePickerMedia::Image);
    case Choice::AlbumVideo:
        return open(screen, ImagePickerSource::SavedPhotosAlbum, ImagePickerMedia::Movie);
    case Choice::TakeVideo:
        return open(screen, ImagePickerSource::Camera, ImagePickerMedia::Movie);
    }
    return false;
}

namespace {

// A presentation still sliding in cannot be taken down yet; the dismissal
// waits for it (a pick can come before the slide has ended). `then` runs
// once the picker is down.
void dismissPickerScreen(QPointer<VBImagePickerScreen> pickerScreen, bool animated, std::function<void()> then)
{
    if (!pickerScreen) {
        if (then)
            then();
        return;
    }
    if (!pickerScreen->presentingViewController()) {
        pickerScreen->deleteLater();
        if (then)
            then();
        return;
    }
    if (pickerScreen->isAppearing() && !pickerScreen->isVisible()) {
        performAfterDelay(pickerScreen, 0.05, [pickerScreen, animated, then] {
            dismissPickerScreen(pickerScreen, animated, then);
        });
        return;
    }
    pickerScreen->dismissViewController(animated, std::move(then));
}

} // namespace

void VBMediaPicker::dismissPicker(bool animated, std::function<void()> then)
{
    QPointer<VBImagePickerScreen> pickerScreen = m_pickerScreen;
    m_pickerScreen = nullptr;
    dismissPickerScreen(pickerScreen, animated, std::move(then));
}

void VBMediaPicker::imagePickerDidFinishPicking(ImagePicker*, const PickedMedia& media)
{
    if (media.mediaType == ImagePickerMedia::Movie) {
        moviePicked(media);
        return;
    }
    if (media.originalImage.isNull()) {
        dismissPicker(false);
        return;
    }
    const QSizeF screen = ShellOverlay::screenSize();
    const qreal scale = BrindleAdd::screenScale();
    const Image fitted = BrindleAdd::scaleAspectFitToSize(Image(media.originalImage),
                                                          QSizeF(screen.width() * scale, screen.height() * scale));
    // The editor goes on the host's stack once the picker is down: a push
    // under a presentation would leave the presentation's cover behind.
    QPointer<VBMediaPicker> self(this);
    dismissPicker(false, [self, fitted] {
        if (self && self->m_photo)
            self->m_photo(fitted);
    });
}

void VBMediaPicker::moviePicked(const PickedMedia& media)
{
    stopObservingThumbnail();
    if (m_moviePC) {
        m_moviePC->stop();
        m_moviePC->deleteLater();
    }
    auto* player = new MoviePlayer(media.mediaUrl, this);
    m_moviePC = player;
    m_thumbnailObserver = NotificationCenter::defaultCenter().addObserver(
        this, MoviePlayer::kThumbnailImageRequestDidFinishNotification, player, [this](const Notification& note) {
            movieThumbnailArrived(note.userInfo.value(MoviePlayer::kThumbnailImageKey).value<QImage>());
        });
    player->requestThumbnailImagesAtTimes({0.1}, MoviePlayer::ThumbnailOption::NearestKeyFrame);
    // A movie taken with the camera is kept in the album too; one from the
    // album is there already.
    if (media.source == ImagePickerSource::Camera && media.mediaUrl.isLocalFile())
        PhotoAlbum::saveVideo(media.mediaUrl.toLocalFile());
}

void VBMediaPicker::movieThumbnailArrived(const QImage& image)
{
    stopObservingThumbnail();
    MoviePlayer* player = m_moviePC;
    const QUrl movieURL = player ? player->contentUrl() : QUrl();
    if (m_movie)
        m_movie(image, movieURL);
    dismissPicker(true);
    if (player) {
        player->stop();
        player->setContentUrl(QUrl());
    }
}

void VBMediaPicker::stopObservingThumbnail()
{
    if (m_thumbnailObserver) {
        NotificationCenter::defaultCenter().removeObserver(m_thumbnailObserver);
        m_thumbnailObserver = 0;
    }
}

void VBMediaPicker::imagePickerDidCancel(ImagePicker*)
{
    stopObservingThumbnail();
    if (m_moviePC)
        m_moviePC->stop();
    dismissPicker(true);
}
