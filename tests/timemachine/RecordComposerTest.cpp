// The record composer pushed over the own timeline against the fixture
// service: the title rule, the time label and the date sheet on the manual
// clock, the record's day in a fixed zone, emoji tokens and the placeholder,
// the bar and panel around the keyboard at both screen heights (kept as
// shots), pictures and videos, and a submitted record reaching the service
// and the own timeline.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/interaction/Keyboard.h"
#include "publish/VBPublishModel.h"
#include "publish/VBRecordPublishEntity.h"
#include "tests/support/ShotSupport.h"
#include "timemachine/compose/VBPublishSuperVC.h"
#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiTokens.h"
#include "widgets/BNGifView.h"

#include <QFile>
#include <QTemporaryDir>

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;

namespace {

// The account that openOwnTimeline logs in. The two names below it are request kinds, passed to
// count() to tell how often the service was asked.
constexpr qint64 kOwner = 1001;
const QString kMine = QStringLiteral("timeline/mine");
const QString kAdd = QStringLiteral("entity/addEntity");

// A picture of one flat colour. The tests give each picture its own size, so the size read back
// from an entity tells which picture it carries.
QImage picture(int width = 400, int height = 300, QColor colour = QColor(0x88, 0xCC, 0xEE))
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// The publish queue, the device time zone and the logged-in user are reached through static calls,
// so what one test sets there would still stand in the next. The helpers below return null instead
// of stopping the test, so each caller asserts on what it gets.
class RecordComposerTest : public TimelineScreensTest {
protected:
    void TearDown() override
    {
        // Empties the queue, since a record left in it would be counted by the next test. The
        // second condition ends the loop once a cancel is under way, when the count may stay above
        // zero and the loop would otherwise spin without end.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        // A default-constructed QTimeZone is an invalid one; it replaces the fixed zone that some
        // tests set.
        Dates::setDeviceTimeZone(QTimeZone());
        TimelineScreensTest::TearDown();
    }
    // The own timeline as the stack's root, its first load ended.
    MyTimeMachineVC* openOwnTimeline()
    {
        logIn(kOwner);
        // Counted before the controller exists, so that its first load is number before + 1 even
        // if the request goes out while the view loads.
        const int before = count(kMine);
        auto* mine = new MyTimeMachineVC;
        m_navi->setViewControllers({mine}, false);
        mine->view()->layoutIfNeeded();
        EXPECT_TRUE(loadsEnded(mine->timeline(), kMine, before + 1));
        return mine;
    }
    // The composer as a chooser opens it: by class name, its properties
    // set before it loads, pushed on the stack.
    VBPublishSuperVC* openComposer(int ecode, qint64 cateId, const QString& title = QString())
    {
        // The registry hands back a plain ViewController, so the cast below also proves that the
        // name is bound to the composer.
        ViewController* screen = ScreenRegistry::create(QStringLiteral("VBPublishSuperVC"));
        auto* page = qobject_cast<VBPublishSuperVC*>(screen);
        EXPECT_TRUE(page);
        // An ASSERT macro returns void and cannot stand in a function with a result, hence the
        // expectation, the null return and the ASSERT_TRUE in each calling test.
        if (!page)
            return nullptr;
        // Asking for view() would load the page, so the properties have to be set before the
        // layout call further down.
        EXPECT_FALSE(page->isViewLoaded());
        EXPECT_TRUE(ScreenRegistry::set(page, "ecode", ecode));
        EXPECT_TRUE(ScreenRegistry::set(page, "cateId", cateId));
        // The test is for null, not for empty: a caller that leaves the title out never sets the
        // property, while an empty but non-null string would still be set.
        if (!title.isNull()) {
            EXPECT_TRUE(ScreenRegistry::set(page, "title", title));
        }
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        return page;
    }
    std::shared_ptr<VBRecordPublishEntity> queued() const
    {
        // The cast gives null both for an empty queue and for a first item that is no record, so a
        // true result says both that something is queued and that it is a record.
        return std::dynamic_pointer_cast<VBRecordPublishEntity>(VBPublishModel::currentPublishItem());
    }
    QStringList tipTexts() const
    {
        // Collects the text of each tip now in the window, so a test can compare the whole list
        // and also catch a tip too many.
        QStringList out;
        for (VBPoboTipsView* t : m_window->findChildren<VBPoboTipsView*>())
            out << t->text();
        return out;
    }
    void clearTips()
    {
        // findChildren returns a list of its own, so deleting the views while going through it
        // does not disturb the loop. They are deleted at once, not later, so the next search no
        // longer finds them.
        for (VBPoboTipsView* t : m_window->findChildren<VBPoboTipsView*>())
            delete t;
        for (VBPoboOperateTipsView* t : m_window->findChildren<VBPoboOperateTipsView*>())
            delete t;
    }
    // Sends the event straight to the button's targets, with no touch and no hit test, so a press
    // works wherever the button lies on the page.
    static void press(Button* b) { b->sendActionsForControlEvents(ControlEventTouchUpInside); }
    // A small file standing for a chosen movie.
    QUrl movie()
    {
        // The folder belongs to the fixture, so the file stays readable for as long as the test
        // runs.
        const QString path = m_dir.filePath(QStringLiteral("movie.mp4"));
        // The file is closed, and its bytes written out, when f goes out of scope at the return.
        // The bytes are no playable video; the tests use only the address.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(4096, 'm'));
        return QUrl::fromLocalFile(path);
    }
    // The text expected from pressing the emoji at that index on the board, as in emojiPressed(0)
    // and token(0).
    static QString token(int index) { return BNEmojiTokens::token(BNEmojiCache::names().value(index)); }
    // The own timeline's record titled so, or nothing.
    static std::shared_ptr<VBTimelinePointEntity> recordOn(TimelineList* list, const QString& title)
    {
        // Entries of other kinds fail the cast and are passed over. The first match wins, and null
        // means not listed yet, which lets waitFor poll on this method.
        for (const auto& entry : list->array())
            if (auto record = std::dynamic_pointer_cast<VBTimelinePointEntity>(entry); record && record->title == title)
                return record;
        return nullptr;
    }
    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

// The three properties are set by name on a page that has not loaded, then read back through its
// getters and its views, so a renamed property or one read too early fails here.
TEST_F(RecordComposerTest, TheChoosersPropertiesAreReadWhenThePageLoads)
{
    openOwnTimeline();
    VBPublishSuperVC* page = openComposer(3, 31, QStringLiteral("狂犬疫苗"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->ecode().toInt(), 3);
    EXPECT_EQ(page->cateId().toLongLong(), 31);
    EXPECT_EQ(page->recordTitle(), QStringLiteral("狂犬疫苗"));
    // The category's title is the record's; the page itself is "发布".
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("发布"));
    EXPECT_EQ(page->titleTextField()->text(), QStringLiteral("狂犬疫苗"));
    // A title handed in locks the field. Without one it can be edited, as the title rule test
    // checks.
    EXPECT_FALSE(page->titleTextField()->isEnabled());
    // The other views are measured from the bottom edge of this block, so a change of its height
    // moves them along without breaking the checks below.
    EXPECT_EQ(page->contentbgView()->y(), 64);
    EXPECT_EQ(page->contentTextView()->y(), page->contentbgView()->frame().bottom());
    EXPECT_EQ(page->halvingLineView()->y(), page->contentbgView()->frame().bottom());
    EXPECT_EQ(page->placeholderLab()->y(), page->contentbgView()->frame().bottom() + 5);
    EXPECT_EQ(page->placeholderLab()->text(), QStringLiteral("在这里添加记录"));
}

// The limit counts UTF-16 units. Whatever is inserted is cut to the room left, and a surrogate
// pair that fits only by half is dropped whole.
TEST_F(RecordComposerTest, TheTitleRuleCutsAtEighteenUnitsAndNeverSplitsAPair)
{
    openOwnTimeline();
    const QString pair = QString::fromUtf8("\xF0\x9F\x90\xB6"); // two UTF-16 units
    // Twenty-five characters of one UTF-16 unit each, so left(n) gives n units and n characters
    // alike.
    const QString han = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
    struct Row {
        const char* name;
        QString before;
        QString typed;
        QString after;
    };
    // The paste onto a start keeps 2 + 16 = 18 units. The pair after 16 units ends exactly at 18
    // and fits; after 17 units only its first half would fit, so the text stays at 17.
    const QList<Row> rows{
        {"the 18th unit typed", han.left(17), QStringLiteral("x"), han.left(17) + QStringLiteral("x")},
        {"a 19th unit typed", han.left(18), QStringLiteral("x"), han.left(18)},
        {"a 25-character paste", QString(), han, han.left(18)},
        {"a paste onto a start", QStringLiteral("ab"), han, QStringLiteral("ab") + han.left(16)},
        {"a pair at the 17th place", han.left(16), pair, han.left(16) + pair},
        {"a pair at the 18th place", han.left(17), pair, han.left(17)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new page for each row, so no text carries over. It is opened without a title because
        // only then can the field be edited.
        VBPublishSuperVC* page = openComposer(4, -1);
        ASSERT_TRUE(page);
        TextField* field = page->titleTextField();
        EXPECT_TRUE(field->isEnabled());
        EXPECT_TRUE(field->text().isEmpty());
        // setText only lays down the start; the insertText that follows is the edit the rule is
        // tested on.
        field->setText(row.before); // the cursor stands at the end
        field->insertText(row.typed);
        EXPECT_EQ(field->text(), row.after);
        EXPECT_LE(field->text().size(), 18);
        // A return always goes through.
        EXPECT_TRUE(page->textFieldShouldChangeCharacters(field, TextRange{int(field->text().size()), 0},
                                                          QStringLiteral("\n")));
        m_navi->popViewController(false);
    }
    // A preset title is shown whole, whatever its length.
    VBPublishSuperVC* preset = openComposer(2, 21, han);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->titleTextField()->text(), han);
}

// One instant is read in a fixed zone, because the label and the record's day both depend on which
// local day it falls on.
TEST_F(RecordComposerTest, TheTimeLabelNamesTheKindAndTheRecordDayIsTodaysLocalMidnight)
{
    // Shanghai is eight hours ahead of UTC, so 20:00 on the 20th is 04:00 on the 21st. Without a
    // fixed zone the expected day would hang on the machine that runs the test.
    Dates::setDeviceTimeZone(QTimeZone("Asia/Shanghai"));
    // 20 May 2014, 20:00 UTC: already the 21st in Shanghai.
    ManualClock clock(QDateTime(QDate(2014, 5, 20), QTime(20, 0), Qt::UTC));
    struct Row {
        int ecode;
        const char* prefix;
    };
    // Kinds 1 to 3 have a caption of their own; 4 and 0 both get the plain one.
    const QList<Row> rows{{1, "生病时间: "}, {2, "用药时间: "}, {3, "注射时间: "}, {4, "时间: "}, {0, "时间: "}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ecode);
        VBPublishSuperVC* page = openComposer(row.ecode, 7);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->ecodeTimeLab()->text(), QString::fromUtf8(row.prefix) + QStringLiteral("2014-05-21"));
        m_navi->popViewController(false);
    }
    EXPECT_EQ(VBPublishSuperVC::getCurrentTime(), QStringLiteral("2014-05-21"));
    VBPublishSuperVC* page = openComposer(3, 31, QStringLiteral("狂犬疫苗"));
    ASSERT_TRUE(page);
    // Untouched, the record is of 21 May 00:00 in Shanghai: 20 May 16:00 UTC.
    const double midnight = double(QDateTime(QDate(2014, 5, 20), QTime(16, 0), Qt::UTC).toMSecsSinceEpoch());
    // Comparing doubles for equality is sound here: milliseconds since 1970 are whole numbers far
    // below 2 to the power 53, so a double holds them exactly.
    EXPECT_EQ(page->realtime(), midnight);
    // The entity made for publishing has to carry the same instant as the page, although nobody
    // has opened the date sheet.
    EXPECT_EQ(page->publishEntity()->realtime(), midnight);
}

