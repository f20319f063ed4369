/*
 * Lets the member pick a still or a movie from the album, a file dialog or the camera, and passes
 * it to the delegate and then to a signal. The pages are stacked with the album at 0 and the
 * editor at 1; the camera page is built on first use. Stills from either source meet in
 * offerImage, which stops at the square crop when editing is allowed and otherwise goes on to
 * finish. Movies go to finish directly. The crop is held in the picture's own pixels, not the
 * widget's.
 */
#include "platform/media/ImagePicker.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/foundation/Sandbox.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/PhotoAlbum.h"

namespace platform {

// The editing step: the picture with a square frame the member moves.
class SquareCropView : public QWidget {
public:
    explicit SquareCropView(QWidget* parent) : QWidget(parent) { setMinimumSize(200, 200); }

    void setImage(const QImage& image)
    {
        m_image = image;
        const int side = std::min(image.width(), image.height());
        // Starts with the largest centred square: 800 by 600 gives a side of 600 at (100, 0).
        m_crop = QRect((image.width() - side) / 2, (image.height() - side) / 2, side, side);
        update();
    }
    QImage image() const { return m_image; }
    QRect crop() const { return m_crop; }
    // The side is settled first because the room for x and y depends on it. In an 800 by 600
    // picture, a request of 700 by 650 becomes 600 square, with x held to 0 to 200 and y to 0.
    void setCrop(const QRect& rect)
    {
        // Square, inside the picture.
        const int side = std::clamp(std::min(rect.width(), rect.height()), 1,
                                    std::max(1, std::min(m_image.width(), m_image.height())));
        // Without a picture the side is 1 and the difference negative; the inner max keeps clamp's
        // upper bound from falling below its lower one, which would be undefined.
        const int x = std::clamp(rect.x(), 0, std::max(0, m_image.width() - side));
        const int y = std::clamp(rect.y(), 0, std::max(0, m_image.height() - side));
        m_crop = QRect(x, y, side, side);
        update();
    }

protected:
    // The picture's place in the widget: as large as fits with its proportions kept, and centred.
    // Painting and scale both go by it, so the frame and the drag agree with what is drawn.
    QRectF imageRect() const
    {
        if (m_image.isNull())
            return QRectF();
        const QSizeF s = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
        return QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    }
    // Widget units per picture pixel. It is 1 without a picture, so that mouseMoveEvent still has
    // something to divide by.
    double scale() const { return m_image.isNull() ? 1.0 : imageRect().width() / m_image.width(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (m_image.isNull())
            return;
        const QRectF ir = imageRect();
        p.drawImage(ir, m_image);
        const double k = scale();
        // Brings the crop from picture pixels to widget coordinates.
        const QRectF frame(ir.x() + m_crop.x() * k, ir.y() + m_crop.y() * k, m_crop.width() * k, m_crop.height() * k);
        QPainterPath shade;
        shade.addRect(ir);
        QPainterPath hole;
        hole.addRect(frame);
        // Cutting the frame out of the shade darkens only what the crop would leave away.
        p.fillPath(shade.subtracted(hole), QColor(0, 0, 0, 140));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRect(frame);
    }
    void mousePressEvent(QMouseEvent* e) override { m_last = e->position(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // The drag is turned into picture pixels: at a scale of 0.5, moving 10 on the widget moves
        // the crop by 20.
        const QPointF d = (e->position() - m_last) / scale();
        m_last = e->position();
        setCrop(m_crop.translated(d.toPoint()));
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // Wheeling up shrinks the frame and so zooms in. A step is a tenth of the side but at
        // least 4: 300 becomes 270, or 330 the other way.
        const int delta = e->angleDelta().y() > 0 ? -1 : 1;
        const int side = m_crop.width() + delta * std::max(4, m_crop.width() / 10);
        const QPoint c = m_crop.center();
        // The frame grows and shrinks about its centre until setCrop has to push it back inside
        // the picture.
        setCrop(QRect(c.x() - side / 2, c.y() - side / 2, side, side));
    }

private:
    QImage m_image;
    QRect m_crop;
    QPointF m_last;
};

namespace {

bool isImageFile(const QString& path)
{
    // Only asks whether Qt can read the file, without decoding the whole picture, so choose still
    // has to check the decoded image for null.
    QImageReader reader(path);
    return reader.canRead();
}

} // namespace

ImagePicker::ImagePicker(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), bar);
    m_title = new QLabel(bar);
    m_title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(cancelButton);
    barRow->addWidget(m_title, 1);
    column->addWidget(bar);
    connect(cancelButton, &QPushButton::clicked, this, &ImagePicker::cancel);

    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);

