#pragma once
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QUrl>

#include "core/shell/VBMediaPicker.h"
#include "platform/ui/ImageView.h"
#include "publish/PhotoFilterViewController.h"
#include "publish/VBCameraMenuNoBG.h"
#include "publish/VBPublishBaseEntity.h"

namespace platform { class ViewController; }

// The media side of a composer or reply bar. The host is the media menu's
// delegate: each choice opens the picker over the host's screen, a picked
// photo goes through the filter editor on that screen's stack back to the
// host, and a movie comes back with its first frame. Whatever is taken
// replaces what was taken before; a movie whose frame cannot be read is
// taken all the same, without a picture.
class ComposerMedia : public VBCameraMenuNoBGDelegate, public PhotoFilterViewControllerDelegate {
public:
    ~ComposerMedia() override;

    VBMediaPicker* mediaPicker() const { return m_picker; }
    VBCameraMenuNoBG* cameraMenu() const { return m_cameraMenu; }
    // The movie taken, empty for a photo or nothing.
    QUrl movieURL() const { return m_movieURL; }

    // The menu's choices, each opening the picker on its source.
    void pictureTakenButtonPressed() override;
    void localAlbumButtonPressed() override;
    void localVideoButtonPressed() override;
    void videoTakenButtonPressed() override;

    // The filtered photo from the editor.
    bool PhotoFilterViewControllerHasResultImage(const QImage& image) override;
    // A movie with its first frame (null when it could not be read).
    void movieChosen(const QImage& frame, const QUrl& movie);

protected:
    // `owner` keeps the picker; `screen` presents it and carries the editor.
    void initMedia(QObject* owner, platform::ViewController* screen);
    // The menu at `frame` inside `panel`, which takes the menu's grey.
    void placeCameraMenu(platform::View* panel, const QRectF& frame);
    // The view a composer shows its picture or frame in.
    void setThumbnailView(platform::ImageView* view) { m_thumbnailView = view; }
    platform::ImageView* thumbnailView() const { return m_thumbnailView; }

    // A photo (no movie) or a movie's frame: by default into the thumbnail
    // view with the movie remembered; false when there is nowhere to put it.
    virtual bool takeMedia(const QImage& picture, const QUrl& movie);
    // The editor is about to go on with a picked photo.
    virtual void photoGoingToFilter() {}
    // What the queue is told of the media: a video with its frame, else a
    // photo with the picture shown (or none).
    void fillMedia(VBPublishBaseEntity& entity) const;

private:
    void openPicker(VBMediaPicker::Choice choice);
    void photoPicked(const platform::Image& photo);

    QPointer<VBMediaPicker> m_picker;
    QPointer<platform::ViewController> m_screen;
    QPointer<VBCameraMenuNoBG> m_cameraMenu;
    QPointer<platform::ImageView> m_thumbnailView;
    QUrl m_movieURL;
};
