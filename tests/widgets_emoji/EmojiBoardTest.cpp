/*
 * Drives the emoji board as a user would, by taps, page changes and backspaces, and reads the text
 * view it writes to. BoardHost wires the two together in a shown window, with the board also
 * acting as the text view's delegate so that deletions pass through it. Further tests check the
 * grid of cells, when the animated pictures play, and the rendered colours. Positions come from
 * the board's own cellFrame() and deleteKeyFrame(), which are in scroll view coordinates and have
 * to be converted before a tap.
 */
#include <QDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/ui/TextInput.h"
#include "widgets/BNEmojiBoard.h"
#include "widgets/BNEmojiCache.h"
#include "widgets/BNGifView.h"

using namespace platform;

namespace {

// Four UTF-16 units long, which the cursor positions and the length limit below count on. It is
// the token of emoji 24.
const QString kBoardSmile = QStringLiteral("[微笑]");

// A shown phone-sized window with a text view and the board under it, the
// way the comment bars set them up.
struct BoardHost {
    View window{QRectF(0, 0, 320, 568)};
    TextView* textView = new TextView(QRectF(10, 100, 300, 80));
    BNEmojiBoard* board = new BNEmojiBoard;
    BoardHost()
    {
        window.addSubview(textView);
        // The frame is 249 high while BNEmojiBoard::height() is 225, so 24 points remain under the
        // scroll view.
        board->setFrame(QRectF(0, 568 - 249, 320, 249));
        window.addSubview(board);
        board->setTextView(textView);
        // Without the board as delegate, a backspace would remove single characters and not whole
        // tokens.
        textView->setDelegate(board);
        window.show();
    }
    void tapAt(const QPointF& pointInBoard)
    {
        TouchSynthesizer fingers(&window);
        fingers.tap(pointInBoard, board);
    }
    // The conversion takes the scroll offset into account, so an emoji of the second page has to
    // be scrolled into view before its centre can be tapped.
    QPointF centreOfEmoji(int index) const
    {
        return board->scrollView()->convertPointToView(BNEmojiBoard::cellFrame(index).center(), board);
    }
};

} // namespace

