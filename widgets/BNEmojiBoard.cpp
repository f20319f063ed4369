/*
 * Lays out the emoji in pages on a sideways scroll view, with a delete key on each page and page
 * dots below, and edits the text view it is attached to. A tapped picture adds its token at the
 * end and the delete key takes one off; BNEmojiTokens works out both results and setText writes
 * them back. As the text view's delegate the board also makes a deletion from the keyboard remove
 * a whole token. Scrolling and the dots keep each other in step.
 */
#include "widgets/BNEmojiBoard.h"

#include <cmath>

#include "platform/interaction/Gestures.h"
#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiTokens.h"
#include "widgets/BNGifView.h"

using namespace platform;

int BNEmojiBoard::pageCount()
{
    const int count = int(BNEmojiCache::names().size());
    // Rounds up, so a part-filled last page counts: with 27 to a page, 55 names give (55 + 26) /
    // 27 = 3 pages.
    return (count + kEmojiPerPage - 1) / kEmojiPerPage;
}

QRectF BNEmojiBoard::cellFrame(int index)
{
    const int page = index / kEmojiPerPage;
    const int r = index - page * kEmojiPerPage;
    const int row = r / kPerRow;
    const int column = r % kPerRow;
    // The cell reaches 6 points beyond its 22-point picture on each side, to give the finger more
    // room. Index 8 is row 1, column 1 of the first page: the cell starts at (58, 48) and its
    // picture at (64, 54).
    return QRectF(page * kPageWidth + (2 * column + 1) * 64.0 / 3 - 6, (2 * row + 1) * 18 - 6, 34, 34);
}

QRectF BNEmojiBoard::deleteKeyFrame(int page)
{
    // Where a 28th picture would sit: fourth row, seventh column.
    return QRectF(page * kPageWidth + 13 * 64.0 / 3, 126, 22, 22);
}

BNEmojiBoard::BNEmojiBoard(QWidget* parent) : View(QRectF(0, 0, kPageWidth, height()), parent)
{
    auto* scroll = new platform::ScrollView(bounds());
    scroll->setBackgroundColor(colorWithHex(3092788));
    scroll->setDelegate(this);
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    addSubview(scroll);
    m_scrollView = scroll;

    // Cells are made in the order of the names, so a cell's index also finds its name in
    // emojiPressed.
    const QStringList& names = BNEmojiCache::sharedInstance().emojiNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new View(cellFrame(i));
        cell->setTag(i);
        new TapGestureRecognizer(cell, [this, i](GestureRecognizer*) { emojiPressed(i); });
        auto* picture = BNGifView::initWithFrameItems(BNEmojiCache::frameItemsForKey(names[i]));
        picture->setFrame(QRectF(6, 6, 22, 22));
        cell->addSubview(picture);
        picture->start();
        scroll->addSubview(cell);
        m_cells << cell;
    }
    const int pages = pageCount();
    scroll->setContentSize(QSizeF(pages * kPageWidth, height()));

    for (int p = 0; p < pages; ++p) {
        auto* key = new Button(ButtonType::Custom);
        key->setFrame(deleteKeyFrame(p));
        key->setImage(Image::named(QStringLiteral("backFace")));
        key->addAction(ControlEventTouchUpInside, [this, key](Control*) { emojiDeleteButtonPressed(key); });
        scroll->addSubview(key);
        m_deleteKeys << key;
    }

    auto* dots = new PageControl;
    dots->setNumberOfPages(pages);
    dots->setCurrentPage(0);
    dots->setSize(dots->sizeForNumberOfPages(pages));
    dots->setCenter(QPointF(160, 165));
    dots->addAction(ControlEventTouchUpInside, [this](Control*) { pageControlPressed(); });
    addSubview(dots);
    m_pageControl = dots;
}

BNEmojiBoard::~BNEmojiBoard()
{
    // Both views may outlive the board and must not keep calling it. The text view is let go only
    // if the board is still its delegate, so that a later delegate stays in place.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
    if (m_textView && m_textView->delegate() == this)
        m_textView->setDelegate(nullptr);
}

QList<BNGifView*> BNEmojiBoard::emojiViews() const
{
    QList<BNGifView*> out;
    for (View* cell : m_cells)
        for (View* sub : cell->subviews())
            if (auto* gif = qobject_cast<BNGifView*>(sub))
                out << gif;
    return out;
}

// Needs a text view, which its callers check first. The cursor is held within the new text, and
// the range of length 0 selects nothing.
void BNEmojiBoard::setText(const QString& text, int cursor)
{
    m_textView->setText(text);
    m_textView->setSelectedRange(TextRange{qBound(0, cursor, int(text.size())), 0});
}

void BNEmojiBoard::emojiPressed(int index)
{
    const QStringList& names = BNEmojiCache::names();
    if (!m_textView || index < 0 || index >= names.size())
        return;
    // The token goes to the end, wherever the cursor stands.
    const QString text = BNEmojiTokens::appending(m_textView->text(), names[index], m_textLimit);
    setText(text, int(text.size()));
    // The end, where the token went, comes into view.
    if (!text.isEmpty())
        m_textView->scrollRangeToVisible(TextRange{int(text.size()) - 1, 1});
}

void BNEmojiBoard::emojiDeleteButtonPressed(Button* key)
{
    if (key)
        key->setEnabled(false);
    if (m_textView) {
        // An empty result means there is nothing for the board to change, and the text and cursor
        // stay as they are.
        if (const auto edit = BNEmojiTokens::deletingTrailingToken(m_textView->text(), m_textLimit))
            setText(edit->text, edit->cursor);
    }
    if (key)
        key->setEnabled(true);
}

void BNEmojiBoard::judgementFor140()
{
    if (!m_textView)
        return;
    const QString text = m_textView->text();
    const QString cut = BNEmojiTokens::limited(text, m_textLimit);
    // Written back only if something was cut, because setText would otherwise move the cursor to
    // the end after each check.
    if (cut != text)
        setText(cut, int(cut.size()));
}

// Steps in only for deletions, which arrive with an empty replacement; typed text passes through
// here, and judgementFor140 applies the limit to it. False means that the board has made the edit
// itself, so the text view must not delete again.
bool BNEmojiBoard::textViewShouldChangeText(TextView* textView, TextRange range, const QString& replacement)
{
    if (!replacement.isEmpty() || !textView)
        return true;
    const auto edit = BNEmojiTokens::deletingTokenAt(textView->text(), range.location, range.length, m_textLimit);
    if (!edit)
        return true;
    textView->setText(edit->text);
    textView->setSelectedRange(TextRange{edit->cursor, 0});
    return false;
}

void BNEmojiBoard::textViewDidChange(TextView* textView)
{
    if (!textView || textView->text().isEmpty())
        return;
    // The last character is brought into view; an empty text has none, hence the check above.
    textView->scrollRangeToVisible(TextRange{int(textView->text().size()) - 1, 1});
}

void BNEmojiBoard::scrollViewDidEndDecelerating(platform::ScrollView* scrollView)
{
    if (!scrollView || !m_pageControl || scrollView->width() <= 0)
        return;
    // An offset of 640 in a view 320 wide gives page 2, counted from 0. The width check above
    // keeps the division from meeting zero.
    m_pageControl->setCurrentPage(int(std::trunc(scrollView->contentOffset().x() / scrollView->width())));
}

// The way back from the dots to the pages: page 2 scrolls to x = 2 * kPageWidth.
void BNEmojiBoard::pageControlPressed()
{
    if (!m_scrollView || !m_pageControl)
        return;
    m_scrollView->setContentOffset(QPointF(m_pageControl->currentPage() * kPageWidth, 0), true);
}
