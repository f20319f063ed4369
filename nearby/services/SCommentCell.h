#pragma once
#include <QPointer>
#include <QVariantMap>
#include <functional>

#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace store_pages {
class RateStars;
}

// One review of a store: name, time, stars and the text, three lines of it
// with an expand control until the member opens it. One routine measures
// and lays out, so a measured height is the height drawn.
class SCommentCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ListCell");
    // A folded review shows three lines of its text: the platform's lines are
    // taller than the 18 points a line the folded row was drawn for, so the
    // height is that of three lines of the text's font.
    static qreal threeLinesHeight();
    static constexpr qreal kCollapsedHeight = 155;
    static constexpr qreal kTextTop = 66;

    SCommentCell();

    // Lays the review out for a table `width` on `cell` (nothing but the
    // measuring without one) and returns the row height.
    static qreal setupCellSubs(SCommentCell* cell, const QVariantMap& review, bool expanded, qreal width);
    // "yyyy-MM-dd HH:mm" of the first ten characters of "createtime" read
    // as seconds; empty for a shorter time.
    static QString timeText(const QVariant& createtime);

    // The row shown now; the expand control reports it.
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    std::function<void(int row)> onExpand;

    platform::Label* nameLabel() const { return m_nameLabel; }
    platform::Label* timeLabel() const { return m_timeLabel; }
    platform::Label* contentLabel() const { return m_contentLabel; }
    platform::View* box() const { return m_box; }
    store_pages::RateStars* stars() const { return m_stars; }
    platform::Button* expandButton() const { return m_expandButton; }

private:
    int m_row = -1;
    QPointer<platform::Label> m_nameLabel;
    QPointer<platform::Label> m_timeLabel;
    QPointer<platform::Label> m_contentLabel;
    QPointer<platform::View> m_box;
    QPointer<platform::View> m_line;
    store_pages::RateStars* m_stars = nullptr;
    QPointer<platform::Button> m_expandButton;
};
