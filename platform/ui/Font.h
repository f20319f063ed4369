#pragma once
// Fonts by the names the screens use, mapped to the shipped Noto Sans CJK SC
// faces: "Helvetica-light" (and other light faces) to Light, the system font
// and "Arial" to Regular, the bold system font and bold names to Bold. Sizes
// are in points (one point is one pixel at scale 1).

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace platform {

class Font {
public:
    enum class Weight { Light, Regular, Bold };

    Font();
    Font(Weight weight, qreal pointSize);

    static Font fontWithName(const QString& name, qreal pointSize);
    static Font systemFont(qreal pointSize);
    static Font boldSystemFont(qreal pointSize);
    // "Helvetica-light" at a size, the face most hand-set texts use.
    static Font helveticaLight(qreal pointSize) { return fontWithName(QStringLiteral("Helvetica-light"), pointSize); }

    Font withSize(qreal pointSize) const { return Font(m_weight, pointSize); }
    qreal pointSize() const { return m_size; }
    Weight weight() const { return m_weight; }
    const QFont& qfont() const { return m_font; }
    operator const QFont&() const { return m_font; }
    QFontMetricsF metrics() const { return QFontMetricsF(m_font); }
    // The height of one line of text (ascent + descent + leading), rounded
    // up to whole points as the text engine lays lines.
    qreal lineHeight() const;
    qreal ascender() const { return metrics().ascent(); }
    qreal descender() const { return -metrics().descent(); }
    bool operator==(const Font& other) const { return m_weight == other.m_weight && m_size == other.m_size; }

    // The family name of the shipped faces.
    static QString familyName();
    // Reads the system's font list on a worker thread, so that the first text
    // laid out does not wait for it (the list is shared by every thread).
    static void prepareInBackground();

private:
    Weight m_weight = Weight::Regular;
    qreal m_size = 17;
    QFont m_font;
};

} // namespace platform
