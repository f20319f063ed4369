// A store's correction form: the suggestion form with its own texts and
// request, sent with "woId" "" and the store as "itemId" also when a
// member is logged in.
#include "tests/nearby/NearbyTestSupport.h"

#include "core/session/VovePortal.h"
#include "nearby/services/SCorrectionVC.h"
#include "tools/fixture-service/demo/storereviews.h"
#include "widgets/PHTextView.h"

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Drives the correction form in a window against a fixture service that records each request and
// answers with queued replies. The fixture's helper opens the form with a store set; the cases
// then type, tap send, and wait for the request, the alert or the end of sending before they check
// anything. Replies must be queued before the tap that uses them. The logged-in member is shared
// session state, so the case about a member sets it before it opens the form.
const QString kMistake = QStringLiteral("feedback/smistake");
const QString kStore = fixture::storereviews_demo::kReviewedStore;

class StoreCorrectionTest : public NearbyWindowTest {
protected:
    // As the store's page opens it: by class name, with the store.
    SCorrectionVC* openForm()
    {
        auto* form = qobject_cast<SCorrectionVC*>(ScreenRegistry::create(QStringLiteral("SCorrectionVC")));
        // Set before the push, so the form already has its store when it comes on screen.
        EXPECT_TRUE(ScreenRegistry::set(form, "storeId", kStore));
        m_navi->pushViewController(form, false);
        QCoreApplication::processEvents();
        return form;
    }
    // Text is added to what the field already holds, so calls on one form accumulate.
    static void type(SCorrectionVC* form, const QString& text) { typeAtEnd(form->textView(), text); }
};

} // namespace

TEST_F(StoreCorrectionTest, TheFormHasItsOwnTextsAndTheKeyboardOpensAtOnce)
{
    SCorrectionVC* form = openForm();
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("纠错"));
    EXPECT_EQ(form->headingLabel()->text(), QStringLiteral("我要纠错"));
    EXPECT_EQ(form->textView()->placeHolder(), QStringLiteral("请输入商家错误信息或需要修改的信息哦"));
    EXPECT_TRUE(form->textView()->showsPlaceHolder());
    EXPECT_EQ(form->numLabel()->text(), QStringLiteral("140字"));
    EXPECT_FALSE(form->sendButton()->isEnabled());
    // The keyboard comes up some time after the push, so the raised position below can be checked
    // only after this wait.
    ASSERT_TRUE(waitFor([&] { return form->textView()->isFirstResponder(); }));
    // Raised for the keyboard, the field still lies below the bar.
    EXPECT_EQ(form->contentView()->y(), -40);
    // With no target view the rectangle is converted to window coordinates, where the bar ends at
    // 64.
    EXPECT_GE(form->textView()->convertRectToView(form->textView()->bounds(), nullptr).top(), 64);
    // Blanks are no correction; one character is, a line break too.
    const struct {
        QString typed;
        QString count;
        bool send;
    } steps[] = {{QStringLiteral("   "), QStringLiteral("140字"), false},
                 {QStringLiteral("\n"), QStringLiteral("136字"), true}};
    // The steps share one field: three blanks alone leave the count at 140, but with the line
    // break after them all four characters count, 140 - 4 = 136.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.count.toStdString());
        type(form, s.typed);
        EXPECT_EQ(form->numLabel()->text(), s.count);
        EXPECT_EQ(form->sendButton()->isEnabled(), s.send);
    }
}

TEST_F(StoreCorrectionTest, ACorrectionGoesWithTheStoreAndNoMemberIdAndAnAcceptedOneThanksAndLeaves)
{
    VovePortal::share().setUser(testing_support::demoMember(901));
    SCorrectionVC* form = openForm();
    type(form, QStringLiteral("电话换了"));
    tap(form->sendButton());
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    ASSERT_EQ(service().requestCount(kMistake), 1);
    const QJsonObject sent = service().requests(kMistake).last().business;
    EXPECT_EQ(sent.value("itemId").toString(), kStore);
    // toString() gives an empty string for a missing or non-string value too, so the type is
    // checked on its own.
    EXPECT_TRUE(sent.value("woId").isString());
    EXPECT_EQ(sent.value("woId").toString(), QString());
    EXPECT_EQ(sent.value("content").toString(), QStringLiteral("电话换了"));
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-901"));
    AlertView* alert = shownAlert();
    EXPECT_EQ(alert->message(), QStringLiteral("感谢啵啵的建议，啵啵管家会认真查看哦"));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    alert->tapButton(0);
    // One controller left means that the form was popped, not just covered.
    ASSERT_TRUE(waitFor([&] { return m_navi->viewControllers().size() == 1; }));
}