// The sheet reads the clock when it opens, and that reading sets its first day, its latest day and
// the time of day given to the chosen date. The clock is moved between the steps to tell this
// apart from reading it at the confirm.
TEST_F(RecordComposerTest, TheDateSheetOpensAtTodayEachTimeAndOnlyItsConfirmTakesADay)
{
    // With the device on UTC, the local day and time read the same as the instants written in this
    // test.
    Dates::setDeviceTimeZone(QTimeZone("UTC"));
    ManualClock clock(QDateTime(QDate(2014, 5, 20), QTime(9, 30), Qt::UTC));
    VBPublishSuperVC* page = openComposer(3, 31, QStringLiteral("狂犬疫苗"));
    ASSERT_TRUE(page);
    const qreal h = page->view()->height();
    press(page->recordTimeBtn());
    PetChooserSheet* sheet = page->pickerView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->frame(), QRectF(0, h - 206, 320, 206));
    EXPECT_EQ(sheet->superview(), page->view());
    ASSERT_TRUE(sheet->datePicker());
    EXPECT_EQ(sheet->datePicker()->maximumDate(), QDate(2014, 5, 20));
    EXPECT_EQ(sheet->datePicker()->date(), QDate(2014, 5, 20));
    // The record-time button put the bar back at the bottom, nothing under it.
    EXPECT_EQ(page->buttonbgView()->y(), h - 45);
    EXPECT_TRUE(page->publishActionView()->isHidden());
    // 418 is 209 + 45 + 164, the sum the keyboard test uses for an open panel. The text gets that
    // short height although the bar is down at h - 45, because the sheet covers the lowest 206
    // points.
    EXPECT_EQ(page->contentTextView()->height(), h - 418);

    // A later day turns back to today.
    sheet->datePicker()->setDate(QDate(2014, 6, 1));
    EXPECT_EQ(sheet->datePicker()->date(), QDate(2014, 5, 20));
    sheet->datePicker()->setDate(QDate(2014, 5, 2));
    // The day keeps the time the sheet opened at.
    clock.advanceMs(60 * 1000);
    // The clock now stands at 09:31, so the 09:30 expected below can only come from the opening of
    // the sheet.
    sheet->confirm();
    EXPECT_FALSE(page->pickerView());
    EXPECT_EQ(page->ecodeTimeLab()->text(), QStringLiteral("注射时间: 2014-05-02"));
    EXPECT_EQ(page->recordDate(), QDateTime(QDate(2014, 5, 2), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(page->realtime(), double(QDateTime(QDate(2014, 5, 2), QTime(9, 30), Qt::UTC).toMSecsSinceEpoch()));

    // A day later the sheet opens at the new today, not at the chosen day;
    // a cancel keeps the confirmed day.
    clock.setNow(QDateTime(QDate(2014, 5, 21), QTime(8, 0), Qt::UTC));
    // Called directly instead of through the button; the first opening above has already covered
    // the press.
    page->recordTimeBtnAction();
    sheet = page->pickerView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->datePicker()->date(), QDate(2014, 5, 21));
    EXPECT_EQ(sheet->datePicker()->maximumDate(), QDate(2014, 5, 21));
    // Moves the picker before the cancel, so that a cancel which took the picker's day would show
    // up as 1 April.
    sheet->datePicker()->setDate(QDate(2014, 4, 1));
    sheet->cancel();
    EXPECT_FALSE(page->pickerView());
    EXPECT_EQ(page->ecodeTimeLab()->text(), QStringLiteral("注射时间: 2014-05-02"));
    EXPECT_EQ(page->recordDate().date(), QDate(2014, 5, 2));

    // Opening twice leaves one sheet.
    page->brithButPress();
    page->brithButPress();
    int onPage = 0;
    // Counts the sheets among the subviews, because pickerView() gives one sheet at most and could
    // not show a second one left behind.
    for (View* v : page->view()->subviews())
        onPage += qobject_cast<PetChooserSheet*>(v) ? 1 : 0;
    EXPECT_EQ(onPage, 1);
}

