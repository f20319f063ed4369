// The suggestion form: the count and the limit, the send button around its
// request, and what an accepted or refused reply does.
#include "tests/nearby/NearbyTestSupport.h"

#include "nearby/services/SSuggestVC.h"
#include "widgets/PHTextView.h"

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Adds two helpers to the window fixture: one puts a new form on the navigation stack, the other
// types into its text view.
class SuggestFormTest : public NearbyWindowTest {
protected:
    // Makes the screen through the registry by name, then runs the pending events once, so that
    // work posted by the push gets its turn before the caller looks at the form.
    SSuggestVC* pushForm()
    {
        auto* form = qobject_cast<SSuggestVC*>(ScreenRegistry::create(QStringLiteral("SSuggestVC")));
        m_navi->pushViewController(form, false);
        QCoreApplication::processEvents();
        return form;
    }
    static void type(SSuggestVC* form, const QString& text) { typeAtEnd(form->textView(), text); }
};

} // namespace

TEST_F(SuggestFormTest, LayoutAndTheKeyboardOpensAtOnce)
{
    SSuggestVC* form = pushForm();
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("建议"));
    EXPECT_EQ(form->headingLabel()->text(), QStringLiteral("我要提建议"));
    EXPECT_EQ(form->headingLabel()->frame(), QRectF(10, 0, 300, 50));
    // The field starts where the heading ends, at y 50. With its height of 130 it ends at 180,
    // which leaves a gap of 5 above the count label at 185.
    EXPECT_EQ(form->textView()->frame(), QRectF(10, 50, 300, 130));
    EXPECT_EQ(form->textView()->placeHolder(), QStringLiteral("请写下对啵啵服务的建议或者您在找啵啵服务遇到的问题哦"));
    EXPECT_EQ(form->numLabel()->frame(), QRectF(10, 185, 300, 20));
    EXPECT_EQ(form->numLabel()->text(), QStringLiteral("140字"));
    EXPECT_FALSE(form->sendButton()->isEnabled());
    // The field gets the focus some time after the push, so the test waits for it. The offset of
    // -40 on the next line belongs to the raised state and is read after this wait.
    ASSERT_TRUE(waitFor([&] { return form->textView()->isFirstResponder(); }));
    EXPECT_EQ(form->contentView()->y(), -40);
    shot(QStringLiteral("suggest-form"));
    // A tap beside the field lowers the keyboard and the form.
    form->contentView()->sendActionsForControlEvents(ControlEventTouchUpInside);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->textView()->isFirstResponder());
    EXPECT_EQ(form->contentView()->y(), 0);
}

