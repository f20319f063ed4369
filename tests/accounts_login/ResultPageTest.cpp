// Which addresses count as the service's result pages, and how their query
// is read.
#include "accounts/login/BindController.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

namespace {

// Feeds addresses to BindController::resultKind() and a query to queryDictionary(), both without a
// window or a running service. An address counts as a login or binding result only when its
// scheme, host, port and page name all fit. The query reader is independent of that decision and
// takes an address from any host.
struct Page {
    const char* url;
    BindController::ResultKind kind;
};
class ResultPage : public ::testing::TestWithParam<Page> {
protected:
    // The classification depends on this shared setting, so it is set before each row; scheme,
    // host and port are all compared with it.
    void SetUp() override { DataCenter::singleton().setBaseUrlString(QStringLiteral("http://127.0.0.1:8123")); }
};

TEST_P(ResultPage, OnlyTheServicesOwnPagesCount)
{
    EXPECT_EQ(BindController::resultKind(QUrl(QString::fromUtf8(GetParam().url))), GetParam().kind) << GetParam().url;
}

using K = BindController::ResultKind;
INSTANTIATE_TEST_SUITE_P(
    Addresses, ResultPage,
    ::testing::Values(Page{"http://127.0.0.1:8123/web/loginresult.html?res=0", K::Login},
                      Page{"http://127.0.0.1:8123/bandresult.html?res=0", K::Binding},
                      Page{"http://127.0.0.1:8124/web/loginresult.html?res=0", K::None},
                      Page{"https://127.0.0.1:8123/web/loginresult.html?res=0", K::None},
                      Page{"http://127.0.0.2:8123/web/loginresult.html?res=0", K::None},
                      Page{"http://127.0.0.1:8123/web/myloginresult.html?res=0", K::None},
                      Page{"http://127.0.0.1:8123/web/loginresult.html.evil?res=0", K::None},
                      Page{"http://127.0.0.1:8123/web/loginresult.htm?res=0", K::None},
                      Page{"http://127.0.0.1:8123/web/page?next=loginresult.html&res=0", K::None},
                      Page{"http://127.0.0.1:8123/web/loginresult.html/x?res=0", K::None},
                      Page{"http://evil.example/127.0.0.1:8123/loginresult.html?res=0", K::None},
                      Page{"https://www.bobowo.cn/login/loginresult.html?res=0", K::Login},
                      Page{"https://www.bobowo.cn:8443/login/loginresult.html?res=0", K::None},
                      // The plain-http test server is the service's only in the test configuration.
                      Page{"http://test.bobowo.cn:8080/x/bandresult.html", K::None},
                      Page{"bobowo://127.0.0.1:8123/loginresult.html", K::None}));

TEST(ResultQuery, PiecesSplitAtTheFirstEqualsSignAndAreDecoded)
{
    // "x=1=2" is cut at the first equals sign, giving "x" and "1=2". The escaped "a%3Db%3D" comes
    // out as "a=b=".
    const QVariantMap q = BindController::queryDictionary(
        QUrl(QStringLiteral("http://h/loginresult.html?res=0&token=a%3Db%3D&name=%E6%97%BA%E8%B4%A2&x=1=2&res=1&flag")));
    EXPECT_EQ(q.value("token").toString(), QStringLiteral("a=b="));
    EXPECT_EQ(q.value("name").toString(), QStringLiteral("旺财"));
    EXPECT_EQ(q.value("x").toString(), QStringLiteral("1=2"));
    // A later piece replaces an earlier one; a piece without "=" has an empty value.
    EXPECT_EQ(q.value("res").toString(), QStringLiteral("1"));
    // Asked with contains(), because value() would give an empty text for a missing key too.
    EXPECT_TRUE(q.contains("flag"));
    EXPECT_TRUE(BindController::queryDictionary(QUrl(QStringLiteral("http://h/loginresult.html"))).isEmpty());
}

} // namespace
