/*
 * Holds a set of pictures, fetched from the web where possible, and moves to the next one with a
 * flip in small pieces. switchOnePicture puts the next picture in the lower image view,
 * makeSquaresFlipAnimationFrom cuts both views into pieces and times them, and flipPiece turns
 * each one. When the last flip is over, the upper view takes the new picture and comes to the
 * front. Two generation counters, one for picture sets and one for flips, tell late callbacks
 * whether they still belong to the current work.
 */
#include "widgets/BNAlbumBox.h"

#include "core/shell/ImageCategory.h"
#include "core/shell/KitExtras.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/RunLoop.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Layers.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>

using namespace platform;

BNAlbumBox::BNAlbumBox(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    // Added first, so it lies beneath m_imageView and the next picture can be loaded into it
    // unseen.
    m_tempImageView = new ImageView(bounds());
    m_tempImageView->setContentMode(ContentMode::ScaleToFill);
    addSubview(m_tempImageView);
    m_imageView = new ImageView(bounds());
    m_imageView->setContentMode(ContentMode::ScaleToFill);
    m_imageView->setUserInteractionEnabled(true);
    new TapGestureRecognizer(m_imageView, [this](GestureRecognizer*) { tapOnImageViewPressed(); });
    addSubview(m_imageView);
    m_sortMethod = 1;
}

void BNAlbumBox::setImagePaths(const QStringList& paths, const Image& defaultImage)
{
    // The earlier set's pictures have no place in this one.
    const QList<HttpOperationPtr> earlier = m_imageRequestOperations;
    m_imageRequestOperations.clear();
    m_images.clear();
    // Each completion carries the number of its set, so an answer that comes in after a newer call
    // is dropped even if cancelling did not stop it.
    const quint64 generation = ++m_pathsGeneration;
    for (const HttpOperationPtr& op : earlier)
        op->cancel();
    for (int i = 0; i < paths.size(); ++i) {
        m_images << defaultImage;
        // Only web addresses are fetched: another keeps the default picture.
        const QUrl url(paths.at(i));
        if (!VBUtility::isWebAddress(url))
            continue;
        auto op = HttpOperation::get(url);
        op->setHeader("Accept", "image/*");
        QPointer<BNAlbumBox> self(this);
        op->setCompletion(
            [self, generation, i](HttpOperation&, const QByteArray& body) {
                if (!self || generation != self->m_pathsGeneration || i >= self->m_images.size())
                    return;
                const Image picture = Image::fromData(body);
                if (picture.isNull())
                    return;
                const qreal scale = BrindleAdd::screenScale();
                // The picture is fitted to the box in pixels: a box 100 points wide on a screen of
                // scale 2 gets one 200 wide. The proportions are not kept.
                self->m_images[i] =
                    BrindleAdd::stretchToSize(picture, QSizeF(scale * self->width(), scale * self->height()));
                // The index grows without wrapping, so it is reduced before the comparison. A
                // picture for another position is only stored and appears when its turn comes.
                if (i == self->m_currentImageIndex % int(self->m_images.size()))
                    self->m_imageView->setImage(self->m_images.at(i));
            },
            {});
        m_imageRequestOperations << op;
        op->start();
    }
    // An empty set has no first picture, so the view keeps what it was showing.
    if (!paths.isEmpty())
        m_imageView->setImage(m_images.first());
}

BNAlbumBox::~BNAlbumBox()
{
    // The new picture's pieces live outside the view tree until they flip in.
    for (View* piece : std::as_const(m_toViewImagesArray))
        if (!piece->superview())
            delete piece;
}

