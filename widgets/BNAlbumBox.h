#pragma once
#include "platform/foundation/Http.h"
#include "platform/interaction/Animation.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"

#include <QList>
#include <QPointer>
#include <functional>

class BNAlbumBoxDelegate {
public:
    virtual ~BNAlbumBoxDelegate() = default;
    virtual void albumBoxPressedWithDataIndex(int index) { Q_UNUSED(index) }
};

// A picture box that switches to its next picture by flipping it over in
// 5 x 8 pieces, each after its own delay and with its own shading.
class BNAlbumBox : public platform::View {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 8;

    explicit BNAlbumBox(const QRectF& frame, QWidget* parent = nullptr);
    ~BNAlbumBox() override;

    // Downloads every path that is a web address (http or https); each
    // position shows `defaultImage` until its picture arrives, and for good
    // when its path is anything else. A new set cancels the downloads of the
    // earlier one.
    void setImagePaths(const QStringList& paths, const platform::Image& defaultImage);
    bool switchOnePicture();
    platform::Image image() const { return m_imageView->image(); }
    void setImage(const platform::Image& image) { m_imageView->setImage(image); }
    int imageCount() const { return int(m_images.size()); }
    void tapOnImageViewPressed();

    void makeSquaresFlipAnimationFrom(platform::ImageView* from, platform::ImageView* to,
                                      platform::TransitionStyle option, std::function<void()> completion);
    static float getRandomFloat01();
    void releaseImagesArray();
    QList<int> shuffleArray(const QList<int>& list) const;
    static QList<int> sortRandomArray(const QList<int>& list);
    static QList<int> sortFrom(bool forward, const QList<int>& list);

    const QList<platform::Image>& images() const { return m_images; }
    int currentImageIndex() const { return m_currentImageIndex; }
    platform::ImageView* imageView() const { return m_imageView; }
    platform::ImageView* tempImageView() const { return m_tempImageView; }
    const QList<platform::View*>& fromViewImagesArray() const { return m_fromViewImagesArray; }
    const QList<platform::View*>& toViewImagesArray() const { return m_toViewImagesArray; }
    int sortMethod() const { return m_sortMethod; }
    void setSortMethod(int method) { m_sortMethod = method; }
    bool pushingVC() const { return m_pushingVC; }
    void setPushingVC(bool forward) { m_pushingVC = forward; }
    BNAlbumBoxDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(BNAlbumBoxDelegate* delegate) { m_delegate.set(delegate); }

private:
    void flipPiece(platform::View* fromPiece, platform::View* toPiece, platform::TransitionStyle option);

    QList<platform::Image> m_images;
    QList<platform::HttpOperationPtr> m_imageRequestOperations;
    quint64 m_pathsGeneration = 0;
    int m_currentImageIndex = 0;
    platform::ImageView* m_imageView = nullptr;
    platform::ImageView* m_tempImageView = nullptr;
    QList<platform::View*> m_fromViewImagesArray;
    QList<platform::View*> m_toViewImagesArray;
    quint64 m_flipGeneration = 0;
    int m_sortMethod = 1;
    bool m_pushingVC = false;
    platform::WeakDelegate<BNAlbumBoxDelegate> m_delegate;
};
