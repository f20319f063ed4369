/*
 * Shows one task row in one of three states: not started, started or finished.
 * configWithDictionary first puts the labels back where the layout had them, then sets texts,
 * colours and positions for the row, and last the progress bar and the badge. The frames
 * remembered in awakeFromLayout make this repeatable, as a reused cell may have been shifted for
 * its previous row.
 */
#include "coins/pages/MyGoldCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

const QColor kRed(0xF9, 0x6B, 0x61);
const QColor kDoneGrey(123, 123, 123);
// A label standing alone in the row sits centred on it.
constexpr qreal kCentredY = 18;

// For these two kinds the row hides the cap and centres the amount, and an unearned reward reads
// "未完成" instead of "未开始".
bool isDailyOnce(const QString& kind)
{
    return kind == QLatin1String("login") || kind == QLatin1String("duration");
}

// Decides the unit after the amount: these kinds read "+5/个", the others that show a cap read
// "+5/张".
bool countsPosts(const QString& kind)
{
    static const QStringList kinds{QStringLiteral("topicrelease"), QStringLiteral("helprelease"),
                                   QStringLiteral("topiccomment"), QStringLiteral("followuser"),
                                   QStringLiteral("groupfollow"),  QStringLiteral("bljnrrelease")};
    return kinds.contains(kind);
}

} // namespace

MyGoldCell::MyGoldCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void MyGoldCell::awakeFromLayout()
{
    m_typeLab = outlet<Label>("typeLab");
    m_contentLab = outlet<Label>("contentLab");
    m_capsLab = outlet<Label>("capsLab");
    m_statusLab = outlet<Label>("statusLab");
    m_statusProgressbgView = outlet<View>("statusProgressbgView");
    m_statusProgressView = outlet<View>("statusProgressView");
    m_aNewTaskIV = outlet<ImageView>("aNewTaskIV");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    for (Label* l : {m_typeLab.data(), m_contentLab.data(), m_statusLab.data()}) {
        if (l)
            l->setFont(Font::helveticaLight(15));
    }
    // The cap's text is the row's small print.
    if (m_capsLab)
        m_capsLab->setFont(Font::helveticaLight(12));
    for (View* bar : {m_statusProgressbgView.data(), m_statusProgressView.data()}) {
        if (bar) {
            bar->setCornerRadius(3);
            bar->setClipsToBounds(true);
        }
    }
    // Taken before any row is configured, so these are the layout's own positions.
    if (m_typeLab)
        m_typeFrame = m_typeLab->frame();
    if (m_contentLab)
        m_contentFrame = m_contentLab->frame();
    if (m_statusLab)
        m_statusFrame = m_statusLab->frame();
}

qreal MyGoldCell::progressOf(int score, int limit)
{
    // Keeps the division from a cap of 0, which counts as no progress.
    if (limit <= 0)
        return 0;
    // 15 of 30 gives 0.5. A score past the cap stays at 1 and a negative one at 0, so the bar
    // never leaves its track.
    return qBound(0.0, qreal(score) / qreal(limit), 1.0);
}

void MyGoldCell::configWithDictionary(const coin_tasks::Row& row)
{
    // The row is kept even when an outlet is missing, but then nothing is drawn. Past this test
    // the outlets are used without further checks.
    m_dic = row;
    if (!m_typeLab || !m_contentLab || !m_capsLab || !m_statusLab || !m_statusProgressbgView ||
        !m_statusProgressView || !m_aNewTaskIV)
        return;
    const bool once = isDailyOnce(row.kind);
    m_typeLab->setFrame(m_typeFrame);
    m_typeLab->setText(row.title);

    m_contentLab->setFrame(m_contentFrame);
    m_capsLab->setHidden(once);
    if (once) {
        m_contentLab->setY(kCentredY);
        m_contentLab->setText(QStringLiteral("+%1").arg(row.once));
    } else {
        m_capsLab->setText(QStringLiteral("(每日上限%1)").arg(row.limit));
        m_contentLab->setText(QStringLiteral("+%1").arg(row.once) +
                              (countsPosts(row.kind) ? QStringLiteral("/个") : QStringLiteral("/张")));
    }

    // A score at or above a cap that is not 0 is a finished task.
    const bool done = row.score != 0 && row.limit > 0 && row.score >= row.limit;
    // With a cap of 30, a score of 15 is started and one of 30 is finished. With a cap of 0, a
    // score other than 0 counts as started, however high.
    const bool started = row.score != 0 && !done;
    // Only the started state keeps this position, since it alone shows the bar; the other two
    // centre the label.
    m_statusLab->setFrame(m_statusFrame);
    QColor ink = Qt::black;
    if (done) {
        ink = kDoneGrey;
        m_statusLab->setText(QStringLiteral("已完成"));
        m_statusLab->setTextColor(kDoneGrey);
        m_statusLab->setY(kCentredY);
    } else if (started) {
        m_statusLab->setText(QStringLiteral("+%1").arg(row.score));
        m_statusLab->setTextColor(kRed);
    } else {
        m_statusLab->setText(once ? QStringLiteral("未完成") : QStringLiteral("未开始"));
        m_statusLab->setTextColor(kRed);
        m_statusLab->setY(kCentredY);
    }
    for (Label* l : {m_typeLab.data(), m_contentLab.data(), m_capsLab.data()})
        l->setTextColor(ink);
    m_statusProgressbgView->setHidden(!started);
    m_statusProgressView->setHidden(!started);
    // The start is 0, so the fill is simply score over cap. The three values must be set before
    // coinStatusProgressSlider reads them.
    m_minSlider = 0;
    m_maxSlider = row.limit;
    m_currentSlider = row.score;
    coinStatusProgressSlider();

    const bool badge = row.kind == QLatin1String("bljnrrelease");
    m_aNewTaskIV->setHidden(!badge);
    if (badge) {
        // Fitting the label makes its width follow the title, so the badge can sit 5 to the right
        // of the text. The layout's top and height are then restored, which keeps the title in
        // line with other rows.
        m_typeLab->sizeToFit();
        m_typeLab->setY(m_typeFrame.y());
        m_typeLab->setHeight(m_typeFrame.height());
        m_aNewTaskIV->setX(m_typeLab->frame().right() + 5);
    }
}

void MyGoldCell::coinStatusProgressSlider()
{
    // The fill lies exactly over the track and differs only in width: a track 100 wide at a score
    // of 10 out of 50 gets a fill of 20.
    const QRectF back = m_statusProgressbgView->frame();
    const qreal fill = progressOf(int(m_currentSlider - m_minSlider), int(m_maxSlider - m_minSlider));
    m_statusProgressView->setFrame(QRectF(back.x(), back.y(), back.width() * fill, back.height()));
}
