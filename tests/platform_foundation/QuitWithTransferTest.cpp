#include <QProcess>
#include <gtest/gtest.h>

// A client quitting with a request on its way exits: the transfer dropped
// with the application's last events posts nothing.
TEST(QuitWithTransferTest, TheApplicationGoesWithATransferItsLastEventHeld)
{
    QProcess child;
    child.start(QStringLiteral(QUIT_WITH_TRANSFER_CHILD), {});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the child still runs a minute after its application went";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().right(3000).constData();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().right(3000).constData();
    EXPECT_EQ(child.readAllStandardOutput().trimmed(), "quit");
}
