/*
 * Drives the text field, text view, search bar and toolbar with synthetic key and mouse events,
 * then checks the text, delegate calls and geometry that result. Each test first builds a shown,
 * activated top-level view and places its control in it, since typed keys need focus. Edits pass
 * through a delegate that records the proposal and gives a verdict, so the tests can compare what
 * was asked with what reached the text. Delegates are locals declared after the window and so die
 * before it, which is why they are detached at the end of a test.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/Bars.h"
#include "platform/ui/TextInput.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// Refuses digits; records what it was asked.
struct NoDigits : TextFieldDelegate, TextViewDelegate {
    // Filled before the verdict is given, so refused edits appear here too. Text fields and text
    // views share this list and the counters.
    QList<std::pair<TextRange, QString>> asked;
    int began = 0, ended = 0, returned = 0, changed = 0;
    // One digit condemns the whole string. An empty string passes, which lets deletions through,
    // as they arrive with empty replacement text.
    bool refuse(const QString& s) const
    {
        for (QChar c : s)
            if (c.isDigit())
                return true;
        return false;
    }
    bool textFieldShouldChangeCharacters(TextField*, TextRange r, const QString& s) override
    {
        asked.append({r, s});
        return !refuse(s);
    }
    void textFieldDidBeginEditing(TextField*) override { ++began; }
    void textFieldDidEndEditing(TextField*) override { ++ended; }
    bool textFieldShouldReturn(TextField*) override
    {
        ++returned;
        return true;
    }
    bool textViewShouldChangeText(TextView*, TextRange r, const QString& s) override
    {
        asked.append({r, s});
        // A newline is refused here but not for text fields, so Return cannot add a line to a text
        // view.
        return !refuse(s) && s != QStringLiteral("\n");
    }
    void textViewDidChange(TextView*) override { ++changed; }
    void textViewDidBeginEditing(TextView*) override { ++began; }
};

// The white background matters to the placeholder test, which counts darker pixels against it.
struct Window {
    View root{QRectF(0, 0, 320, 200)};
    Window()
    {
        root.setBackgroundColor(Color::whiteColor());
        root.show();
        // Activation is waited for because focus, and with it begin and end of editing, depends on
        // the active window. The result is discarded, so a timeout does not itself fail the test.
        QApplication::setActiveWindow(&root);
        (void)QTest::qWaitForWindowActive(&root);
    }
};

} // namespace

TEST(TextFieldTest, DelegateCanRefuseTypedText)
{
    Window w;
    auto* field = new TextField(QRectF(10, 10, 200, 30), &w.root);
    NoDigits d;
    field->setDelegate(&d);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(d.began, 1);
    QTest::keyClicks(field->editor(), QStringLiteral("ab1c"));
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    // One question per key, including the refused "1". This is an ASSERT because the list is
    // indexed next.
    ASSERT_EQ(d.asked.size(), 4);
    // A range is a position and a length: after "ab", the "1" is offered at 2 and replaces
    // nothing.
    EXPECT_EQ(d.asked[2].first, (TextRange{2, 0}));
    EXPECT_EQ(d.asked[2].second, QStringLiteral("1"));
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    // Backspace on "abc" asks to replace one character at 2, the "c", with an empty string.
    EXPECT_EQ(d.asked.last().first, (TextRange{2, 1}));
    EXPECT_EQ(d.asked.last().second, QString());
    // Text inserted from code is held to the delegate's verdict as well, so the "9" leaves "ab"
    // unchanged.
    field->insertText(QStringLiteral("9"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    field->insertText(QStringLiteral("啵"));
    EXPECT_EQ(field->text(), QStringLiteral("ab啵"));
    int exits = 0;
    field->addAction(ControlEventEditingDidEndOnExit, [&](Control*) { ++exits; });
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(d.returned, 1);
    EXPECT_EQ(exits, 1);
    // The count below is still 1 after both Return and this call, so together they end editing
    // once.
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(d.ended, 1);
    EXPECT_FALSE(field->isEditing());
    field->setDelegate(nullptr);
}

TEST(TextFieldTest, PlaceholderSecureEntryAndClearButton)
{
    Window w;
    auto* field = new TextField(QRectF(10, 10, 200, 30), &w.root);
    field->setPlaceholder(QStringLiteral("请输入密码"));
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->editor()->echoMode(), QLineEdit::Password);
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setText(QStringLiteral("secret"));
    // Having text is not enough: in WhileEditing mode the button stays hidden until the field is
    // first responder.
    EXPECT_FALSE(field->clearButtonVisible());
    field->becomeFirstResponder();
    EXPECT_TRUE(field->clearButtonVisible());
    // The text must be empty for the placeholder to show in the rendering below.
    field->clear();
    EXPECT_TRUE(field->text().isEmpty());
    // The placeholder is painted through the view tree.
    field->resignFirstResponder();
    field->setSecureTextEntry(false);
    // At scale 1.0 a pixel matches a view unit, so the loops can use the field's frame directly: x
    // 10 to 209, y 10 to 39.
    const QImage img = w.root.renderImage(1.0);
    int dark = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 210; ++x)
            if (qGray(img.pixel(x, y)) < 240)
                ++dark;
    // A loose bound, so the check does not depend on the exact glyph shapes of the font.
    EXPECT_GT(dark, 20);
}

TEST(TextViewTest, DelegateCanRefuseAnEditAndHearsChanges)
{
    Window w;
    auto* tv = new TextView(QRectF(10, 50, 200, 80), &w.root);
    NoDigits d;
    tv->setDelegate(&d);
    EXPECT_TRUE(tv->becomeFirstResponder());
    QTest::keyClicks(tv->editor(), QStringLiteral("hi2u"));
    EXPECT_EQ(tv->text(), QStringLiteral("hiu"));
    QTest::keyClick(tv->editor(), Qt::Key_Return);
    EXPECT_EQ(tv->text(), QStringLiteral("hiu"));  // the return key refused too
    EXPECT_EQ(d.asked.last().second, QStringLiteral("\n"));
    // "h", "i" and "u" count; the refused "2" and Return do not.
    EXPECT_EQ(d.changed, 3);
    tv->setText(QStringLiteral("from code"));
    EXPECT_EQ(d.changed, 3);  // not an edit by the member
    // Selects "from", so the insertion replaces it and leaves the caret after "to"; deleting
    // backward then removes the "o".
    tv->setSelectedRange(TextRange{0, 4});
    tv->insertText(QStringLiteral("to"));
    EXPECT_EQ(tv->text(), QStringLiteral("to code"));
    tv->deleteBackward();
    EXPECT_EQ(tv->text(), QStringLiteral("t code"));
    tv->setDelegate(nullptr);
}

TEST(TextViewTest, CustomInputViewAndScrollingARangeIntoView)
{
    Window w;
    auto* tv = new TextView(QRectF(10, 50, 200, 40), &w.root);
    auto* board = new View(QRectF(0, 0, 320, 216));
    int reloads = 0, focus = 0;
    // Connected before the input view is set, so the count of 1 shows that neither setting it nor
    // gaining focus emits this signal.
    QObject::connect(tv, &TextView::inputViewsReloaded, [&] { ++reloads; });
    QObject::connect(tv, &TextView::didBecomeFirstResponder, [&] { ++focus; });
    tv->setInputView(board);
    tv->becomeFirstResponder();
    tv->reloadInputViews();
    EXPECT_EQ(tv->inputView(), board);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(focus, 1);
    QString lines;
    for (int i = 0; i < 30; ++i)
        lines += QStringLiteral("第%1行\n").arg(i);
    tv->setText(lines);
    // Puts the caret at the top, giving a known offset of 0 before the scroll.
    tv->setSelectedRange(TextRange{0, 0});
    EXPECT_EQ(tv->contentOffsetY(), 0);
    // The last line, "第29行" plus its newline, is 5 characters long, so this range covers its first
    // character. Scrolling there must leave the selection at the start.
    tv->scrollRangeToVisible(TextRange{int(lines.size()) - 5, 1});
    EXPECT_GT(tv->contentOffsetY(), 100);
    EXPECT_EQ(tv->selectedRange(), (TextRange{0, 0}));
    delete board;
}

TEST(SearchBarTest, DelegateHearsTextSearchCancelAndScope)
{
    Window w;
    struct D : SearchBarDelegate {
        QStringList log;
        void searchBarTextDidChange(SearchBar*, const QString& t) override { log << QStringLiteral("text:") + t; }
        void searchBarSearchButtonClicked(SearchBar*) override { log << QStringLiteral("search"); }
        void searchBarCancelButtonClicked(SearchBar*) override { log << QStringLiteral("cancel"); }
        bool searchBarShouldBeginEditing(SearchBar*) override { return allow; }
        void searchBarSelectedScopeButtonIndexDidChange(SearchBar*, int i) override
        {
            log << QStringLiteral("scope:%1").arg(i);
        }
        // Starts as false so the first attempt to take focus is refused; the test then flips it
        // and tries again.
        bool allow = false;
    } d;
    auto* bar = new SearchBar(QRectF(0, 0, 320, 88), &w.root);
    bar->setDelegate(&d);
    bar->setPlaceholder(QStringLiteral("搜索啵友"));
    bar->setScopeButtonTitles({QStringLiteral("昵称"), QStringLiteral("啵啵号")});
    bar->setShowsScopeBar(true);
    bar->setShowsCancelButton(true);
    // Forces layout now, because the click positions below are read from the subviews' geometry.
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->becomeFirstResponder());
    d.allow = true;
    EXPECT_TRUE(bar->becomeFirstResponder());
    bar->searchField()->insertText(QStringLiteral("豆豆"));
    QTest::keyClick(bar->searchField()->editor(), Qt::Key_Return);
    // Converting to a null view gives coordinates in the root, where the click is sent, so the
    // event has to find the button by position.
    const QPointF cancel = bar->cancelButton()->convertPointToView(bar->cancelButton()->bounds().center(), nullptr);
    QTest::mouseClick(&w.root, Qt::LeftButton, {}, cancel.toPoint());
    const QPointF scope1 = bar->scopeBar()->convertPointToView(bar->scopeBar()->segmentRect(1).center(), nullptr);
    QTest::mouseClick(&w.root, Qt::LeftButton, {}, scope1.toPoint());
    EXPECT_EQ(d.log, (QStringList{"text:豆豆", "search", "cancel", "scope:1"}));
    EXPECT_EQ(bar->selectedScopeButtonIndex(), 1);
    // The height passed in is 0, yet 88 comes back with the scope bar showing.
    EXPECT_EQ(bar->sizeThatFits(QSizeF(320, 0)), QSizeF(320, 88));
    bar->setDelegate(nullptr);
}

TEST(ToolbarTest, FlexibleSpaceSpreadsItemsAndAppearanceSetsTitles)
{
    Window w;
    TitleTextAttributes look;
    look.color = QColor(0xF9, 0x6B, 0x61);
    look.font = Font::systemFont(15);
    // The appearance is set on the class, not on one item, so it is in place before the items are
    // created.
    BarButtonItem::setAppearanceTitleTextAttributes(look, ControlStateNormal);
    auto* bar = new Toolbar(QRectF(0, 156, 320, 44), &w.root);
    int done = 0;
    auto* left = new BarButtonItem(QStringLiteral("相册"), BarButtonItemStyle::Plain);
    auto* space = new BarButtonItem(BarButtonSystemItem::FlexibleSpace);
    auto* right = new BarButtonItem(BarButtonSystemItem::Done, [&](BarButtonItem*) { ++done; });
    bar->setItems({left, space, right});
    bar->layoutIfNeeded();
    View* lv = bar->viewForItem(left);
    View* rv = bar->viewForItem(right);
    ASSERT_TRUE(lv && rv);
    // A flexible space has no view of its own; it shows only as the gap that pushes the Done item
    // to the right edge.
    EXPECT_EQ(bar->viewForItem(space), nullptr);
    EXPECT_DOUBLE_EQ(lv->x(), 12);
    // Both ends keep a margin of 12; the tolerance allows for fractional item widths.
    EXPECT_NEAR(rv->x() + rv->width(), 320 - 12, 0.01);
    auto* lb = qobject_cast<Button*>(lv);
    ASSERT_TRUE(lb);
    EXPECT_EQ(lb->titleColorForState(ControlStateNormal), QColor(0xF9, 0x6B, 0x61));
    EXPECT_EQ(lb->titleLabel()->font().pointSize(), 15);
    const QPointF at = rv->convertPointToView(rv->bounds().center(), nullptr);
    QTest::mouseClick(&w.root, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(done, 1);
    // Puts back empty attributes so that this look does not carry over into later tests in the
    // same process.
    BarButtonItem::setAppearanceTitleTextAttributes(TitleTextAttributes{}, ControlStateNormal);
}
