#include "widgets/BNEmojiTextView_LITE.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiMetrics.h"
#include "widgets/BNGifView.h"

namespace {

struct LayoutKey {
    QString text, pattern;
    int weight;
    qreal size, width;
    float rowInterval, characterInterval;
    bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.pattern, k.weight, k.size, k.width, k.rowInterval, k.characterInterval);
}

QRegularExpression compiled(const QString& pattern)
{
    // \w must take Han characters as word characters.
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

BNEmojiTextView_LITE::BNEmojiTextView_LITE(const QRectF& frame, QWidget* parent)
    // A list hands a row its text again on every reload: the same text keeps
    // its layout, placed pictures and drawn rows.
    : BNEmojiTextViewBase(frame, parent, true)
    , m_pattern(QStringLiteral("\\[(\\w){1,4}]"))
    , m_regex(compiled(m_pattern))
{
}

BNEmojiTextView_LITE::~BNEmojiTextView_LITE() = default;

void BNEmojiTextView_LITE::layoutDropped()
{
    m_drawn.invalidate();
}

void BNEmojiTextView_LITE::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    m_regex = compiled(pattern);
    invalidate();
}

BNEmojiTextView_LITE::Metrics BNEmojiTextView_LITE::metrics() const
{
    const BNEmojiMetrics::Han han = BNEmojiMetrics::hanSize(m_font);
    return Metrics{han.width, han.height, han.ascent};
}

QList<BNEmojiTextView_LITE::Section> BNEmojiTextView_LITE::sectionsAfterAnalyzeString(const QString& text,
                                                                                    const QString& pattern) const
{
    QList<Section> sections;
    if (text.isEmpty() || pattern.isEmpty())
        return sections;
    const QRegularExpression re = pattern == m_pattern ? m_regex : compiled(pattern);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QRegularExpressionMatch match = re.match(text, pos);
        if (!match.hasMatch()) {
            sections << Section{false, text.mid(pos)};
            break;
        }
        sections << Section{false, text.mid(pos, match.capturedStart() - pos)};
        const QString whole = match.captured(0);
        const QString name = whole.mid(1, whole.size() - 2);
        if (BNEmojiCache::frameItemsForKey(name))
            sections << Section{true, name};
        else
            sections << Section{false, whole};
        pos = match.capturedEnd();
        if (match.capturedLength() == 0)
            ++pos;
    }
    return sections;
}

void BNEmojiTextView_LITE::textRows(qreal x, qreal y, QStringView text, const Metrics& m, qreal maxWidth,
                                    QList<Row>& out) const
{
    const QFontMetricsF fm(m_font.qfont());
    const qreal step = m.hanHeight + qreal(m_rowInterval);
    for (;;) {
        const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
        QStringView line = lineBreak >= 0 ? text.left(lineBreak) : text;
        // One line (no break inside), broken into rows by Han widths.
        for (;;) {
            // Whether the rest fits, from prefixes of doubling length: one
            // already too wide answers for the whole rest (text only grows
            // wider), so a long text is not measured whole for every row.
            qsizetype probe = qMin(line.size(), qsizetype(64));
            qreal w = fm.horizontalAdvance(line.left(probe).toString());
            while (probe < line.size() && x + w <= maxWidth) {
                probe = qMin(line.size(), probe * 2);
                w = fm.horizontalAdvance(line.left(probe).toString());
            }
            if (probe == line.size() && x + w <= maxWidth) {
                out << Row{QPointF(x, y), line.toString(), x + w};
                break;
            }
            qsizetype n = qsizetype(std::trunc((maxWidth - x) / m.hanWidth));
            if (n < 1) {
                if (x > 0) {
                    // Less than one Han width left: the text starts a new row.
                    x = 0;
                    y += step;
                    continue;
                }
                n = 1;
            }
            n = qMin(n, line.size());
            if (n < line.size() && line[n - 1].isHighSurrogate() && line[n].isLowSurrogate())
                n = n > 1 ? n - 1 : n + 1;
            const QString part = line.left(n).toString();
            out << Row{QPointF(x, y), part, x + fm.horizontalAdvance(part)};
            line = line.mid(n);
            x = 0;
            y += step;
            if (line.isEmpty()) {
                // The row ran past the edge: what follows starts on the next row.
                out << Row{QPointF(x, y), QString(), x};
                break;
            }
        }
        if (lineBreak < 0 || lineBreak + 1 >= text.size())
            return;
        text = text.mid(lineBreak + 1);
        x = 0;
        y = out.last().start.y() + step;
    }
}

