// The point rows of a timeline: which view each entry gets and how tall it
// is, what each kind shows, the first row's time line, the delete button
// under the content and the swipes that only the own logged-in timeline has.
#include "tests/timemachine/TimelineViewsTestSupport.h"

#include "platform/interaction/TouchSynthesizer.h"
#include "timemachine/cells/VBPublishRecordView.h"
#include "timemachine/cells/VBResidencePermitView.h"
#include "timemachine/cells/VBTMCommonView.h"
#include "timemachine/cells/VBTMDateView.h"
#include "timemachine/cells/VBTMFakeView.h"

using namespace platform;
using namespace timeline_views_test;

namespace {

// A plain base point is a separator by itself, so the day it shows is all it needs; hour and real
// time stay empty.
std::shared_ptr<VBTimelinePointDay> separator(const QString& day)
{
    auto p = std::make_shared<VBTimelinePointDay>();
    p->createdDay = day;
    return p;
}

// Makes a point of any kind with the fields they share. The hour and the real day come back in the
// expected label texts, for instance "生病时间：2013-09-08" for a record, so changing a default here
// means changing those tables too.
template <class P>
std::shared_ptr<P> point(const QString& hour = QStringLiteral("09:30"))
{
    auto p = std::make_shared<P>();
    p->createdHour = hour;
    p->createdDay = QStringLiteral("09月08日");
    p->realTime = QStringLiteral("2013-09-08");
    return p;
}

// The ecode picks the icon and the date words. With no smallpath the row shows the icon of the
// kind; with one it becomes a true picture.
std::shared_ptr<VBTimelinePointEntity> record(int ecode, const QString& smallpath = QString())
{
    auto p = point<VBTimelinePointEntity>();
    p->ecode = ecode;
    p->title = QStringLiteral("狂犬疫苗");
    p->content = QStringLiteral("第二针");
    p->smallpath = smallpath;
    return p;
}

// Leaving out the content is a case of its own: the row then fills in its stock sentence.
std::shared_ptr<VBTimelinePointPic> picture(int itemtype, int status, const QString& content = QString())
{
    auto p = point<VBTimelinePointPic>();
    p->itemtype = itemtype;
    p->status = status;
    p->content = content;
    return p;
}

// Records what the rows tell their screen.
class Screen : public QObject, public VBTimePointViewDelegate {
public:
    // Calls are logged in the order they arrive, so comparing the whole list catches extra and
    // swapped calls as well as absent ones.
    QStringList heard;
    // Keeps the pointer it was handed, so that a test can compare identity and not just equal
    // fields.
    std::shared_ptr<VBTimelinePointDay> deleted;
    void timePointViewSwippedLeft() override { heard << "left"; }
    void timePointViewSwippedRight() override { heard << "right"; }
    void timePointViewDeleteButtonPressedWithPoint(const std::shared_ptr<VBTimelinePointDay>& p) override
    {
        heard << "delete";
        deleted = p;
    }
};

// Rows shift their content and lower their time line by a translation, so the tests read the
// transform; the frame would not show the move.
qreal dy(const View* v) { return v->transform().dy(); }
qreal dx(const View* v) { return v->transform().dx(); }

} // namespace

class TimelineRowViewsTest : public TimelineViewsTest {
protected:
    // Builds the view class that belongs to the entry but doesn't fill it in. Until
    // configWithPoint is called the row has the right class and height and no content.
    VBTimePointView* rowFor(const std::shared_ptr<VBTimelinePointDay>& entry)
    {
        return shown(VBTimePointView::createFor(timeline_rows::rowViewOf(*entry)));
    }
    // Builds a new row with each call and configures it for the entry. When the view is not a V
    // the cast gives null, which is recorded as a failure and returned, so callers have to ASSERT
    // before using it. By default the row is not the first, its button is covered and the timeline
    // is the member's own.
    template <class V>
    V* configured(const std::shared_ptr<VBTimelinePointDay>& entry, bool first = false, bool delVisible = false,
                  bool mine = true)
    {
        auto* view = qobject_cast<V*>(rowFor(entry));
        EXPECT_TRUE(view);
        if (view)
            view->configWithPoint(entry, first, delVisible, mine);
        return view;
    }
};

