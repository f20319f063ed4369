/*
 * Each class here keeps its look and value in private members, hands them out through inline
 * getters, paints them in its `drawRect` override and answers layout through `sizeThatFits`. The
 * switch, page control and segmented control derive from `Control` and also override tracking
 * hooks, so touches can reach their state. The progress view and activity indicator derive from
 * `View` directly and override only drawing and sizing. Constructors and nearly all setters are
 * merely declared here, so a new member needs its default here or a value from every constructor.
 */
#pragma once
// The small controls: switch, progress view, page control, activity
// indicator and segmented control, drawn in the platform's flat style.

#include <QTimer>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

// A tint used by the platform's controls unless told otherwise.
QColor defaultTintColor();

// The class keeps one bool and three colours, with no member for a position between off and on;
// `isOn` returns the bool as it stands.
class Switch : public Control {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 51, kHeight = 31;
    explicit Switch(QWidget* parent = nullptr);
    explicit Switch(const QRectF& frame, QWidget* parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& c);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    QColor thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const QColor& c);
    // The offered size is ignored: offering 200 x 100 still answers 51 x 31.
    QSizeF sizeThatFits(const QSizeF&) const override { return QSizeF(kWidth, kHeight); }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // Only the end of a touch is handled here; its start keeps the behaviour inherited from
    // `Control`.
    void endTracking(Touch* touch) override;

private:
    bool m_on = false;
    QColor m_onTint = QColor(0x4C, 0xD9, 0x64);
    QColor m_tint = QColor(0xE5, 0xE5, 0xE5);
    QColor m_thumbTint = Qt::white;
};

enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
    Q_OBJECT
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default, QWidget* parent = nullptr);
    explicit ProgressView(const QRectF& frame, QWidget* parent = nullptr);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress, bool animated = false);
    QColor progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(const QColor& c);
    QColor trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(const QColor& c);
    void setProgressImage(const Image& image);
    void setTrackImage(const Image& image);
    // Takes whatever width is offered but fixes the height: 300 x 40 answers 300 x 2.
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), 2); }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    // Has no initializer, so each constructor must set it, including the one that takes a frame
    // and no style.
    ProgressViewStyle m_style;
    qreal m_progress = 0;
    // Starts as an invalid `QColor` unless a constructor fills it, whereas the track tint below
    // has a grey of its own.
    QColor m_progressTint;
    QColor m_trackTint = QColor(0xB7, 0xB7, 0xB7);
    Image m_progressImage;
    Image m_trackImage;
};

class PageControl : public Control {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    explicit PageControl(const QRectF& frame, QWidget* parent = nullptr);
    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSingle; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return m_dotTint; }
    void setPageIndicatorTintColor(const QColor& c);
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor& c);
    QSizeF sizeForNumberOfPages(int pages) const;
    // Depends on the page count and not on the offered size, so a layout made before
    // `setNumberOfPages` may no longer fit.
    QSizeF sizeThatFits(const QSizeF&) const override { return sizeForNumberOfPages(m_pages); }
    // Where dot `page` is drawn, in bounds coordinates.
    QRectF dotRect(int page) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void endTracking(Touch* touch) override;

private:
    int m_pages = 0;
    // A position counted from 0. While `m_pages` is 0 it names no page; with 3 pages the valid
    // values are 0 to 2.
    int m_current = 0;
    bool m_hidesForSingle = false;
    // White at alpha 80 of 255, about 31 percent, so the background shows through these dots.
    QColor m_dotTint = QColor(255, 255, 255, 80);
    QColor m_currentTint = Qt::white;
};

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
    Q_OBJECT
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White, QWidget* parent = nullptr);
    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    QSizeF sizeThatFits(const QSizeF&) const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    ActivityIndicatorStyle m_style;
    QColor m_color;
    bool m_hidesWhenStopped = true;
    // `isAnimating` answers from this flag and not from the timer, so starting or stopping must
    // keep the two in step.
    bool m_animating = false;
    int m_step = 0;
    // Held by value, so it is destroyed with the view and cannot fire afterwards.
    QTimer m_timer;
};

// A segment's title style for a state.
struct TitleTextAttributes {
    // An empty optional means that this state names no font, which differs from naming the default
    // one; the colour works the same way.
    std::optional<Font> font;
    std::optional<QColor> color;
};

// Segments are addressed by position, from 0 to `numberOfSegments() - 1`. The using-declaration
// below keeps the inherited `setWidth` callable, since the per-segment overload would otherwise
// hide it.
class SegmentedControl : public Control {
    Q_OBJECT
public:
    // Lies outside the valid positions, so it can never be mistaken for a segment.
    static constexpr int kNoSegment = -1;
    explicit SegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);
    explicit SegmentedControl(const QList<Image>& items, QWidget* parent = nullptr);

    int numberOfSegments() const { return int(m_segments.size()); }
    void insertSegment(const QString& title, int index);
    void insertSegment(const Image& image, int index);
    void removeSegment(int index);
    void removeAllSegments();
    QString titleForSegment(int index) const;
    void setTitle(const QString& title, int index);
    Image imageForSegment(int index) const;
    void setImage(const Image& image, int index);
    bool isEnabledForSegment(int index) const;
    void setEnabledForSegment(bool enabled, int index);
    using View::setWidth;
    // 0: sized evenly.
    void setWidth(qreal width, int segment);
    qreal widthForSegment(int segment) const;
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return m_momentary; }
    // Stores the flag alone: a segment already selected stays selected, and no repaint is
    // requested.
    void setMomentary(bool momentary) { m_momentary = momentary; }
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    void setTitleTextAttributes(const TitleTextAttributes& attributes, unsigned state);
    TitleTextAttributes titleTextAttributes(unsigned state) const;
    // The frame of a segment, in bounds coordinates.
    QRectF segmentRect(int index) const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    bool beginTracking(Touch* touch) override;
    void endTracking(Touch* touch) override;

private:
    struct Segment {
        QString title;
        Image image;
        bool enabled = true;
        qreal width = 0;
    };
    int segmentAt(const QPointF& p) const;
    QList<Segment> m_segments;
    // A position in `m_segments`, not a tie to one segment: with 2 selected, removing segment 0
    // puts that same segment at position 1.
    int m_selected = kNoSegment;
    int m_pressed = kNoSegment;
    bool m_momentary = false;
    QColor m_tint;
    // Keyed by the whole state value, so a combined state such as 1 | 2 = 3 has an entry apart
    // from those of 1 and 2.
    QHash<unsigned, TitleTextAttributes> m_attributes;
};

} // namespace platform