QList<BNEmojiTextView_LITE::Row> BNEmojiTextView_LITE::textRowsFromPoint(const QPointF& point, const QString& text)
{
    QList<Row> rows;
    textRows(point.x(), point.y(), text, metrics(), bounds().width(), rows);
    return rows;
}

BNEmojiTextView_LITE::Layout BNEmojiTextView_LITE::computeLayout(qreal maxWidth) const
{
    if (!m_textColor.isValid())
        return Layout();
    // A list measures a row's text with one view when its page arrives and
    // shows it with another later on: the second asks for the same layout.
    // A list asks for its next page before the rows of the last one have all
    // shown, so the cache holds several pages of rows.
    static QCache<LayoutKey, Layout> recent(256);
    const LayoutKey key{m_emojiString, m_pattern, int(m_font.weight()), m_font.pointSize(), maxWidth, m_rowInterval,
                        m_characterInterval};
    if (const Layout* known = recent.object(key))
        return *known;
    Layout out = computeLayoutUncached(maxWidth);
    recent.insert(key, new Layout(out));
    return out;
}

BNEmojiTextView_LITE::Layout BNEmojiTextView_LITE::computeLayoutUncached(qreal maxWidth) const
{
    Layout out;
    const Metrics m = metrics();
    const qreal h = m.hanHeight;
    const qreal step = h + qreal(m_rowInterval);
    qreal x = 0;
    qreal y = 0;
    for (const Section& section : sectionsAfterAnalyzeString(m_emojiString, m_pattern)) {
        if (!section.isEmoji) {
            const qsizetype first = out.rows.size();
            textRows(x, y, section.text, m, maxWidth, out.rows);
            if (out.rows.size() > first) {
                x = out.rows.last().endX;
                y = out.rows.last().start.y();
            }
            continue;
        }
        if (x > 0 && x + m.hanWidth > maxWidth) {
            x = 0;
            y += step;
        }
        out.emoji << qMakePair(section.text, QRectF(x, y, h, h));
        x += h + qreal(m_characterInterval);
    }
    out.nextGlyphCenter = QPointF(x + h / 2, y + h / 2);
    // An empty text takes no room at all.
    out.contentHeight = m_emojiString.isEmpty() ? 0 : y + step;
    return out;
}

const BNEmojiTextView_LITE::Layout& BNEmojiTextView_LITE::layout()
{
    ensureLayout();
    return m_layout;
}

BNEmojiTextViewBase::Outcome BNEmojiTextView_LITE::relayout(qreal width)
{
    m_layout = computeLayout(width);
    return Outcome{m_layout.nextGlyphCenter, m_layout.contentHeight};
}

qreal BNEmojiTextView_LITE::heightAt(qreal width) const
{
    return computeLayout(width).contentHeight;
}

const BNEmojiTextView_LITE::Layout& BNEmojiTextView_LITE::simulationDrawRect()
{
    return layout();
}

QList<QPair<QString, QRectF>> BNEmojiTextView_LITE::emojiPlaces() const
{
    return m_layout.emoji;
}

void BNEmojiTextView_LITE::drawRect(QPainter& painter, const QRectF& rect)
{
    if (layout().rows.isEmpty())
        return;
    m_drawn.draw(painter, bounds(), [this, rect](QPainter& p) { drawRows(p, rect); });
}

void BNEmojiTextView_LITE::drawRows(QPainter& painter, const QRectF& rect) const
{
    const qreal ascent = metrics().ascent;
    painter.setFont(m_font.qfont());
    painter.setPen(m_textColor);
    for (const Row& row : m_layout.rows) {
        if (row.text.isEmpty() || row.start.y() > rect.bottom())
            continue;
        painter.drawText(QPointF(row.start.x(), row.start.y() + ascent), row.text);
    }
}
