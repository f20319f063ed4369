/*
 * Splits a day's date text over two labels and sets them side by side. awakeFromLayout stores the
 * frames the labels were laid out with, and configHeadViewWithNews starts from these each time, so
 * a header reused for many days does not drift. If either label is absent, the text is left alone.
 */
#include "wall/feed/VBFollowHeadView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/feed/LRMyfriend.h"

#include <cmath>

using namespace platform;

void VBFollowHeadView::awakeFromLayout()
{
    setBackgroundColor(Color::clearColor());
    m_timeDateLab = outlet<Label>("timeDateLab");
    m_timeMonthLab = outlet<Label>("timeMonthLab");
    const Color pink = Color::colorWithHex(0xD34456);
    // Both frames are needed for placing, so they are stored only when both labels exist.
    if (m_timeDateLab && m_timeMonthLab) {
        m_dateFrame = m_timeDateLab->frame();
        m_monthFrame = m_timeMonthLab->frame();
    }
    if (m_timeDateLab) {
        m_timeDateLab->setFont(Font::helveticaLight(20));
        m_timeDateLab->setTextColor(pink);
        m_timeDateLab->setBackgroundColor(Color::clearColor());
        m_timeDateLab->setTextAlignment(TextAlignment::Left);
    }
    if (m_timeMonthLab) {
        m_timeMonthLab->setFont(Font::helveticaLight(14));
        m_timeMonthLab->setTextColor(pink);
        m_timeMonthLab->setBackgroundColor(Color::clearColor());
        m_timeMonthLab->setTextAlignment(TextAlignment::Left);
    }
}

void VBFollowHeadView::configHeadViewWithNews(const LRDateFriendNews& news)
{
    // "12-06" shows "12" and " / 06"; a date without "-" shows whole on the left.
    const qsizetype dash = news.date.indexOf(QLatin1Char('-'));
    const QString first = dash < 0 ? news.date : news.date.left(dash);
    const QString rest = dash < 0 ? QString() : QStringLiteral(" / ") + news.date.mid(dash + 1);
    if (!m_timeDateLab || !m_timeMonthLab)
        return;
    m_timeDateLab->setText(first);
    m_timeMonthLab->setText(rest);
    // Side by side whatever the length of the first number.
    QRectF date = m_dateFrame;
    // Rounded up so that a fractional text width does not clip the number: 22.3 becomes 23, and
    // with the date at x 10 the second label starts at 33.
    date.setWidth(std::ceil(m_timeDateLab->sizeThatFits(QSizeF()).width()));
    m_timeDateLab->setFrame(date);
    QRectF month = m_monthFrame;
    month.moveLeft(date.right());
    m_timeMonthLab->setFrame(month);
}