TEST_F(TimelineRowViewsTest, EachEntryGetsItsViewAtItsRowsHeightWithTheDeleteButtonOnlyWhereItCanDelete)
{
    logIn(1001);
    struct Case {
        const char* name;
        std::shared_ptr<VBTimelinePointDay> entry;
        const char* viewClass;
        bool deletable;
    };
    // Separators, placeholders and the settled-in row can't be deleted; pictures, posts, friends,
    // groups and records can. An entry's kind decides both the view class and this, and several
    // kinds share VBTMCommonView.
    const Case cases[] = {
        {"picture", picture(0, 0), "VBPublishRecordView", true},
        {"video", picture(1, 0), "VBPublishRecordView", true},
        {"settled in", point<VBTimelinePointResidencePermit>(), "VBResidencePermitView", false},
        {"separator", separator(QStringLiteral("09月08日")), "VBTMDateView", false},
        {"placeholder", point<VBTimelineFakePoint>(), "VBTMFakeView", false},
        {"post", point<VBTimelinePointTopic>(), "VBTMCommonView", true},
        {"friend", point<VBTimelinePointFriend>(), "VBTMCommonView", true},
        {"group", point<VBTimelinePointMember>(), "VBTMCommonView", true},
        {"record", record(3), "VBTMCommonView", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VBTimePointView* view = rowFor(c.entry);
        ASSERT_TRUE(view);
        EXPECT_STREQ(view->metaObject()->className(), c.viewClass);
        EXPECT_TRUE(view->isLaidOut());
        // The table's height for an entry and the view's own height come from different places and
        // must agree, or rows would overlap or leave gaps.
        EXPECT_EQ(view->height(), timeline_rows::heightOf(*c.entry));
        ASSERT_TRUE(view->deleteButton());
        EXPECT_EQ(view->deleteButton()->frame(), QRectF(268, 20, 40, 40));
        // Rows that can't delete still have the button, in the same place, but hidden. Code
        // working with any row can therefore use it without a null check.
        EXPECT_EQ(view->deleteButton()->isHidden(), !c.deletable);
        // Under the content until the content slides.
        EXPECT_EQ(view->subviews().first(), view->deleteButton());
        EXPECT_EQ(view->deleteButton()->currentBackgroundImage(), Image::named(QStringLiteral("cellDel")));
        // The comparison above could also hold with both images missing, so the image itself must
        // exist.
        EXPECT_FALSE(view->deleteButton()->currentBackgroundImage().isNull());
    }
}

TEST_F(TimelineRowViewsTest, CommonRowsShowTheirKindsIconAndLines)
{
    // Posts, friends and groups fill different fields: title and content, name and familyname, or
    // a title alone.
    auto topic = point<VBTimelinePointTopic>();
    topic->title = QStringLiteral("带狗狗去海边");
    topic->content = QStringLiteral("玩得很开心");
    auto friendPoint = point<VBTimelinePointFriend>();
    friendPoint->name = QStringLiteral("豆豆");
    friendPoint->familyname = QStringLiteral("柯基");
    auto group = point<VBTimelinePointMember>();
    group->title = QStringLiteral("金毛俱乐部");
    struct Case {
        const char* name;
        std::shared_ptr<VBTimelinePointDay> entry;
        const char* icon;
        QString line1, line2, line3;
        bool truePic;
    };
    // A friend and a group end with a fixed sentence, since they bring no text of their own. For
    // records the second line is the date words of the kind, a full-width colon and the real day,
    // not the creation day. None of these entries has a picture path, so truePic is false
    // throughout.
    const Case cases[] = {
        {"post", topic, "myTMPostIcon", topic->title, QString(), topic->content, false},
        {"friend", friendPoint, "commonHeadDefaultView", "豆豆", "柯基", "我交了一个新的朋友", false},
        {"group", group, "commonDefaultBaseImg", "金毛俱乐部", QString(), "我加入了新的群组啦", false},
        {"disease", record(1), "myTMDisease", "狂犬疫苗", "生病时间：2013-09-08", "第二针", false},
        {"medicine", record(2), "myTMYongYao", "狂犬疫苗", "用药时间：2013-09-08", "第二针", false},
        {"vaccine", record(3), "myTMYiMiao", "狂犬疫苗", "注射时间：2013-09-08", "第二针", false},
        {"memorial day", record(5), "myTMMemorialDay", "狂犬疫苗", "时间：2013-09-08", "第二针", false},
        {"birthday", record(6), "myTMBirthdy", "狂犬疫苗", "时间：2013-09-08", "第二针", false},
        {"dog licence", record(7), "myTMDogRegistration", "狂犬疫苗", "办理时间：2013-09-08", "第二针", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = configured<VBTMCommonView>(c.entry);
        ASSERT_TRUE(view);
        EXPECT_TRUE(shows(view->headerIV(), c.icon));
        EXPECT_EQ(view->label1()->text(), c.line1);
        EXPECT_EQ(view->label2()->text(), c.line2);
        EXPECT_EQ(view->label3()->text(), c.line3);
        EXPECT_EQ(view->isTruePic(), c.truePic);
        EXPECT_EQ(view->createHourLabel()->text(), QStringLiteral("09:30"));
        // A radius of half the width makes the header round, whatever size the row gives it.
        EXPECT_EQ(view->headerIV()->cornerRadius(), view->headerIV()->width() / 2);
    }
}

TEST_F(TimelineRowViewsTest, ARecordWithItsOwnPictureIsATruePicAndAnUnknownKindKeepsOnlyItsHour)
{
    // The answer must be true as soon as the row is configured: it follows from the record having
    // a path, and the test doesn't wait for the picture to load.
    auto* view = configured<VBTMCommonView>(record(3, QStringLiteral("http://127.0.0.1:1/r.jpg")));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isTruePic());
    EXPECT_EQ(view->label2()->text(), QStringLiteral("注射时间：2013-09-08"));

    // The same row shown for a record of an unknown kind clears its lines.
    auto unknown = record(9);
    // 9 is outside the table of record kinds, so there are neither date words nor an icon to show.
    // The vaccine texts from the call before would remain if the row simply skipped the unknown
    // kind.
    view->configWithPoint(unknown, false, false, true);
    EXPECT_FALSE(view->isTruePic());
    EXPECT_EQ(view->label1()->text(), QString());
    EXPECT_EQ(view->label2()->text(), QString());
    EXPECT_EQ(view->createHourLabel()->text(), QStringLiteral("09:30"));
    // The row holds on to the point even though its lines are empty, so what it reports still
    // matches what it was given.
    EXPECT_EQ(view->point(), unknown);
}

TEST_F(TimelineRowViewsTest, PictureRowsMarkVideosAndReviewsAndFillAnEmptyText)
{
    logIn(1001);
    struct Case {
        const char* name;
        int itemtype;
        int status;
        bool playIcon;
        bool review;
    };
    // The play icon depends on itemtype 1 alone. The review note needs itemtype 1 together with
    // status 4 or 5: a video with status 3 has the icon but no note, and a picture with 4 or a GIF
    // with 5 has neither.
    const Case cases[] = {
        {"picture", 0, 0, false, false},     {"picture status 4", 0, 4, false, false},
        {"video", 1, 0, true, false},        {"video status 4", 1, 4, true, true},
        {"video status 5", 1, 5, true, true}, {"video status 3", 1, 3, true, false},
        {"GIF status 5", 2, 5, false, false},
    };
    // Starts with a video under review, so both marks are on and the first case, a plain picture,
    // has to switch them off.
    auto* view = configured<VBPublishRecordView>(picture(1, 5));
    ASSERT_TRUE(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row shown in turn for every case, as a table reuses it.
        view->configWithPoint(picture(c.itemtype, c.status, QStringLiteral("晒太阳")), false, false, true);
        EXPECT_EQ(visible(view->videoPlayIconIV()), c.playIcon);
        EXPECT_EQ(visible(view->videoReviewingView()), c.review);
        EXPECT_EQ(view->descriptionLabel()->text(), QStringLiteral("晒太阳"));
        // The pictures have no path, which leaves the default image in place.
        EXPECT_TRUE(shows(view->thumbnail(), "commonDefaultBaseImg"));
    }
    // The last case left a text in the label, and an empty content must replace it with the stock
    // sentence, not keep it or show nothing.
    view->configWithPoint(picture(0, 0), false, false, true);
    EXPECT_EQ(view->descriptionLabel()->text(), QStringLiteral("还没想好说神马，还在构思中..."));
    EXPECT_FALSE(visible(view->eventIV()));
    auto event = picture(0, 0);
    // The id alone brings up the event view; the point has no event tag or icon address.
    event->eventID = 12;
    view->configWithPoint(event, false, false, true);
    EXPECT_TRUE(visible(view->eventIV()));
    // Compared through rgb(), which leaves the alpha out.
    EXPECT_EQ(view->reviewLabel()->textColor().rgb(), QColor(0x36, 0xD0, 0xFC).rgb());
}

TEST_F(TimelineRowViewsTest, TheDemoTimelineShowsThePackagesPictureAndOtherTimelinesTheirOwn)
{
    // The demo picture needs two things at once: nobody logged in, and a timeline treated as one's
    // own. The call below changes just the second of them.
    auto* view = configured<VBPublishRecordView>(picture(0, 0), false, false, true);
    ASSERT_TRUE(view);
    EXPECT_TRUE(shows(view->thumbnail(), "switchImage1.jpg"));
    // Another member's timeline while logged out loads its own thumbnails.
    view->configWithPoint(picture(0, 0), false, false, false);
    // The same row must also let go of the demo picture it showed before.
    EXPECT_TRUE(shows(view->thumbnail(), "commonDefaultBaseImg"));
}

TEST_F(TimelineRowViewsTest, TheSettledInRowReadsByTheSessionItWasMadeIn)
{
    auto settled = point<VBTimelinePointResidencePermit>();
    settled->nickname = QStringLiteral("旺财");
    settled->familyName = QStringLiteral("金毛");
    settled->raceName = QStringLiteral("狗");
    settled->birthday = QStringLiteral("2012年03月01日");
    // Logged out has to come first: nothing in the loop logs out again, so the other order would
    // run both passes with a member.
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        if (loggedIn)
            logIn(1001);
        // A new row for each pass, because the wording follows the session at the time the row is
        // made. The timeline counts as another's both times, which leaves the session as the one
        // difference.
        auto* view = configured<VBResidencePermitView>(settled, false, false, false);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->contentLabel()->text(), loggedIn ? QStringLiteral("我在啵啵窝安家了")
                                                         : QStringLiteral("好开心呀，我在啵啵窝安家了"));
        // The header picture changes with the session too, while the four labels below read the
        // same in both passes.
        EXPECT_TRUE(shows(view->headerIV(), loggedIn ? "commonHeadDefaultView.png" : "myTMHeaderImageNotLogin.jpg"));
        EXPECT_EQ(view->nicknameLabel()->text(), QStringLiteral("旺财"));
        EXPECT_EQ(view->familyLabel()->text(), QStringLiteral("金毛"));
        EXPECT_EQ(view->raceLabel()->text(), QStringLiteral("狗"));
        EXPECT_EQ(view->birthLabel()->text(), QStringLiteral("2012年03月01日"));
    }
}

