#pragma once
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "platform/media/MediaBackend.h"
#include "platform/media/WeakDelegate.h"

class QListWidget;
class QStackedWidget;
class QLabel;
class QPushButton;

namespace platform {

class ImagePicker;
class SquareCropView;

enum class ImagePickerSource { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class ImagePickerMedia { Image, Movie };
enum class ImagePickerVideoQuality { High, Medium, Low };

struct PickedMedia {
    ImagePickerMedia mediaType = ImagePickerMedia::Image;
    ImagePickerSource source = ImagePickerSource::PhotoLibrary;
    QImage originalImage;
    QImage editedImage; // only after the editing step
    QRect cropRect;     // in the original's pixels
    QUrl mediaUrl;      // the movie file, or the picture's file when there is one
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePicker* picker, const PickedMedia& media) {}
    virtual void imagePickerDidCancel(ImagePicker* picker) {}
};

// Picks a picture or a movie from the photo album (plus any file the member
// opens), or takes one with the camera when the machine has one (and the
// media module is there). With editing allowed a picked picture goes through
// a square crop first.
class ImagePicker : public QWidget, private CameraCaptureHost {
    Q_OBJECT
public:
    explicit ImagePicker(QWidget* parent = nullptr);
    ~ImagePicker() override;

    static bool isSourceTypeAvailable(ImagePickerSource source);
    static QList<ImagePickerMedia> availableMediaTypes(ImagePickerSource source);

    void setDelegate(ImagePickerDelegate* delegate) { m_delegate.set(delegate); }
    ImagePickerDelegate* delegate() const { return m_delegate.get(); }

    void setSourceType(ImagePickerSource source);
    ImagePickerSource sourceType() const { return m_source; }
    void setMediaTypes(const QList<ImagePickerMedia>& types);
    QList<ImagePickerMedia> mediaTypes() const { return m_mediaTypes; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setVideoQuality(ImagePickerVideoQuality quality) { m_videoQuality = quality; }
    ImagePickerVideoQuality videoQuality() const { return m_videoQuality; }
    void setVideoMaximumDuration(double seconds) { m_maxDuration = seconds; }
    double videoMaximumDuration() const { return m_maxDuration; }

    // The files the album page offers for the chosen source and media types.
    QStringList libraryFiles() const;
    // Picks a file as if the member had tapped it; false for a file that is
    // not a picture or movie of an allowed kind.
    bool choose(const QString& path);
    // Lets the member open any file (a file dialog).
    void chooseFromFileDialog();
    void cancel();

    // The editing step.
    bool isEditing() const;
    QRect cropRect() const;
    void setCropRect(const QRect& rect);
    void confirmEdit();

Q_SIGNALS:
    void finishedPicking(const platform::PickedMedia& media);
    void cancelled();

private:
    void reloadLibrary();
    void finish(PickedMedia media);
    void offerImage(const PickedMedia& media);
    void buildCameraPage();

    void cameraImageCaptured(const QImage& image) override;
    void cameraRecordingChanged(bool recording) override;
    void cameraMovieRecorded(const QUrl& file) override;

    WeakDelegate<ImagePickerDelegate> m_delegate;
    ImagePickerSource m_source = ImagePickerSource::PhotoLibrary;
    QList<ImagePickerMedia> m_mediaTypes{ImagePickerMedia::Image};
    bool m_allowsEditing = false;
    ImagePickerVideoQuality m_videoQuality = ImagePickerVideoQuality::Medium;
    double m_maxDuration = 600;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_title = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_cameraPage = nullptr;
    SquareCropView* m_crop = nullptr;
    PickedMedia m_pending;

    QPushButton* m_shutter = nullptr;
    std::unique_ptr<CameraCapture> m_camera;
};

} // namespace platform
