#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "platform/media/ImagePicker.h"
#include "platform/media/MoviePlayer.h"
#include "platform/screens/ViewController.h"
#include "platform/ui/Image.h"

// The screen that shows an image picker: the picker widget fills its view.
// Presented by the screen that asked for the picture.
class VBImagePickerScreen : public platform::ViewController {
    Q_OBJECT
public:
    explicit VBImagePickerScreen(QObject* parent = nullptr);
    ~VBImagePickerScreen() override;
    platform::ImagePicker* picker() const { return m_picker; }

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<platform::ImagePicker> m_picker;
};

// The steps every media entry takes with the system picker: the picker
// presented over the asking screen (nothing when the machine lacks the
// source), a picked photo fitted into the screen's pixels, a picked movie's
// first frame taken at 0.1 s (a movie from the camera also saved to the
// album, once), and the picker taken down. What becomes of the photo or the
// movie is the caller's.
class VBMediaPicker : public QObject, public platform::ImagePickerDelegate {
    Q_OBJECT
public:
    // The photo fitted into the screen's pixels; the picker then goes
    // without animation.
    using PhotoPicked = std::function<void(const platform::Image& photo)>;
    // The movie's first frame (null when it cannot be read) and its file;
    // the picker then goes with animation.
    using MovieFramed = std::function<void(const QImage& frame, const QUrl& movie)>;

    VBMediaPicker(PhotoPicked photo, MovieFramed movie, QObject* parent = nullptr);
    ~VBMediaPicker() override;

    // Presents the picker over `screen`; false when the source is missing.
    bool open(platform::ViewController* screen, platform::ImagePickerSource source,
              platform::ImagePickerMedia media);
    // The media menu's four choices, in its order, and the picker each opens:
    // a photo from the camera or the album, a movie from the album or the camera.
    enum class Choice { TakePhoto, AlbumPhoto, AlbumVideo, TakeVideo };
    bool open(platform::ViewController* screen, Choice choice);
    VBImagePickerScreen* pickerScreen() const { return m_pickerScreen; }
    // The player taking a movie's first frame (its address cleared after).
    platform::MoviePlayer* moviePC() const { return m_moviePC; }

    void imagePickerDidFinishPicking(platform::ImagePicker* picker, const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePicker* picker) override;

private:
    void moviePicked(const platform::PickedMedia& media);
    void movieThumbnailArrived(const QImage& image);
    void stopObservingThumbnail();
    void dismissPicker(bool animated, std::function<void()> then = {});

    PhotoPicked m_photo;
    MovieFramed m_movie;
    QPointer<VBImagePickerScreen> m_pickerScreen;
    QPointer<platform::MoviePlayer> m_moviePC;
    quint64 m_thumbnailObserver = 0;
};