TEST_F(TimelineRowViewsTest, OnlyTheFirstRowsTimeLineStartsLowerAndUncoveredButtonsShiftARowAtOnce)
{
    logIn(1001);
    // With animations finishing at once, an animated shift would already be over when checked, and
    // the isAnimating test below would pass for the wrong reason.
    Animations::setCompletesImmediately(false);
    struct Case {
        const char* name;
        std::shared_ptr<VBTimelinePointDay> entry;
        qreal drop;
    };
    // A separator's line starts 23 lower, the other kinds' 50.
    const Case cases[] = {
        {"picture", picture(0, 0), 50},
        {"separator", separator(QStringLiteral("09月08日")), 23},
        {"post", point<VBTimelinePointTopic>(), 50},
        {"placeholder", point<VBTimelineFakePoint>(), 50},
        {"settled in", point<VBTimelinePointResidencePermit>(), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VBTimePointView* view = rowFor(c.entry);
        // First row with covered buttons, then the same view as a later row with uncovered ones.
        // The second call must take the drop back to 0 and not just add the shift, as reused rows
        // change places.
        view->configWithPoint(c.entry, true, false, true);
        EXPECT_EQ(dy(view->vLine()), c.drop);
        EXPECT_EQ(dx(view->contentView()), 0);
        view->configWithPoint(c.entry, false, true, true);
        EXPECT_EQ(dy(view->vLine()), 0);
        // Drawn shifted, without an animation.
        EXPECT_EQ(dx(view->contentView()), -50);
        // A row that comes into view while the buttons are uncovered has to appear in its shifted
        // place, not slide there.
        EXPECT_FALSE(Animations::isAnimating(view->contentView()));
    }
    auto separatorRow = configured<VBTMDateView>(separator(QStringLiteral("12月31日")));
    EXPECT_EQ(separatorRow->dayLabel()->text(), QStringLiteral("12月31日"));
}

TEST_F(TimelineRowViewsTest, OnlyTheOwnLoggedInTimelineSwipes)
{
    struct Case {
        const char* name;
        bool loggedIn;
        bool mine;
        bool swipes;
    };
    // Swiping needs both conditions, so each is also tried without the other.
    const Case cases[] = {
        {"own, logged in", true, true, true},
        {"own, logged out", false, true, false},
        {"another's, logged in", true, false, false},
        {"another's, logged out", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the session in both directions, null meaning logged out, so that no case inherits
        // the member of the one before.
        VovePortal::share().setUser(c.loggedIn ? testing_support::demoMember(1001) : nullptr);
        // A new one for each case, so the log starts empty and holds just this row's swipes.
        Screen screen;
        auto entry = point<VBTimelinePointTopic>();
        VBTimePointView* view = rowFor(entry);
        view->setDelegate(&screen);
        view->configWithPoint(entry, false, false, c.mine);
        // The state of the recognizers is checked first and real touches follow, so a wrong
        // setting can be told apart from a swipe that isn't delivered.
        EXPECT_EQ(view->swipLeftOnCommonView()->isEnabled(), c.swipes);
        EXPECT_EQ(view->swipRightOnCommonView()->isEnabled(), c.swipes);

        // No pause between steps: a swipe must end within half a second, which
        // a loaded machine can overrun between paused steps.
        TouchSynthesizer finger(view);
        const QPointF mid(160, 60);
        // From x 240 to x 80, a move of 160 to the left in four steps; the second drag runs the
        // same way back.
        finger.drag(mid + QPointF(80, 0), mid - QPointF(80, 0), 4, view);
        testing_support::spin(20);
        finger.drag(mid - QPointF(80, 0), mid + QPointF(80, 0), 4, view);
        testing_support::spin(20);
        // Both swipes arrive, in the order they were made, or nothing does.
        EXPECT_EQ(screen.heard, c.swipes ? QStringList({"left", "right"}) : QStringList());
        // Taken out at once, so that the touches of the next case can't land on this row.
        // deleteLater frees it when the event loop gets to it.
        view->removeFromSuperview();
        view->deleteLater();
    }
}

TEST_F(TimelineRowViewsTest, TheUncoveredDeleteButtonHandsTheScreenTheRowsPoint)
{
    logIn(1001);
    Screen screen;
    auto first = point<VBTimelinePointTopic>();
    // A friend and a post share VBTMCommonView, so the row made for the first can be configured
    // for the second.
    auto second = point<VBTimelinePointFriend>();
    VBTimePointView* view = rowFor(first);
    view->setDelegate(&screen);
    view->configWithPoint(first, false, false, true);
    view->showDelButton();
    // The same -50 that configWithPoint gives a row set up with its button uncovered, so both ways
    // lead to one position.
    EXPECT_EQ(dx(view->contentView()), -50);
    // The row now shows another point: the button deletes that one.
    view->configWithPoint(second, false, true, true);
    tap(view->deleteButton());
    EXPECT_EQ(screen.heard, QStringList({"delete"}));
    // Compared by pointer: the button must look up the point when it is tapped, not hold the one
    // the row had when the button was first shown.
    EXPECT_EQ(screen.deleted, second);
    view->hideDelButton();
    // The content is back over the button, which keeps its place underneath.
    EXPECT_EQ(dx(view->contentView()), 0);
    // Covered, a tap there reaches the content, not the button.
    tap(view->deleteButton());
    // Still the one "delete" from the tap before; a second entry would mean the covered button
    // took the touch.
    EXPECT_EQ(screen.heard, QStringList({"delete"}));
}