// Deleting looks at the end of the text only: it must close with a bracket and have an opening
// bracket exactly four units from the end, and then those four units go. What stands between the
// brackets does not matter.
TEST_F(RecordComposerTest, TokensGoAtTheEndAndTheDeleteKeyTakesOnlyATokenThatEndsTheText)
{
    openOwnTimeline();
    VBPublishSuperVC* page = openComposer(1, 11, QStringLiteral("感冒"));
    ASSERT_TRUE(page);
    BNEmojiBoard* board = page->emojiBoard();
    ASSERT_TRUE(board);
    // Checked first because first() must not be called on an empty list.
    ASSERT_FALSE(board->deleteKeys().isEmpty());
    TextView* text = page->contentTextView();
    EXPECT_EQ(board->textView(), text);

    // Into the empty text: the placeholder goes; deleting it brings it back.
    board->emojiPressed(0);
    EXPECT_EQ(text->text(), token(0));
    EXPECT_TRUE(page->placeholderLab()->text().isEmpty());
    board->emojiDeleteButtonPressed(board->deleteKeys().first());
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(page->placeholderLab()->text(), QStringLiteral("在这里添加记录"));

    // A token goes at the end wherever the cursor stands, and no length cuts the text.
    const QString long150 = QString(150, QChar(u'字'));
    text->setText(long150);
    // With the cursor at the start, a token put in at the cursor would land before the 150
    // characters instead of after them.
    text->setSelectedRange(TextRange{0, 0});
    board->emojiPressed(1);
    EXPECT_EQ(text->text(), long150 + token(1));

    struct Row {
        const char* name;
        QString before;
        QString after;
    };
    // In "ab[xy]" the unit four from the end is the opening bracket, so "ab" remains. In "abcd]"
    // it is "b", so nothing goes. "a]" has only two units, so there is no such place to look at
    // and the text must come through unharmed.
    const QList<Row> rows{
        {"a token at the end", QStringLiteral("ab") + token(2), QStringLiteral("ab")},
        {"any bracketed pair at the end", QStringLiteral("ab[xy]"), QStringLiteral("ab")},
        {"a closing bracket, shorter than a token", QStringLiteral("a]"), QStringLiteral("a]")},
        {"no opening bracket four from the end", QStringLiteral("abcd]"), QStringLiteral("abcd]")},
        {"no closing bracket at the end", token(2) + QStringLiteral("x"), token(2) + QStringLiteral("x")},
        {"empty", QString(), QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        text->setText(row.before);
        board->emojiDeleteButtonPressed(board->deleteKeys().first());
        EXPECT_EQ(text->text(), row.after);
        // The key stays enabled even when there was nothing for it to delete.
        EXPECT_TRUE(board->deleteKeys().first()->isEnabled());
        // The two sides are opposites: the placeholder has text exactly when the record has none.
        EXPECT_EQ(page->placeholderLab()->text().isEmpty(), !row.after.isEmpty());
    }

    // Typing shows and hides the placeholder too.
    text->setText(QString());
    // insertText and deleteBackward are the text view's own editing calls, so this path does not
    // go through the board.
    text->insertText(QStringLiteral("x"));
    EXPECT_EQ(text->text(), QStringLiteral("x"));
    EXPECT_TRUE(page->placeholderLab()->text().isEmpty());
    text->deleteBackward();
    EXPECT_EQ(page->placeholderLab()->text(), QStringLiteral("在这里添加记录"));
}

// The last choice decides the kind, 1 for a picture and 2 for a video, and must clear what the
// earlier choice left. The entity is asked for again after each choice.
TEST_F(RecordComposerTest, APictureThenAVideoIsAVideoAndAPictureAfterwardsIsAPictureAgain)
{
    openOwnTimeline();
    VBPublishSuperVC* page = openComposer(4, 3, QStringLiteral("我的生日"));
    ASSERT_TRUE(page);
    // Nothing chosen: a picture record without a picture.
    auto none = page->publishEntity();
    EXPECT_EQ(none->type(), 1);
    EXPECT_TRUE(none->thumbnail().isNull());
    EXPECT_TRUE(none->movieURL().isEmpty());
    EXPECT_TRUE(none->text().isEmpty());

    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(picture(400, 300)));
    EXPECT_EQ(page->publishEntity()->type(), 1);
    EXPECT_EQ(page->publishEntity()->thumbnail().pixels().size(), QSize(400, 300));

    const QUrl file = movie();
    // This frame is 64 by 48, so a thumbnail of 400 by 300 afterwards would be the earlier picture
    // left in place.
    page->movieChosen(picture(64, 48, QColor(0x33, 0x33, 0x33)), file);
    auto video = page->publishEntity();
    EXPECT_EQ(video->type(), 2);
    EXPECT_EQ(video->movieURL(), file);
    EXPECT_EQ(video->thumbnail().pixels().size(), QSize(64, 48));
    EXPECT_EQ(page->movieURL(), file);

    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(picture(200, 100)));
    auto back = page->publishEntity();
    EXPECT_EQ(back->type(), 1);
    // An address left over from the video would make a picture record carry a movie.
    EXPECT_TRUE(back->movieURL().isEmpty());
    EXPECT_EQ(back->thumbnail().pixels().size(), QSize(200, 100));

    // A video whose frame could not be read goes without a picture.
    page->movieChosen(QImage(), file);
    auto frameless = page->publishEntity();
    EXPECT_EQ(frameless->type(), 2);
    EXPECT_EQ(frameless->movieURL(), file);
    EXPECT_TRUE(frameless->thumbnail().isNull());
}

