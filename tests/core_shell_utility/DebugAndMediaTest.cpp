// The debugging dump of a view tree, the bundle's sounds and the still of a
// movie.
#include "core/shell/BNDebugVBUtility.h"
#include "core/shell/VBMultimedia.h"
#include "core/shell/VBUtility.h"
#include "platform/media/MediaBackend.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/TestSupport.h"

#include <memory>

using testing_support::waitFor;

// The dump goes depth first, with children in the order they were added and one line per view. The
// number of dashes is the depth: the label and box under the root get one, and the image view
// inside the box gets two.
TEST(BNDebugVBUtility, ClassNamesByDepth)
{
    platform::View root(QRectF(0, 0, 100, 100));
    new platform::Label(QRectF(0, 0, 10, 10), QStringLiteral("a"), 1, &root);
    auto* box = new platform::View(QRectF(0, 20, 50, 50), &root);
    new platform::ImageView(QRectF(0, 0, 10, 10), box);
    EXPECT_EQ(BNDebugVBUtility::exploreSubviewsOnView(&root),
              QStringLiteral("platform::View\n-platform::Label\n-platform::View\n--platform::ImageView\n"));
    // The second argument is the depth given to the starting view, so with 2 the box gets two
    // dashes and its child three.
    EXPECT_EQ(BNDebugVBUtility::exploreSubviewsOnView(box, 2), QStringLiteral("--platform::View\n---platform::ImageView\n"));
    EXPECT_TRUE(BNDebugVBUtility::exploreSubviewsOnView(nullptr).isEmpty());
}

TEST(VBMultimedia, PlaysOnlyFilesOfTheBundle)
{
    platform::hideMediaModuleForTesting(true);
    int played = 0;
    // The observer stands in for listening: it counts the plays that reach the system sound layer,
    // so refused names must leave `played` at 0.
    platform::SystemSound::setObserver([&](int) { ++played; });
    EXPECT_FALSE(VBMultimedia::soundPlayWithName(QStringLiteral("no-such-sound.caf")));
    EXPECT_FALSE(VBMultimedia::soundPlayWithName(QStringLiteral("../settings.json")));
    EXPECT_FALSE(VBMultimedia::soundPlayWithName(QString()));
    EXPECT_EQ(played, 0);
    // A picture is accepted here, so the answer depends on the file being in the bundle and not on
    // its being a sound.
    EXPECT_TRUE(VBMultimedia::soundPlayWithName(QStringLiteral("1977map.png")));
    EXPECT_EQ(played, 1);
    // The observer captures the local `played` by reference and must be cleared before the test
    // returns.
    platform::SystemSound::setObserver({});
    platform::hideMediaModuleForTesting(false);
}

TEST(VBUtilityMovieStill, FrameAtHalfTheLengthOrAnEmptyPicture)
{
    const struct {
        QUrl url;
        bool picture;
    } cases[] = {
        {QUrl::fromLocalFile(QStringLiteral(BOBOWO_TEST_MEDIA_DIR "/clip.mp4")), true},
        {QUrl::fromLocalFile(QStringLiteral("/nonexistent/movie.mp4")), false},
        {QUrl(), false},
    };
    for (const auto& c : cases) {
        QObject context;
        // The optional separates "not called yet" from "called with an empty picture", which is
        // the expected answer for a missing file and for an empty URL.
        std::optional<platform::Image> still;
        VBUtility::imageOfFirstFrameOfMovieFromURL(c.url, &context, [&](const platform::Image& image) { still = image; });
        EXPECT_FALSE(still) << "never inside the call";
        // Fatal on timeout, because the lines below dereference `still`.
        ASSERT_TRUE(waitFor([&] { return bool(still); }, 20000)) << c.url.toString().toStdString();
        EXPECT_EQ(still->isNull(), !c.picture) << c.url.toString().toStdString();
        if (c.picture) {
            EXPECT_EQ(still->uprightPixels().size(), QSize(160, 120));
        }
    }
    // A caller gone before the picture is not called.
    bool called = false;
    {
        // The context dies at the end of this block, before the event loop has run again. The long
        // spin afterwards gives the still time to be made, so a delivery that ignored the context
        // would set `called`.
        QObject context;
        VBUtility::imageOfFirstFrameOfMovieFromURL(QUrl::fromLocalFile(QStringLiteral(BOBOWO_TEST_MEDIA_DIR "/clip.mp4")),
                                                   &context, [&](const platform::Image&) { called = true; });
    }
    testing_support::spin(1500);
    EXPECT_FALSE(called);
}
