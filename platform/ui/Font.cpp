/*
 * Turns a requested name or weight and a size into a `QFont` of one family, so a name only chooses
 * among three weights. The named and system factories end in the weight-and-size constructor,
 * which calls `makeFont` and stores the result beside the size asked for.
 */
#include "platform/ui/Font.h"

#include <QFontDatabase>
#include <QThreadPool>
#include <QtMath>
#include <mutex>

namespace platform {

namespace {

QFont makeFont(Font::Weight weight, qreal size)
{
    QFont f(Font::familyName());
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Whole pixels, at least 1 because Qt rejects a pixel size of 0: 13.5 becomes 14 and 0.3
    // becomes 1, while `m_size` keeps the unrounded value.
    f.setPixelSize(qMax(1, qRound(size)));
    switch (weight) {
    case Font::Weight::Light:
        f.setWeight(QFont::Light);
        break;
    case Font::Weight::Regular:
        f.setWeight(QFont::Normal);
        break;
    case Font::Weight::Bold:
        f.setWeight(QFont::Bold);
        break;
    }
    return f;
}

} // namespace

QString Font::familyName()
{
    return QStringLiteral("Noto Sans CJK SC");
}

void Font::prepareInBackground()
{
    static std::once_flag started;
    std::call_once(started, [] { QThreadPool::globalInstance()->start([] { QFontDatabase::families(); }); });
}

Font::Font() : Font(Weight::Regular, 17) {}

Font::Font(Weight weight, qreal pointSize) : m_weight(weight), m_size(pointSize), m_font(makeFont(weight, pointSize)) {}

Font Font::fontWithName(const QString& name, qreal pointSize)
{
    const QString n = name.toLower();
    // Tested before the light names, so a name holding both "bold" and "light" becomes Bold.
    if (n.contains(QStringLiteral("bold")) || n.contains(QStringLiteral("heavy")) || n.contains(QStringLiteral("black")))
        return Font(Weight::Bold, pointSize);
    if (n.contains(QStringLiteral("light")) || n.contains(QStringLiteral("thin")))
        return Font(Weight::Light, pointSize);
    return Font(Weight::Regular, pointSize);
}

Font Font::systemFont(qreal pointSize)
{
    return Font(Weight::Regular, pointSize);
}

Font Font::boldSystemFont(qreal pointSize)
{
    return Font(Weight::Bold, pointSize);
}

qreal Font::lineHeight() const
{
    const QFontMetricsF m = metrics();
    // Rounds the sum, not each part: 15.2 + 4.4 = 19.6 gives 20, not 16 + 5 = 21.
    return std::ceil(m.ascent() + m.descent());
}

} // namespace platform