// Each row sets the login and the title, submits, and checks all the outcomes together: the tip's
// text, the login tip, the queue, and whether the page leaves.
TEST_F(RecordComposerTest, SubmitChecksTheLoginThenAnEmptyTitleAndABlankTitlePasses)
{
    struct Row {
        const char* name;
        bool loggedIn;
        QString title;
        QString tip;
        bool login;
        bool queued;
    };
    // The title of two spaces is queued as it stands: only an empty title is stopped, and nothing
    // is trimmed.
    const QList<Row> rows{
        {"an empty title", true, QString(), VBPublishSuperVC::kNoTitleTip, false, false},
        {"a blank title", true, QStringLiteral("  "), QString(), false, true},
        {"logged out", false, QStringLiteral("第一次洗澡"), QString(), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The user is set or cleared for every row, so no row depends on the one before it.
        if (row.loggedIn)
            logIn(kOwner);
        else
            VovePortal::share().setUser(nullptr);
        VBPublishSuperVC* page = openComposer(4, -1);
        ASSERT_TRUE(page);
        page->titleTextField()->setText(row.title);
        press(page->rightNaviButton());
        EXPECT_EQ(tipTexts(), row.tip.isEmpty() ? QStringList() : QStringList{row.tip});
        EXPECT_EQ(m_window->findChildren<VBPoboOperateTipsView*>().size(), row.login ? 1 : 0);
        EXPECT_EQ(VBPublishModel::publishTaskCount(), row.queued ? 1 : 0);
        if (row.login) {
            // The tip's confirm opens the gate for this page, which then waits.
            page->confirmButtonAction();
            // The gate remembers this page as the target of its callback.
            EXPECT_EQ(VovePortal::share().loginCallback().target(), page);
        }
        if (row.queued) {
            ASSERT_TRUE(queued());
            EXPECT_EQ(queued()->title(), QStringLiteral("  "));
            // The page leaves with an animation, so the stack is read only after the transition
            // has ended.
            ASSERT_TRUE(waitFor([&] { return !m_navi->isTransitioning() && m_navi->viewControllers().size() == 1; }));
        } else {
            EXPECT_EQ(top(), page);
        }
        // The record queued by this row is cancelled, so that the next row's count of tasks starts
        // from zero.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        // Lets events that are still pending run before the tips are cleared and the next row
        // begins.
        testing_support::spin(50);
        clearTips();
        // Takes down the page in the rows where the submit was refused and it stayed on top.
        m_navi->popToRootViewController(false);
    }
}

// Follows one record the whole way: from the composer into the queue, from the queue to the
// service, and from the service back into the timeline's list.
TEST_F(RecordComposerTest, ASubmittedRecordReachesTheServiceAndShowsOnTheOwnTimeline)
{
    MyTimeMachineVC* mine = openOwnTimeline();
    ASSERT_TRUE(mine);
    // The title must not be listed beforehand, or the wait at the end could be met by an older
    // record.
    EXPECT_FALSE(recordOn(mine->timeline(), QStringLiteral("打完针很乖")));
    VBPublishSuperVC* page = openComposer(4, -1);
    ASSERT_TRUE(page);
    page->titleTextField()->setText(QStringLiteral("打完针很乖"));
    page->emojiBoard()->emojiPressed(0);
    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(picture()));
    // Read before the press, because the page leaves the stack on submit and should not be used
    // after that.
    const double realtime = page->realtime();
    const int asked = count(kAdd);

    press(page->rightNaviButton());
    // Queued, and the page leaves to the root at once, before any upload.
    ASSERT_TRUE(queued());
    EXPECT_EQ(queued()->type(), 1);
    EXPECT_EQ(queued()->text(), token(0));
    EXPECT_EQ(queued()->ecode().toInt(), 4);
    EXPECT_EQ(queued()->cateId().toInt(), -1);
    ASSERT_TRUE(waitFor([&] { return !m_navi->isTransitioning() && top() == mine; }));
    EXPECT_EQ(m_navi->viewControllers().size(), 1);

    // The upload runs after the page has gone, so the request is waited for and not expected at
    // once.
    ASSERT_TRUE(waitFor([&] { return count(kAdd) > asked; }));
    const fixture::DecodedRequest sent = service().requests(kAdd).last();
    // The queued entity's type 1 goes out as the word "pic".
    EXPECT_EQ(sent.business.value("itemtype").toString(), QStringLiteral("pic"));
    EXPECT_EQ(sent.business.value("title").toString(), QStringLiteral("打完针很乖"));
    EXPECT_EQ(sent.business.value("info").toString(), token(0));
    // Going through a variant reads the number whether it was sent as a number or as a string of
    // digits.
    EXPECT_EQ(sent.business.value("ecode").toVariant().toInt(), 4);
    EXPECT_EQ(sent.business.value("cateId").toVariant().toInt(), -1);
    EXPECT_EQ(sent.business.value("realtime").toDouble(), realtime);
    EXPECT_TRUE(sent.hasPicture);

    // The queue runs empty, the timeline asks again and lists the record first.
    ASSERT_TRUE(waitFor([&] { return recordOn(mine->timeline(), QStringLiteral("打完针很乖")) != nullptr; }, 15000));
    // Looked up again, since the wait above only reports that the record is there and does not
    // hand it over.
    const auto record = recordOn(mine->timeline(), QStringLiteral("打完针很乖"));
    // The kind listed on the timeline is not the plain 4 that was sent but what clientEcode makes
    // of kind, category and title.
    EXPECT_EQ(record->ecode, VBTimelinePointEntity::clientEcode(4, -1, QStringLiteral("打完针很乖")));
    EXPECT_EQ(record->content, token(0));
    EXPECT_FALSE(record->smallpath.isEmpty());
}