TEST(EmojiBoardTest, PlacesTheFortyEmojiTheDeleteKeysAndTheDots)
{
    BoardHost host;
    BNEmojiBoard* board = host.board;
    EXPECT_EQ(BNEmojiBoard::height(), 225);
    ASSERT_EQ(board->cells().size(), 40);
    EXPECT_EQ(board->scrollView()->frame(), QRectF(0, 0, 320, 225));
    // Two pages of 320 side by side: emoji 0 to 26 on the first, 27 to 39 on the second.
    EXPECT_EQ(board->scrollView()->contentSize(), QSizeF(640, 225));
    EXPECT_TRUE(board->scrollView()->isPagingEnabled());
    EXPECT_EQ(board->scrollView()->backgroundColor().qcolor().rgb(), QColor(0x2F, 0x31, 0x34).rgb());

    // (index, x, y) of the 34-point cells.
    const std::vector<std::tuple<int, qreal, qreal>> places{
        {0, 64.0 / 3 - 6, 12},
        {6, 13 * 64.0 / 3 - 6, 12},
        {26, 11 * 64.0 / 3 - 6, 7 * 18 - 6},
        {27, 320 + 64.0 / 3 - 6, 12},
        {33, 320 + 13 * 64.0 / 3 - 6, 12},
        {39, 320 + 11 * 64.0 / 3 - 6, 3 * 18 - 6},  // row 1, column 5 of page 1
    };
    // A page has seven columns on a step of 320 / 15 = 64 / 3. The picture of column c starts at
    // (2c + 1) * 64 / 3 and that of row r at (2r + 1) * 18; the cell starts 6 points before both.
    // Emoji 26 is in row 3, column 5, so its cell is at x 11 * 64 / 3 - 6 and y 120.
    for (const auto& [index, x, y] : places) {
        SCOPED_TRACE(index);
        View* cell = board->cells()[index];
        EXPECT_NEAR(cell->x(), x, 1e-9);
        EXPECT_EQ(cell->y(), y);
        EXPECT_EQ(cell->size(), QSizeF(34, 34));
        EXPECT_EQ(cell->tag(), index);
        const auto pictures = board->emojiViews();
        EXPECT_EQ(pictures[index]->frame(), QRectF(6, 6, 22, 22));
        EXPECT_EQ(pictures[index]->frameItems(), BNEmojiCache::frameItemsForKey(BNEmojiCache::names()[index]));
    }
    ASSERT_EQ(board->deleteKeys().size(), 2);
    // The key takes the place after emoji 26, row 3 and column 6: x is 13 * 64 / 3 = 277.333 and y
    // is 7 * 18 = 126. It has no 6-point margin, unlike the cells.
    EXPECT_NEAR(board->deleteKeys()[0]->x(), 277.333, 1e-3);
    EXPECT_NEAR(board->deleteKeys()[1]->x(), 597.333, 1e-3);
    EXPECT_EQ(board->deleteKeys()[0]->y(), 126);
    EXPECT_EQ(board->deleteKeys()[0]->size(), QSizeF(22, 22));
    EXPECT_FALSE(board->deleteKeys()[0]->imageForState(ControlStateNormal).isNull());

    PageControl* dots = board->pageControl();
    EXPECT_EQ(dots->center(), QPointF(160, 165));
    EXPECT_EQ(dots->numberOfPages(), 2);
    EXPECT_EQ(dots->currentPage(), 0);
    // The dots belong to the board and not to the scroll view, so they stay in place while the
    // pages move.
    EXPECT_EQ(dots->superview(), board);
}

TEST(EmojiBoardTest, ATapAppendsTheTokenAtTheEndWhereverTheCursorIs)
{
    BoardHost host;
    host.textView->setText(QStringLiteral("好"));
    host.tapAt(host.centreOfEmoji(24));
    EXPECT_EQ(host.textView->text(), QStringLiteral("好") + kBoardSmile);

    host.textView->setText(QStringLiteral("今天很好"));
    host.textView->setSelectedRange(TextRange{2, 0});
    host.tapAt(host.centreOfEmoji(0));
    EXPECT_EQ(host.textView->text(), QStringLiteral("今天很好[生气]"));
    // The cursor was after the second character; the tap moves it to the end, behind the new
    // token.
    EXPECT_EQ(host.textView->selectedRange(), (TextRange{int(host.textView->text().size()), 0}));

    // The 140 cut never leaves half a token.
    host.textView->setText(QStringLiteral("a").repeated(138));
    // 138 + 4 units would pass 140, so the whole token is refused and the text stays as it was.
    // From 136 the result is exactly 140 and the token goes in.
    host.board->emojiPressed(24);
    EXPECT_EQ(host.textView->text(), QStringLiteral("a").repeated(138));
    host.textView->setText(QStringLiteral("a").repeated(136));
    host.board->emojiPressed(24);
    EXPECT_EQ(host.textView->text(), QStringLiteral("a").repeated(136) + kBoardSmile);
}

TEST(EmojiBoardTest, SecondPageByScrollAndByTheDots)
{
    BoardHost host;
    ScrollView* scroll = host.board->scrollView();
    // Setting the offset from code is not a finger's scroll, so the test itself makes the call
    // that reports its end and updates the dots.
    scroll->setContentOffset(QPointF(320, 0));
    host.board->scrollViewDidEndDecelerating(scroll);
    EXPECT_EQ(host.board->pageControl()->currentPage(), 1);
    // 撅嘴 (27) is now under the finger at the first place of the page.
    host.textView->setText(QString());
    host.tapAt(host.centreOfEmoji(27));
    EXPECT_EQ(host.textView->text(), QStringLiteral("[撅嘴]"));

    host.board->pageControl()->setCurrentPage(0);
    // The page is set first, because the press handler scrolls to the page the control then shows.
    host.board->pageControlPressed();
    // The scroll back may be animated in real time, so the test waits up to two seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->contentOffset().x() == 0; }, 2000));
}