TEST_F(SuggestFormTest, CountAndLimitAsATable)
{
    const QString full140(140, u'好');
    struct Case {
        const char* name;
        QStringList typed;
        QString text;
        QString count;
        bool send;
    };
    // The rows fit one rule: an insertion is taken whole if it is no longer than the count shown
    // before it, otherwise dropped whole. Text of nothing but blanks leaves the count at 140, so
    // 140 blanks and then "a" both pass, and the count becomes 140 - 141 = -1. After "a" the count
    // is 139, so 140 more blanks are refused. Once there is content, the blanks before it count
    // too: "  a" leaves 137.
    const Case cases[] = {
        {"blanks", {QStringLiteral("   ")}, QStringLiteral("   "), QStringLiteral("140字"), false},
        {"tabs and full-width spaces", {QStringLiteral("\t　 ")}, QStringLiteral("\t　 "), QStringLiteral("140字"), false},
        {"blanks then a letter", {QStringLiteral("  "), QStringLiteral("a")}, QStringLiteral("  a"), QStringLiteral("137字"), true},
        {"line break is content", {QStringLiteral("\n")}, QStringLiteral("\n"), QStringLiteral("139字"), true},
        {"surrogate pair counts two", {QStringLiteral("😀")}, QStringLiteral("😀"), QStringLiteral("138字"), true},
        {"140 accepted", {full140}, full140, QStringLiteral("0字"), true},
        {"141 refused whole", {QStringLiteral("a"), full140}, QStringLiteral("a"), QStringLiteral("139字"), true},
        {"blanks count for nothing", {QString(140, u' '), QStringLiteral("a")}, QString(140, u' ') + u'a',
         QStringLiteral("-1字"), true},
        {"past the limit in blanks, one at a time", QStringList(150, QStringLiteral(" ")) << QStringLiteral("a"),
         QString(150, u' ') + u'a', QStringLiteral("-11字"), true},
        {"too many blanks at once", {QString(141, u' ')}, QString(), QStringLiteral("140字"), false},
        {"a letter then blanks count", {QStringLiteral("a"), QString(140, u' ')}, QStringLiteral("a"),
         QStringLiteral("139字"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSuggestVC* form = pushForm();
        // The entries go in one after another, because the outcome depends on the count left by
        // the previous one: 150 single blanks are taken, while 141 in one go are not.
        for (const QString& t : c.typed)
            type(form, t);
        EXPECT_EQ(form->textView()->text(), c.text);
        EXPECT_EQ(form->content(), c.text);
        EXPECT_EQ(form->numLabel()->text(), c.count);
        EXPECT_EQ(form->sendButton()->isEnabled(), c.send);
        // Takes the form off again, so that the next row starts with an empty field and the stack
        // does not grow with the table.
        m_navi->popViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(SuggestFormTest, SendIsOffWhileInFlightAndAnAcceptedReplyThanksAndLeaves)
{
    SSuggestVC* form = pushForm();
    type(form, QStringLiteral("  多一些医院"));
    ASSERT_TRUE(form->sendButton()->isEnabled());
    // The reply is queued before the tap, and its delay keeps the request open while the checks
    // below look at the disabled button and make the second send.
    service().enqueue(QStringLiteral("feedback/suggest"), fixture::Reply::code(0).withDelay(600));
    tap(form->sendButton());
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_FALSE(form->textView()->isFirstResponder());
    // A second tap in flight sends nothing more.
    form->sendStart();
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    // Counted after the alert has come up, when a request from the second call would have been
    // recorded as well.
    EXPECT_EQ(service().requestCount(QStringLiteral("feedback/suggest")), 1);
    const QJsonObject sent = service().requests(QStringLiteral("feedback/suggest")).last().business;
    // The two leading blanks are sent as typed; the text is not trimmed.
    EXPECT_EQ(sent.value("content").toString(), QStringLiteral("  多一些医院"));
    EXPECT_EQ(sent.value("woId").toString(), QString());
    // toString() also gives an empty string for a missing key or another type, so this check is
    // what proves that woId is sent as a string.
    EXPECT_TRUE(sent.value("woId").isString());
    AlertView* alert = shownAlert();
    EXPECT_EQ(alert->title(), QString());
    EXPECT_EQ(alert->message(), QStringLiteral("感谢啵啵的建议，啵啵管家会认真查看哦"));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    alert->tapButton(0);
    // A stack of one means that the form has been popped and the screen below it is left.
    ASSERT_TRUE(waitFor([&] { return m_navi->viewControllers().size() == 1; }));
}

TEST_F(SuggestFormTest, ARefusedOrFailedSendKeepsTheTextAndSendsAgain)
{
    struct Case {
        const char* name;
        fixture::Reply reply;
    };
    const Case cases[] = {{"refused", fixture::Reply::code(5, QStringLiteral("no"))},
                          {"failed", fixture::Reply::dropConnection()}};
    // One form serves both rows, so the second send also shows that the refusal before it left the
    // form usable.
    SSuggestVC* form = pushForm();
    type(form, QStringLiteral("价格"));
    // Requests add up over the rows, so the expected total goes 1, 2.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().enqueue(QStringLiteral("feedback/suggest"), c.reply);
        tap(form->sendButton());
        ++sent;
        // No alert marks the end of a failed send, so the wait is on the form's own sending state.
        // The count below confirms that a request did go out.
        ASSERT_TRUE(waitFor([&] { return !form->isSending(); }));
        EXPECT_EQ(service().requestCount(QStringLiteral("feedback/suggest")), sent);
        EXPECT_TRUE(form->sendButton()->isEnabled());
        EXPECT_EQ(form->textView()->text(), QStringLiteral("价格"));
        EXPECT_EQ(shownAlert(), nullptr);
        EXPECT_EQ(top(), form);
    }
}
