/*
 * Runs a table of logged-in ids and asked ids through two queries of the shared portal, one for
 * the member himself and one for the session. The portal is a singleton, so each row sets its user
 * anew and the test ends by clearing it.
 */
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

std::shared_ptr<VBUser> member(qint64 id)
{
    return std::make_shared<VBUser>(VBUser::userFromJsonDic(QVariantMap{{"id", id}, {"token", QStringLiteral("tok")}}));
}

} // namespace

TEST(LoggedInMember, OnlyTheIdOfTheMemberLoggedInIsHis)
{
    struct Case {
        qint64 loggedIn; // 0: nobody
        // A QVariant lets a row ask with a number, a text or no value; 1001 and "1001" must both
        // match.
        QVariant asked;
        bool his;
        bool sessionMember;
    };
    const Case cases[] = {
        {1001, 1001, true, true},
        {1001, QStringLiteral("1001"), true, true},
        {1001, 1002, false, false},
        {1001, QVariant(), false, false},
        {0, 1001, false, false},
        // A missing id with nobody logged in: the same session, but nobody's own.
        {0, QVariant(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loggedIn << " " << c.asked.toString().toStdString());
        VovePortal::share().setUser(c.loggedIn ? member(c.loggedIn) : nullptr);
        EXPECT_EQ(VovePortal::share().isLoggedInMember(c.asked), c.his);
        EXPECT_EQ(VovePortal::share().isSessionMember(c.asked), c.sessionMember);
    }
    VovePortal::share().setUser(nullptr);
}
