#pragma once
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

// A row of text titles, each segment as wide as its title plus side insets,
// with an arrow picture under the selected title. Sends value-changed (while
// it has a superview) and calls indexChangeBlock after each selection.
class WidthSegmentedControl : public platform::Control {
    Q_OBJECT
public:
    explicit WidthSegmentedControl(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    // The size is set when it is about to enter a superview or gets new titles.
    explicit WidthSegmentedControl(const QStringList& sectionTitles, QWidget* parent = nullptr);

    QStringList sectionTitles() const { return m_sectionTitles; }
    void setSectionTitles(const QStringList& titles) { m_sectionTitles = titles; }
    void updateTitles(const QStringList& titles);

    std::function<void(int index)> indexChangeBlock;

    platform::Font font() const { return m_font; }
    void setFont(const platform::Font& font);
    QColor textColorNormal() const { return m_textColorNormal; }
    void setTextColorNormal(const QColor& color);
    QColor textColorSelected() const { return m_textColorSelected; }
    void setTextColorSelected(const QColor& color);
    // Kept for callers; the arrow picture does not use it.
    QColor selectionIndicatorColor() const { return m_selectionIndicatorColor; }
    void setSelectionIndicatorColor(const QColor& color) { m_selectionIndicatorColor = color; }
    // 0: the indicator is as wide as the selected title; otherwise as wide as
    // its segment.
    int selectionIndicatorMode() const { return m_selectionIndicatorMode; }
    void setSelectionIndicatorMode(int mode);
    // The control's height (the field the platform calls height).
    qreal segmentHeight() const { return m_height; }
    void setSegmentHeight(qreal height) { m_height = height; }
    qreal selectionIndicatorHeight() const { return m_selectionIndicatorHeight; }
    void setSelectionIndicatorHeight(qreal height);
    platform::EdgeInsets segmentEdgeInset() const { return m_segmentEdgeInset; }
    void setSegmentEdgeInset(const platform::EdgeInsets& inset) { m_segmentEdgeInset = inset; }

    platform::View* selectedSegmentLayer() const { return m_selectedSegmentLayer; }
    qreal segmentWidth() const { return m_segmentWidth; }
    const QList<qreal>& segmentWidths() const { return m_segmentWidths; }

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { setSelectedIndex(index, false); }
    void setSelectedIndex(int index, bool animated);

    qreal segmentTotalWidth() const;
    qreal xPositionFromIndex(int index) const;
    int indexFromCPosX(qreal x) const;
    QRectF frameForSelectionIndicator() const;
    void updateSegmentsRects();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void willMoveToSuperview(platform::View* newSuperview) override;
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    void commonInit();
    bool validIndex(int index) const { return index >= 0 && index < m_sectionTitles.size(); }
    QSizeF titleSize(int index) const;
    void placeIndicator();
    void notifySelection(int index);

    QStringList m_sectionTitles;
    platform::Font m_font;
    QColor m_textColorNormal;
    QColor m_textColorSelected;
    QColor m_selectionIndicatorColor;
    int m_selectionIndicatorMode = 0;
    int m_selectedIndex = 0;
    qreal m_height = 32;
    qreal m_selectionIndicatorHeight = 6;
    platform::EdgeInsets m_segmentEdgeInset;
    platform::View* m_selectedSegmentLayer = nullptr;
    qreal m_segmentWidth = 0;
    QList<qreal> m_segmentWidths;
    quint64 m_selectionCount = 0;
};