TEST_F(StoreCorrectionTest, ARefusedCorrectionKeepsTheTextAndCanGoAgain)
{
    SCorrectionVC* form = openForm();
    type(form, QStringLiteral("地址不对"));
    // Only the first send meets this refusal; the second one gets the service's ordinary answer.
    service().enqueue(kMistake, fixture::Reply::code(4, QStringLiteral("no")));
    tap(form->sendButton());
    // The count rises when the request arrives, isSending() falls when the reply has been handled;
    // both are needed.
    ASSERT_TRUE(waitFor([&] { return service().requestCount(kMistake) == 1 && !form->isSending(); }));
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(form->textView()->text(), QStringLiteral("地址不对"));
    EXPECT_TRUE(form->sendButton()->isEnabled());
    EXPECT_EQ(top(), form);
    // Logged out it goes without a token.
    EXPECT_FALSE(service().requests(kMistake).last().business.contains("token"));
    tap(form->sendButton());
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(service().requestCount(kMistake), 2);
}

TEST_F(StoreCorrectionTest, TheKeyboardGoesDownWithTheReplyAndStaysUpAfterATransportFailure)
{
    struct Case {
        const char* name;
        fixture::Reply reply;
        bool keyboardAfter;
    };
    // The 300 ms delay leaves time to look at the form while it is sending. The accepted reply
    // comes last because it raises the alert.
    const Case cases[] = {{"refused", fixture::Reply::code(4, QStringLiteral("no")).withDelay(300), false},
                          {"failed", fixture::Reply::dropConnection().withDelay(300), true},
                          {"accepted", fixture::Reply::code(0).withDelay(300), false}};
    SCorrectionVC* form = openForm();
    type(form, QStringLiteral("电话换了"));
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused case has put the keyboard down, so each round raises it again.
        ASSERT_TRUE(form->textView()->becomeFirstResponder());
        service().enqueue(kMistake, c.reply);
        tap(form->sendButton());
        ++sent;
        ASSERT_TRUE(form->isSending());
        EXPECT_TRUE(form->textView()->isFirstResponder());
        // One form sends all three, so the expected number of requests grows by one each round; a
        // dropped connection counts too.
        ASSERT_TRUE(waitFor([&] { return service().requestCount(kMistake) == sent && !form->isSending(); }));
        EXPECT_EQ(form->textView()->isFirstResponder(), c.keyboardAfter);
    }
    EXPECT_NE(shownAlert(), nullptr);
}

using StoreCorrectionShots = OnBothScreens<StoreCorrectionTest>;

TEST_P(StoreCorrectionShots, TheForm)
{
    SCorrectionVC* form = openForm();
    ASSERT_TRUE(waitFor([&] { return form->textView()->isFirstResponder(); }));
    type(form, QStringLiteral("营业时间改成了早九点到晚九点"));
    form->view()->layoutIfNeeded();
    shot(QStringLiteral("store-correction"));
    // Raised for the keyboard: the field, its text and the count on the window, under the bar.
    EXPECT_TRUE(testing_support::drawnOnWindow(form->textView(), m_window.get()));
    EXPECT_TRUE(testing_support::drawnOnWindow(form->numLabel(), m_window.get()));
    // Fourteen characters were typed: 140 - 14 = 126.
    EXPECT_EQ(form->numLabel()->text(), QStringLiteral("126字"));
    EXPECT_GE(form->textView()->convertRectToView(form->textView()->bounds(), nullptr).top(), 64);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, StoreCorrectionShots, ::testing::Values(568, 480));
