/*
 * Draws a rating as five star views and turns touches into whole-star ratings. setImagesDeselected
 * loads the pictures, derives the cell size from them and builds the stars, so it has to run
 * before a rating can be seen. All touch handlers go through touchAt, which hands a changed value
 * to displayRating, where the stars are repainted and the delegate is told.
 */
#include "widgets/RatingView.h"

#include <cmath>

using namespace platform;

RatingView::RatingView(const QRectF& frame, QWidget* parent) : View(frame, parent) {}

void RatingView::setImagesDeselected(const QString& deselected, const QString& partlySelected,
                                     const QString& fullSelected, RatingViewDelegate* delegate)
{
    m_unselectedImage = Image::named(deselected);
    // A null name reuses the empty star, so a rating of 3.5 then shows just three full stars.
    m_partlySelectedImage = partlySelected.isNull() ? m_unselectedImage : Image::named(partlySelected);
    m_fullySelectedImage = Image::named(fullSelected);
    m_viewDelegate.set(delegate);
    m_height = qMax(m_fullySelectedImage.height(), qMax(m_partlySelectedImage.height(), m_unselectedImage.height()));
    m_width = qMax(m_fullySelectedImage.width(), qMax(m_partlySelectedImage.width(), m_unselectedImage.width()));
    m_starRating = m_lastRating = 0;
    for (int k = 0; k < 5; ++k) {
        if (m_stars[k]) {
            m_stars[k]->removeFromSuperview();
            m_stars[k]->deleteLater();
        }
        auto* star = new ImageView(m_unselectedImage);
        star->setContentMode(ContentMode::Center);
        star->setUserInteractionEnabled(false);
        // The gap of 10 is part of the cell: pictures 20 wide put the stars at x 0, 30, 60, 90 and
        // 120.
        star->setFrame(QRectF(k * (m_width + 10), 0, m_width + 10, m_height));
        addSubview(star);
        m_stars[k] = star;
    }
    setFrame(QRectF(frame().topLeft(), QSizeF(5 * (m_width + 10), m_height)));
}

void RatingView::displayRating(float rating)
{
    for (int k = 1; k <= 5; ++k) {
        ImageView* star = m_stars[k - 1];
        if (!star)
            continue;
        Image picture = m_unselectedImage;
        // At 3.5, star 4 passes this test but not the next, and star 5 passes neither. The full
        // test comes second because it overrides the half picture.
        if (rating >= k - 0.5f)
            picture = m_partlySelectedImage;
        if (rating >= k)
            picture = m_fullySelectedImage;
        star->setImage(picture);
    }
    m_starRating = m_lastRating = rating;
    if (auto* d = m_viewDelegate.get())
        d->ratingChanged(rating);
}

void RatingView::touchAt(const TouchSet& touches)
{
    if (touches.isEmpty() || m_width + 10 <= 0)
        return;
    // With cells 30 wide, x 65 gives 2 + 1 = 3, x -40 gives 0, raised to 1, and x 400 gives 14,
    // lowered to 5.
    const qreal x = touches.first()->locationInView(this).x();
    // A finger slid past either end still means one or five stars.
    const float r = qBound(1.0f, float(std::trunc(x / (m_width + 10))) + 1.0f, 5.0f);
    if (r != m_lastRating)
        displayRating(r);
}

void RatingView::touchesBegan(const TouchSet& touches, const TouchEvent&) { touchAt(touches); }
void RatingView::touchesMoved(const TouchSet& touches, const TouchEvent&) { touchAt(touches); }
void RatingView::touchesEnded(const TouchSet& touches, const TouchEvent&) { touchAt(touches); }
