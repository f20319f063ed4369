/*
 * Declares a five-star view together with the interface that hears its ratings. The view is empty
 * until setImagesDeselected supplies pictures and delegate; after that, touches and displayRating
 * lead to the same ratingChanged call.
 */
#pragma once
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"

class RatingViewDelegate {
public:
    virtual ~RatingViewDelegate() = default;
    // Called at the end of displayRating, so values set by code are reported too, even unchanged
    // ones. By then rating() returns the new value.
    virtual void ratingChanged(float rating) = 0;
};

// Five stars with half stars (the store review composer). A touch sets whole
// stars, from 1 to 5; displayRating() shows any value.
class RatingView : public platform::View {
    Q_OBJECT
public:
    explicit RatingView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // May be called again: the old stars are replaced, so pointers taken from s1() or star() must
    // not be kept across it. It resets the rating to 0 without a ratingChanged call and resizes
    // the view to fit five cells, keeping its origin.
    void setImagesDeselected(const QString& deselected, const QString& partlySelected, const QString& fullSelected,
                             RatingViewDelegate* delegate);
    void displayRating(float rating);
    float rating() const { return m_starRating; }

    platform::ImageView* s1() const { return m_stars[0]; }
    platform::ImageView* s2() const { return m_stars[1]; }
    platform::ImageView* s3() const { return m_stars[2]; }
    platform::ImageView* s4() const { return m_stars[3]; }
    platform::ImageView* s5() const { return m_stars[4]; }
    // Counts from 0, so star(0) is s1(); null outside 0 to 4 and before the pictures are set.
    platform::ImageView* star(int k) const { return k >= 0 && k < 5 ? m_stars[k] : nullptr; }
    platform::Image unselectedImage() const { return m_unselectedImage; }
    platform::Image partlySelectedImage() const { return m_partlySelectedImage; }
    platform::Image fullySelectedImage() const { return m_fullySelectedImage; }
    RatingViewDelegate* viewDelegate() const { return m_viewDelegate.get(); }

protected:
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    void touchAt(const platform::TouchSet& touches);

    platform::ImageView* m_stars[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    platform::Image m_unselectedImage;
    platform::Image m_partlySelectedImage;
    platform::Image m_fullySelectedImage;
    // Held weakly: a composer that closed is not kept alive by its stars.
    platform::WeakDelegate<RatingViewDelegate> m_viewDelegate;
    float m_starRating = 0;
    // touchAt compares with this, so a finger moving within one star reports nothing new.
    float m_lastRating = 0;
    qreal m_height = 0;
    // The widest of the three pictures, without the 10 points of gap added to each cell.
    qreal m_width = 0;
};