TEST(EmojiBoardTest, DeleteKeyAndBackspaceCases)
{
    struct Case {
        const char* what;
        QString text;
        int cursor;
        bool deleteKey;  // else a backspace from the system keyboard
        QString expected;
        int expectedCursor;
    };
    // The token takes units 2 to 5 of this text. Cursor 6 is right behind it, 5 lies before its
    // closing bracket, and 8 is the end.
    const QString mid = QStringLiteral("ab") + kBoardSmile + QStringLiteral("cd");
    // The delete key looks at the end of the text and ignores the cursor; it removes a whole token
    // there and nothing else. A backspace works at the cursor: right after a token it takes all
    // four units, elsewhere a single character. From cursor 5 it removes one character and leaves
    // a broken token as plain text.
    const std::vector<Case> cases{
        {"key: trailing token", QStringLiteral("好") + kBoardSmile, 0, true, QStringLiteral("好"), 1},
        {"key: trailing letter stays", QStringLiteral("好a"), 2, true, QStringLiteral("好a"), 2},
        {"key: empty", QString(), 0, true, QString(), 0},
        {"key: token in the middle stays", mid, 6, true, mid, 6},
        {"backspace: token before the cursor", mid, 6, false, QStringLiteral("abcd"), 2},
        {"backspace: letter", mid, 8, false, QStringLiteral("ab") + kBoardSmile + QStringLiteral("c"), 7},
        {"backspace: inside a token", mid, 5, false, QStringLiteral("ab[微]cd"), 4},
        {"backspace: cursor elsewhere, text ends with a token", QStringLiteral("ab") + kBoardSmile, 1, false,
         QStringLiteral("b") + kBoardSmile, 0},
        {"backspace: trailing token", QStringLiteral("好") + kBoardSmile, 5, false, QStringLiteral("好"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardHost host;
        host.textView->setText(c.text);
        // The cursor is placed after the text is set, as its position counts in that text.
        host.textView->setSelectedRange(TextRange{c.cursor, 0});
        if (c.deleteKey)
            host.tapAt(host.board->scrollView()->convertPointToView(BNEmojiBoard::deleteKeyFrame(0).center(), host.board));
        else
            host.textView->deleteBackward();
        EXPECT_EQ(host.textView->text(), c.expected);
        EXPECT_EQ(host.textView->selectedRange().location, c.expectedCursor);
        // The key stays enabled even when there is nothing left to delete.
        EXPECT_TRUE(host.board->deleteKeys()[0]->isEnabled());
    }
}

TEST(EmojiBoardTest, TypingAfterATokenScrollsAndAnEmptyTextScrollsNowhere)
{
    BoardHost host;
    host.textView->becomeFirstResponder();
    host.textView->insertText(QStringLiteral("很长的一段话\n").repeated(20));
    EXPECT_GT(host.textView->contentOffsetY(), 0) << "the last character is scrolled into view";
    host.textView->setText(QStringLiteral("x"));
    host.textView->setSelectedRange(TextRange{1, 0});
    // Deleting the one letter leaves no last character to scroll to, and the board must cope with
    // that.
    host.textView->deleteBackward();
    EXPECT_EQ(host.textView->text(), QString());
}

TEST(EmojiBoardTest, PicturesPlayOnlyInAWindow)
{
    ManualClock clock;
    auto* board = new BNEmojiBoard;
    // These pointers are used through the removal and the return of the board, so the board must
    // keep its picture views all that time.
    const auto pictures = board->emojiViews();
    ASSERT_EQ(pictures.size(), 40);
    for (BNGifView* p : pictures) {
        EXPECT_FALSE(p->isAnimating());
        EXPECT_EQ(p->shownFrameIndex(), 0) << "the first frame shows before the board is up";
    }
    View window(QRectF(0, 0, 320, 568));
    window.show();
    window.addSubview(board);
    for (BNGifView* p : pictures)
        EXPECT_TRUE(p->isAnimating());
    clock.advanceMs(1000);
    int moved = 0;
    // Asks for movement in at least one picture, since a looping one may be back at its first
    // frame after a second.
    for (BNGifView* p : pictures)
        moved += p->shownFrameIndex() > 0 ? 1 : 0;
    EXPECT_GT(moved, 0);
    board->removeFromSuperview();
    for (BNGifView* p : pictures)
        EXPECT_FALSE(p->isAnimating());
    window.addSubview(board);
    for (BNGifView* p : pictures) {
        EXPECT_TRUE(p->isAnimating());
        // A return to the window starts the pictures from the first frame, not from where they
        // stopped.
        EXPECT_EQ(p->shownFrameIndex(), 0);
    }
}

TEST(EmojiBoardTest, Screenshot)
{
    BoardHost host;
    const QImage shot = host.board->renderImage(2);
    // The 320 x 249 points of the frame at scale 2.
    EXPECT_EQ(shot.size(), QSize(640, 498));
    // The picture is written to disk just when the environment variable names a directory; the
    // checks run either way.
    if (!qEnvironmentVariableIsEmpty("BOBOWO_SCREENSHOT_DIR"))
        shot.save(QDir(qEnvironmentVariable("BOBOWO_SCREENSHOT_DIR")).filePath(QStringLiteral("emoji-board.png")));
    // The board colour around the pictures, a picture inside emoji 0's cell.
    EXPECT_EQ(shot.pixelColor(4, 4), QColor(0x2F, 0x31, 0x34));
    // The middle of emoji 0's picture, which starts at (64 / 3, 18) and is 22 points wide, doubled
    // for the pixel scale. The board colour has a saturation of about 25, so a value above 100 has
    // to come from the picture.
    const QColor face = shot.pixelColor(int((64.0 / 3 + 11) * 2), (18 + 11) * 2);
    EXPECT_GT(face.saturation(), 100);
    // The delete key is drawn light on the board.
    const QRectF key = BNEmojiBoard::deleteKeyFrame(0);
    // The board colour has a lightness of about 50, so pixels above 180 belong to the key.
    // Scanning its whole frame keeps the check free of the key's exact shape.
    int light = 0;
    for (int y = int(key.top() * 2); y < int(key.bottom() * 2); ++y)
        for (int x = int(key.left() * 2); x < int(key.right() * 2); ++x)
            light += shot.pixelColor(x, y).lightness() > 180 ? 1 : 0;
    EXPECT_GT(light, 20);

    // The second page: emoji 27 to 39 and its own delete key.
    host.board->scrollView()->setContentOffset(QPointF(320, 0));
    host.board->scrollViewDidEndDecelerating(host.board->scrollView());
    const QImage second = host.board->renderImage(2);
    if (!qEnvironmentVariableIsEmpty("BOBOWO_SCREENSHOT_DIR"))
        second.save(QDir(qEnvironmentVariable("BOBOWO_SCREENSHOT_DIR")).filePath(QStringLiteral("emoji-board-page2.png")));
    // Emoji 27 stands at the same place of its page as emoji 0 does on the first, so the same
    // pixel is read again.
    EXPECT_GT(second.pixelColor(int((64.0 / 3 + 11) * 2), (18 + 11) * 2).saturation(), 60);
    EXPECT_EQ(second.pixelColor(int((64.0 / 3 + 11) * 2), (54 * 3 + 11) * 2), QColor(0x2F, 0x31, 0x34))
        << "page 2 holds only two rows";
}
