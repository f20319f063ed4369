/*
 * Turns a choice in the media menu into a photo or movie and holds it until publishing. The
 * buttons open the picker on one source each; a photo goes on to the filter editor, while a movie
 * skips it, and both end in takeMedia, which a host may override. initMedia has to run first,
 * since without a picker the buttons do nothing. fillMedia later reads the state that takeMedia
 * left.
 */
#include "publish/ComposerMedia.h"

#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"

using namespace platform;

ComposerMedia::~ComposerMedia()
{
    // Its callbacks reach this part of the host, which goes first.
    delete m_picker.data();
}

void ComposerMedia::initMedia(QObject* owner, ViewController* screen)
{
    m_screen = screen;
    m_picker = new VBMediaPicker([this](const Image& photo) { photoPicked(photo); },
                                 [this](const QImage& frame, const QUrl& movie) { movieChosen(frame, movie); }, owner);
}

void ComposerMedia::placeCameraMenu(View* panel, const QRectF& frame)
{
    panel->setBackgroundColor(colorWithHex(0xD9DBDE));
    m_cameraMenu = VBCameraMenuNoBG::create();
    m_cameraMenu->setFrame(frame);
    m_cameraMenu->setDelegate(this);
    panel->addSubview(m_cameraMenu);
}

void ComposerMedia::pictureTakenButtonPressed() { openPicker(VBMediaPicker::Choice::TakePhoto); }

void ComposerMedia::localAlbumButtonPressed() { openPicker(VBMediaPicker::Choice::AlbumPhoto); }

void ComposerMedia::localVideoButtonPressed() { openPicker(VBMediaPicker::Choice::AlbumVideo); }

void ComposerMedia::videoTakenButtonPressed() { openPicker(VBMediaPicker::Choice::TakeVideo); }

void ComposerMedia::openPicker(VBMediaPicker::Choice choice)
{
    if (m_picker)
        m_picker->open(m_screen, choice);
}

void ComposerMedia::photoPicked(const Image& photo)
{
    // The screen may be gone or on no navigation stack when the picker answers; the photo is then
    // dropped.
    NavigationController* navi = m_screen ? m_screen->navigationController() : nullptr;
    if (!navi)
        return;
    photoGoingToFilter();
    PhotoFilterViewController::pushForPhoto(navi, photo.pixels(), this);
}

bool ComposerMedia::PhotoFilterViewControllerHasResultImage(const QImage& image) { return takeMedia(image, QUrl()); }

void ComposerMedia::movieChosen(const QImage& frame, const QUrl& movie)
{
    // An empty address would pass for a photo in takeMedia and replace what was taken before.
    if (!movie.isEmpty())
        takeMedia(frame, movie);
}

bool ComposerMedia::takeMedia(const QImage& picture, const QUrl& movie)
{
    if (!m_thumbnailView)
        return false;
    // A null picture clears the view, so an earlier thumbnail does not stay beside a new movie.
    m_thumbnailView->setImage(picture.isNull() ? Image() : Image(picture));
    // A photo brings an empty address, which wipes an earlier movie and makes fillMedia report
    // type 1.
    m_movieURL = movie;
    return true;
}

void ComposerMedia::fillMedia(VBPublishBaseEntity& entity) const
{
    const bool video = !m_movieURL.isEmpty();
    entity.setType(video ? 2 : 1);
    if (video)
        entity.setMovieURL(m_movieURL);
    if (m_thumbnailView)
        entity.setThumbnail(m_thumbnailView->image());
}