bool BNAlbumBox::switchOnePicture()
{
    const int count = int(m_images.size());
    if (count < 2)
        return false;
    const int c = m_currentImageIndex;
    // Counts on past the end, and each use takes the remainder: with 3 pictures, going from index
    // 2 to 3 shows picture 3 % 3 = 0 again.
    m_currentImageIndex = c + 1;
    m_tempImageView->setImage(m_images.at((c + 1) % count));
    QPointer<BNAlbumBox> self(this);
    makeSquaresFlipAnimationFrom(m_imageView, m_tempImageView, TransitionStyle::FlipFromRight, [self] {
        if (!self)
            return;
        self->m_imageView->setImage(self->m_tempImageView->image());
        self->bringSubviewToFront(self->m_imageView);
    });
    return true;
}

void BNAlbumBox::tapOnImageViewPressed()
{
    // The index reported is the tag less one, so the owner has to number its boxes from 1.
    if (auto* d = m_delegate.get())
        d->albumBoxPressedWithDataIndex(tag() - 1);
}

void BNAlbumBox::makeSquaresFlipAnimationFrom(ImageView* from, ImageView* to, TransitionStyle option,
                                              std::function<void()> completion)
{
    // A switch still under way gives up its pieces to this one.
    releaseImagesArray();
    const quint64 generation = ++m_flipGeneration;
    const qreal pw = from->width() / kColumns;
    const qreal ph = from->height() / kRows;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Pieces are stored row by row, so the one at row 2, column 3 has index 2 * 5 + 3 =
            // 13. sortFrom depends on this numbering.
            const QRectF piece(c * pw, r * ph, pw, ph);
            m_fromViewImagesArray << KitExtras::createView(KitExtras::createCrop(from, piece));
            m_toViewImagesArray << KitExtras::createView(KitExtras::createCrop(to, piece));
        }
    }
    // Only the old picture's pieces go on show. The new ones stay without a parent, which is why
    // the destructor has to delete them itself.
    for (View* piece : m_fromViewImagesArray)
        addSubview(piece);

    QList<int> order;
    for (int n = 0; n < m_fromViewImagesArray.size(); ++n)
        order << n;
    order = shuffleArray(order);
    const int total = int(order.size());
    double longest = 0;
    for (int k = 0; k < total; ++k) {
        // k is the place in time and n the piece that flips then, so the order list alone decides
        // how the flip spreads over the box.
        const int n = order.at(k);
        const double t = double(k) / total;
        // Later places wait longer, with some chance mixed in: k = 20 of 40 gives t = 0.5 and a
        // delay between 0.15 and 0.35 seconds, while k = 0 starts at once.
        const double delay = t * 0.3 + t * 0.4 * getRandomFloat01();
        // Weak pointers, because a newer switch may release these pieces before the delay is over.
        QPointer<View> fromPiece = m_fromViewImagesArray.at(n);
        QPointer<View> toPiece = m_toViewImagesArray.at(n);
        // Owned by the box: a box gone before the delay flips nothing.
        performAfterDelay(this, delay, [this, fromPiece, toPiece, option] {
            if (fromPiece && toPiece)
                flipPiece(fromPiece, toPiece, option);
        });
        longest = std::max(longest, delay);
    }
    QPointer<BNAlbumBox> self(this);
    // The added 0.3 is the length of one flip, so the piece that starts last can finish before the
    // cleanup.
    performAfterDelay(this, longest + 0.3, [self, generation, completion] {
        if (!self)
            return;
        // A newer switch has already emptied the lists and filled them with its own pieces, which
        // an older one must not release.
        if (generation == self->m_flipGeneration)
            self->releaseImagesArray();
        if (completion)
            completion();
    });
}