// --- The input area at both screen heights, kept as shots ------------------------------------

namespace {

// Runs the composer tests' fixture at a screen height taken from the test parameter.
class RecordComposerFrames : public RecordComposerTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    void shot(const QString& name)
    {
        // Gives pending layout and painting time to finish, so the shot shows the settled page.
        testing_support::spin(50);
        testing_support::keptShot(m_window.get(), name, GetParam());
    }
    static QRectF inWindow(View* v) { return v->convertRectToView(v->bounds(), nullptr); }
};

} // namespace

// Three heights recur: 45 for the bar, 209 for the panel and 164 for what the text height leaves
// out above the bar. The text is as high as the bar's y less 164, except under the date sheet.
// With the panel up on a 568 screen the bar is at 314 and the text is 150 high; on a 480 screen
// they are 226 and 62.
TEST_P(RecordComposerFrames, TheBarRidesOnTheKeyboardThePanelAndTheBottom)
{
    const qreal h = GetParam();
    openOwnTimeline();
    VBPublishSuperVC* page = openComposer(3, 31, QStringLiteral("狂犬疫苗"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->view()->height(), h);
    page->contentTextView()->setText(QStringLiteral("今天去打了狂犬疫苗，很乖[可爱]"));

    // The keyboard is up when the page first shows.
    ASSERT_TRUE(waitFor([] { return Keyboard::instance().isShown(); }));
    const qreal keyboard = Keyboard::instance().frame().height();
    // With a height of zero the bar's place over the keyboard would be the same as at the bottom,
    // and the next wait would prove nothing.
    ASSERT_GT(keyboard, 0);
    ASSERT_TRUE(waitFor([&] { return page->buttonbgView()->y() == h - keyboard - 45; }));
    EXPECT_EQ(page->contentTextView()->height(), h - keyboard - 45 - 164);
    EXPECT_TRUE(page->publishActionView()->isHidden());
    // The pan that puts the keyboard away is enabled while the keyboard is up; it is off again
    // once the bar has dropped.
    EXPECT_TRUE(page->panGestureRecognizer()->isEnabled());
    // The tag tells what is showing: 1 with the keyboard up, 0 once the emoji board has taken its
    // place.
    EXPECT_EQ(page->phizButton()->tag(), 1);
    shot(QStringLiteral("record-composer-keyboard"));

    // The emoji board in the keyboard's place.
    press(page->phizButton());
    EXPECT_EQ(page->phizButton()->tag(), 0);
    EXPECT_FALSE(Keyboard::instance().isShown());
    EXPECT_EQ(page->buttonbgView()->y(), h - 209 - 45);
    EXPECT_FALSE(page->publishActionView()->isHidden());
    EXPECT_EQ(inWindow(page->publishActionView()), QRectF(0, h - 209, 320, 209));
    EXPECT_EQ(page->contentTextView()->height(), h - 209 - 45 - 164);
    // The board and the media menu share the panel, and their alpha decides which of them is seen.
    EXPECT_EQ(page->phizView()->alpha(), 1);
    EXPECT_EQ(page->cameraView()->alpha(), 0);
    // The board's places: 22-point pictures, the delete key in the 28th.
    const QList<BNGifView*> pictures = page->emojiBoard()->emojiViews();
    ASSERT_FALSE(pictures.isEmpty());
    EXPECT_EQ(pictures.first()->convertRectToView(pictures.first()->bounds(), page->emojiBoard()->scrollView()),
              QRectF(320.0 / 15, 18, 22, 22));
    // The width is cut into fifteenths of about 21.3 points. The first picture starts at one of
    // them and the delete key at thirteen, about 277.3. Its 126 is the first row's 18 plus three
    // steps of 36, which fits the seventh place of a fourth row.
    EXPECT_EQ(page->emojiBoard()->deleteKeys().first()->frame(), QRectF(13 * 320.0 / 15, 126, 22, 22));
    shot(QStringLiteral("record-composer-emoji"));

    // The keyboard again, then a pan on the text drops the bar to the bottom.
    press(page->phizButton());
    ASSERT_TRUE(waitFor([&] { return page->buttonbgView()->y() == h - keyboard - 45; }));
    // Calls the pan's handler directly, with no gesture made.
    page->gestureRecognizerHandle();
    EXPECT_FALSE(Keyboard::instance().isShown());
    EXPECT_EQ(page->buttonbgView()->y(), h - 45);
    EXPECT_TRUE(page->publishActionView()->isHidden());
    EXPECT_EQ(page->contentTextView()->height(), h - 45 - 164);
    EXPECT_FALSE(page->panGestureRecognizer()->isEnabled());

    // The media button brings the panel up with the menu, even with no keyboard to go down.
    press(page->cameraButton());
    EXPECT_EQ(page->buttonbgView()->y(), h - 209 - 45);
    EXPECT_FALSE(page->publishActionView()->isHidden());
    EXPECT_EQ(page->cameraView()->alpha(), 1);
    EXPECT_EQ(page->phizView()->alpha(), 0);
    // The menu sits 10 points inside the panel on the left, on the right and at the top.
    EXPECT_EQ(inWindow(page->cameraMenu()), QRectF(10, h - 209 + 10, 300, 192));
    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(picture(300, 300, QColor(0xE8, 0xB3, 0x6A))));
    shot(QStringLiteral("record-composer-media"));

    // The date sheet over the bar at the bottom.
    press(page->recordTimeBtn());
    ASSERT_TRUE(page->pickerView());
    EXPECT_EQ(inWindow(page->pickerView()), QRectF(0, h - 206, 320, 206));
    // The panel was up for the media menu, so opening the sheet has to bring the bar down and not
    // only cover it.
    EXPECT_EQ(page->buttonbgView()->y(), h - 45);
    EXPECT_EQ(page->contentTextView()->height(), h - 418);
    shot(QStringLiteral("record-composer-date"));
}

// The lower screen is the tight case: with the panel up it leaves the text only 62 points.
INSTANTIATE_TEST_SUITE_P(BothScreens, RecordComposerFrames, ::testing::Values(568, 480));