    // Album page.
    auto* album = new QWidget(m_pages);
    auto* albumColumn = new QVBoxLayout(album);
    m_list = new QListWidget(album);
    m_list->setViewMode(QListView::IconMode);
    // The same 72 that reloadLibrary scales its thumbnails to.
    m_list->setIconSize(QSize(72, 72));
    m_list->setResizeMode(QListView::Adjust);
    albumColumn->addWidget(m_list, 1);
    auto* otherFile = new QPushButton(QStringLiteral("其他文件…"), album);
    albumColumn->addWidget(otherFile);
    connect(otherFile, &QPushButton::clicked, this, &ImagePicker::chooseFromFileDialog);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    // Added first, which makes it page 0; setSourceType and confirmEdit return to it by that
    // number.
    m_pages->addWidget(album);

    // Editing page.
    auto* editor = new QWidget(m_pages);
    auto* editorColumn = new QVBoxLayout(editor);
    m_crop = new SquareCropView(editor);
    editorColumn->addWidget(m_crop, 1);
    auto* editorRow = new QHBoxLayout;
    auto* retake = new QPushButton(QStringLiteral("重选"), editor);
    auto* use = new QPushButton(QStringLiteral("选取"), editor);
    editorRow->addWidget(retake);
    editorRow->addStretch(1);
    editorRow->addWidget(use);
    editorColumn->addLayout(editorRow);
    connect(retake, &QPushButton::clicked, this, [this]() { m_pages->setCurrentIndex(0); });
    connect(use, &QPushButton::clicked, this, &ImagePicker::confirmEdit);
    // Has to be the second page added, because offerImage opens it and isEditing recognises it by
    // index 1.
    m_pages->addWidget(editor);

    // Comes last, as it switches the pages and fills the list built above.
    setSourceType(ImagePickerSource::PhotoLibrary);
}

// The camera goes before its viewfinder.
ImagePicker::~ImagePicker() = default;

bool ImagePicker::isSourceTypeAvailable(ImagePickerSource source)
{
    if (source == ImagePickerSource::Camera) {
        // Without a media module there is no camera to offer. The other sources always count as
        // available.
        MediaModule* module = mediaModule();
        return module && module->hasCamera();
    }
    return true;
}

QList<ImagePickerMedia> ImagePicker::availableMediaTypes(ImagePickerSource source)
{
    if (!isSourceTypeAvailable(source))
        return {};
    return {ImagePickerMedia::Image, ImagePickerMedia::Movie};
}

void ImagePicker::setSourceType(ImagePickerSource source)
{
    m_source = source;
    if (source == ImagePickerSource::Camera) {
        // Must come before the switch, since m_cameraPage is null until the first build.
        buildCameraPage();
        m_pages->setCurrentWidget(m_cameraPage);
    } else {
        m_pages->setCurrentIndex(0);
        reloadLibrary();
    }
}

void ImagePicker::setMediaTypes(const QList<ImagePickerMedia>& types)
{
    // An empty list means stills, so there is always some kind to accept. The camera shows no
    // list, so only the other sources need a reload.
    m_mediaTypes = types.isEmpty() ? QList<ImagePickerMedia>{ImagePickerMedia::Image} : types;
    if (m_source != ImagePickerSource::Camera)
        reloadLibrary();
}

QStringList ImagePicker::libraryFiles() const
{
    QStringList files;
    const bool images = m_mediaTypes.contains(ImagePickerMedia::Image);
    const bool movies = m_mediaTypes.contains(ImagePickerMedia::Movie);
    for (const PhotoAlbum::Item& item : PhotoAlbum::items()) {
        if ((item.kind == PhotoAlbum::Kind::Image && images) || (item.kind == PhotoAlbum::Kind::Movie && movies))
            files.append(item.path);
    }
    return files;
}