// Turns one piece over inside the frame of the old one: the new content is moved out of toPiece
// into fromPiece, and toPiece stays behind as an empty holder. Meanwhile one dark gradient fades
// out and another fades in, which gives the shading of the turn.
void BNAlbumBox::flipPiece(View* fromPiece, View* toPiece, TransitionStyle option)
{
    View* fromContent = fromPiece->viewWithTag(KitExtras::kContentViewTag);
    View* toContent = toPiece->viewWithTag(KitExtras::kContentViewTag);
    GradientLayer* first = KitExtras::addLinearGradientWithColor(fromPiece, Qt::black, true);
    GradientLayer* second = KitExtras::addLinearGradientWithColor(fromPiece, Qt::black, true);
    first->setAlpha(1);
    second->setAlpha(0);
    QPointer<GradientLayer> pf(first), ps(second);
    animate(0.3, [pf, ps] {
        if (pf)
            pf->setAlpha(0);
        if (ps)
            ps->setAlpha(1);
    });
    if (!fromContent || !toContent || fromContent == toContent)
        return;
    // The new piece takes the old one's place in the piece on show.
    toContent->removeFromSuperview();
    toContent->setFrame(fromContent->frame());
    fromPiece->insertSubviewAbove(toContent, fromContent);
    toContent->setHidden(false);
    QPointer<View> oldContent(fromContent);
    transitionFromView(fromContent, toContent, 0.3, option, [oldContent](bool) {
        // The old content is deleted only once it has left its parent; while it is still attached,
        // the parent owns it.
        if (oldContent && !oldContent->superview())
            oldContent->deleteLater();
    });
}

float BNAlbumBox::getRandomFloat01()
{
    // Scales 32 random bits into 0 to 1. The upper end can be reached, because the largest values
    // round up to 1 on conversion to float.
    return float(double(QRandomGenerator::global()->generate()) * (1.0 / 4294967296.0));
}

void BNAlbumBox::releaseImagesArray()
{
    for (View* piece : m_fromViewImagesArray) {
        if (View* content = piece->viewWithTag(KitExtras::kContentViewTag)) {
            content->removeFromSuperview();
            content->deleteLater();
        }
        piece->removeFromSuperview();
        piece->deleteLater();
    }
    // The new pieces fade for 0.1 seconds before they go. The lists are cleared without waiting
    // for that, so each fade holds its own guarded pointer.
    for (View* piece : m_toViewImagesArray) {
        QPointer<View> guard(piece);
        animate(
            0.1, [guard] { if (guard) guard->setAlpha(0); },
            [guard](bool) {
                if (!guard)
                    return;
                if (View* content = guard->viewWithTag(KitExtras::kContentViewTag)) {
                    content->removeFromSuperview();
                    content->deleteLater();
                }
                guard->removeFromSuperview();
                guard->deleteLater();
            });
    }
    m_fromViewImagesArray.clear();
    m_toViewImagesArray.clear();
}

// Method 0 gives a random order, 1 a sweep by columns whose direction comes from m_pushingVC, and
// any other value leaves the list as it is.
QList<int> BNAlbumBox::shuffleArray(const QList<int>& list) const
{
    if (m_sortMethod == 0)
        return sortRandomArray(list);
    if (m_sortMethod == 1)
        return sortFrom(m_pushingVC, list);
    return list;
}

QList<int> BNAlbumBox::sortRandomArray(const QList<int>& list)
{
    // Seeded once per process from the time, as the original order was.
    static QRandomGenerator generator{quint32(QDateTime::currentMSecsSinceEpoch())};
    QList<int> out = list;
    const int n = int(out.size());
    // Each place swaps with itself or a later one, which keeps every entry exactly once. The
    // divisor n - i is at least 1, so the remainder is always defined.
    for (int i = 0; i < n; ++i)
        out.swapItemsAt(i, i + int(generator.generate() % quint32(n - i)));
    return out;
}

QList<int> BNAlbumBox::sortFrom(bool forward, const QList<int>& list)
{
    QList<int> out;
    for (int k = 0; k < list.size(); ++k) {
        // Walks down the columns of a list stored by rows: k = 0, 1, 7, 8 give 0, 5, 35, 1. A full
        // list of 40 keeps all its entries; in a shorter one, places beyond the end are skipped.
        const int index = (k % kRows) * kColumns + k / kRows;
        if (index < list.size())
            out << list.at(index);
    }
    // Backwards, the sweep starts at the bottom right piece and ends at the top left.
    if (!forward)
        std::reverse(out.begin(), out.end());
    return out;
}