void ImagePicker::reloadLibrary()
{
    const bool movies = m_mediaTypes.contains(ImagePickerMedia::Movie);
    const bool images = m_mediaTypes.contains(ImagePickerMedia::Image);
    // The title speaks of videos only when stills aren't accepted as well.
    m_title->setText(movies && !images ? QStringLiteral("视频") : QStringLiteral("照片"));
    m_list->clear();
    for (const QString& path : libraryFiles()) {
        auto* item = new QListWidgetItem(m_list);
        // The click handlers read the path back from here; the visible text is just the file name.
        item->setData(Qt::UserRole, path);
        item->setText(QFileInfo(path).fileName());
        if (!PhotoAlbum::isMovieFile(path)) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QSize size = reader.size();
            // Setting the size before reading gives a thumbnail straight away, 4000 by 3000
            // becoming 72 by 54. If the size can't be told beforehand, the picture is read in
            // full.
            if (size.isValid())
                reader.setScaledSize(size.scaled(72, 72, Qt::KeepAspectRatio));
            const QImage thumb = reader.read();
            // A picture that can't be read keeps its row, without an icon, as movies do.
            if (!thumb.isNull())
                item->setIcon(QIcon(QPixmap::fromImage(thumb)));
        }
    }
}

// Returns false for a path that is no file, a kind not asked for, or a picture that won't decode.
// True means the choice was taken up, though with editing allowed a still has only reached the
// crop page by then.
bool ImagePicker::choose(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    PickedMedia media;
    media.source = m_source;
    media.mediaUrl = QUrl::fromLocalFile(info.absoluteFilePath());
    if (PhotoAlbum::isMovieFile(path)) {
        if (!m_mediaTypes.contains(ImagePickerMedia::Movie))
            return false;
        media.mediaType = ImagePickerMedia::Movie;
        finish(media);
        return true;
    }
    if (!m_mediaTypes.contains(ImagePickerMedia::Image) || !isImageFile(path))
        return false;
    QImageReader reader(path);
    // Turns the picture as its orientation data says, so the crop is made on the upright image.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    media.mediaType = ImagePickerMedia::Image;
    media.originalImage = image;
    offerImage(media);
    return true;
}

// A still goes to the square crop first when editing is allowed.
void ImagePicker::offerImage(const PickedMedia& media)
{
    if (m_allowsEditing) {
        // Held here until confirmEdit adds the crop and passes it on.
        m_pending = media;
        m_crop->setImage(media.originalImage);
        m_pages->setCurrentIndex(1);
    } else {
        finish(media);
    }
}

void ImagePicker::chooseFromFileDialog()
{
    QStringList filters;
    if (m_mediaTypes.contains(ImagePickerMedia::Image))
        filters << QStringLiteral("图片 (*.jpg *.jpeg *.png *.gif *.bmp *.webp)");
    if (m_mediaTypes.contains(ImagePickerMedia::Movie))
        filters << QStringLiteral("视频 (*.mp4 *.mov *.m4v *.3gp *.avi *.mkv *.webm)");
    auto* dialog = new QFileDialog(this, m_title->text(), QDir::homePath(), filters.join(QStringLiteral(";;")));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) { choose(file); });
    // Returns at once. The file arrives later through fileSelected, and choose checks its kind
    // again, whatever the filters let through.
    dialog->open();
}

bool ImagePicker::isEditing() const
{
    return m_pages->currentIndex() == 1;
}

QRect ImagePicker::cropRect() const
{
    return m_crop->crop();
}

void ImagePicker::setCropRect(const QRect& rect)
{
    m_crop->setCrop(rect);
}

void ImagePicker::confirmEdit()
{
    // Outside the editing page there is no pending still to confirm.
    if (!isEditing())
        return;
    PickedMedia media = m_pending;
    media.cropRect = m_crop->crop();
    // The crop can be used as it is, because the editor was given this same image and keeps its
    // frame in that image's pixels.
    media.editedImage = media.originalImage.copy(media.cropRect);
    // The picker is put back in order before finish, whose delegate may delete it; nothing here
    // touches a member afterwards.
    m_pending = PickedMedia();
    m_pages->setCurrentIndex(0);
    finish(media);
}

void ImagePicker::cancel()
{
    if (m_camera && m_camera->isRecording())
        m_camera->stopRecording();
    // The delegate may delete the picker in its callback. The guarded pointer then turns null and
    // the signal isn't sent from a dead object.
    QPointer<ImagePicker> self(this);
    if (ImagePickerDelegate* d = delegate())
        d->imagePickerDidCancel(this);
    if (self)
        Q_EMIT cancelled();
}

// Takes its own copy, so the media outlives the picker if the delegate deletes it.
void ImagePicker::finish(PickedMedia media)
{
    QPointer<ImagePicker> self(this);
    if (ImagePickerDelegate* d = delegate())
        d->imagePickerDidFinishPicking(this, media);
    if (self)
        Q_EMIT finishedPicking(media);
}

void ImagePicker::buildCameraPage()
{
    // Built once and then reused, including the page that only says there is no camera.
    if (m_cameraPage)
        return;
    m_cameraPage = new QWidget(m_pages);
    auto* column = new QVBoxLayout(m_cameraPage);
    m_pages->addWidget(m_cameraPage);
    // Made before the camera, which needs its video sink, and thrown away again if no camera comes
    // of it.
    auto* viewfinder = new MovieFrameView(m_cameraPage);
    MediaModule* module = mediaModule();
    if (module)
        m_camera = module->createCamera(CameraFacing::Back, viewfinder->videoSink(), this);
    if (!m_camera) {
        delete viewfinder;
        auto* none = new QLabel(QStringLiteral("没有可用的相机"), m_cameraPage);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
        return;
    }
    column->addWidget(viewfinder, 1);
    m_shutter = new QPushButton(QStringLiteral("拍摄"), m_cameraPage);
    column->addWidget(m_shutter);
    connect(m_shutter, &QPushButton::clicked, this, [this]() {
        // Records only when movies alone are accepted; with both kinds allowed the shutter takes a
        // still.
        const bool movie = m_mediaTypes.contains(ImagePickerMedia::Movie)
            && !m_mediaTypes.contains(ImagePickerMedia::Image);
        if (!movie) {
            m_camera->captureImage();
            return;
        }
        // In movie mode the same button starts and stops the recording.
        if (m_camera->isRecording()) {
            m_camera->stopRecording();
            return;
        }
        // Any setting other than High or Low records at Normal.
        const RecordingQuality quality = m_videoQuality == ImagePickerVideoQuality::High ? RecordingQuality::High
            : m_videoQuality == ImagePickerVideoQuality::Low                             ? RecordingQuality::Low
                                                                                         : RecordingQuality::Normal;
        // The time in milliseconds in the name keeps one recording from overwriting another made
        // earlier.
        m_camera->startRecording(QUrl::fromLocalFile(QDir(Sandbox::tmpPath()).filePath(
                                     QStringLiteral("capture-%1.mp4").arg(QDateTime::currentMSecsSinceEpoch()))),
                                 quality);
    });
    m_camera->start();
}

// Joins the path of an album still at offerImage, but with no file behind it, so mediaUrl stays
// empty.
void ImagePicker::cameraImageCaptured(const QImage& image)
{
    PickedMedia media;
    media.source = ImagePickerSource::Camera;
    media.mediaType = ImagePickerMedia::Image;
    media.originalImage = image;
    offerImage(media);
}

void ImagePicker::cameraRecordingChanged(bool recording)
{
    // There is no shutter until a camera page with a working camera has been built.
    if (m_shutter)
        m_shutter->setText(recording ? QStringLiteral("停止") : QStringLiteral("拍摄"));
}

void ImagePicker::cameraMovieRecorded(const QUrl& file)
{
    PickedMedia media;
    media.source = ImagePickerSource::Camera;
    media.mediaType = ImagePickerMedia::Movie;
    media.mediaUrl = file;
    // A movie has no crop step, so editing being allowed makes no difference here.
    finish(media);
}

} // namespace platform
