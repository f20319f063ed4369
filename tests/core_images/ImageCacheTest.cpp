/*
 * Checks how picture files are named, counted and cleared on disk, and how the memory cache keeps
 * and drops pictures. A URL becomes a hashed file name inside one cache folder, and uploads and
 * GIF files must arrive at the same path. The folder's byte total, turned into a short text, is
 * what DataCenter reports. The memory cache is one object for the whole process, so its contents
 * and limit carry over between tests unless they are reset.
 */
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/ImageCache.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ImageCacheText, SizeTexts)
{
    // Pairs sit on both sides of each unit's limit. The unit is picked from the raw count before
    // rounding: 1048575 is below 1048576 and stays in KB, and 1048575 / 1024 = 1023.999 then
    // prints as 1024.00KB.
    const QList<QPair<quint64, QString>> cases = {
        {0, QStringLiteral("已清空")},
        {1, "1B"},
        {1023, "1023B"},
        {1024, "1.00KB"},
        {1536, "1.50KB"},
        {1048575, "1024.00KB"},
        {1048576, "1.00MB"},
        {1572864, "1.50MB"},
        {(1ull << 30) - 1, "1024.00MB"},
        {1ull << 30, "1.00GB"},
        {(1ull << 40) - 1, "1024.00GB"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(VBUtility::fitStringFromByteCount(n), text) << n;
    EXPECT_TRUE(VBUtility::fitStringFromByteCount(1ull << 40).isNull());
}

TEST(ImageCacheNames, FileNameIsTheHashOfTheWholeUrl)
{
    testing_support::FreshSandbox sandbox;
    const QString a = "http://img.bobowo.cn/u/1/abcdefghijklmnopqrstuvwxyz0123.jpg";
    const QString b = "http://img.bobowo.cn/u/2/abcdefghijklmnopqrstuvwxyz0123.jpg"; // ends alike
    const QString nameA = VBUtility::imageCacheFileNameFromURLString(a);
    EXPECT_EQ(nameA, QString::fromLatin1(QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha1).toHex()));
    EXPECT_NE(nameA, VBUtility::imageCacheFileNameFromURLString(b));
    EXPECT_EQ(nameA.size(), 40);

    // No URL text can name a path outside the folder.
    for (const QString& url : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("../../etc/passwd"), QString()}) {
        // Comparing the parent folder catches a name pasted in unhashed: "../../etc/passwd" would
        // move the parent, while hex digits hold neither dot nor slash. An empty URL must get a
        // path in the folder as well.
        const QString path = VBUtility::imageLocalCachePathFromURLRequest(ImageRequest::imageRequest(QUrl(url)));
        EXPECT_EQ(QFileInfo(path).absolutePath(), VBUtility::imageCacheDirectory()) << url.toStdString();
    }
    // The item detail's GIF files use the same naming.
    const auto request = ImageRequest::imageRequest(QUrl(a));
    EXPECT_EQ(VBUtility::localCachePathFromURLRequest(request), VBUtility::imageLocalCachePathFromURLRequest(request));
    EXPECT_EQ(VBUtility::cachePathWithFileName("x"), VBUtility::imageCacheDirectory() + "/x");
    EXPECT_TRUE(VBUtility::imageCacheDirectory().startsWith(platform::Sandbox::cachesPath()));
}

TEST(ImageCacheNames, UploadsAndTheSizeCountUseTheSameCache)
{
    testing_support::FreshSandbox sandbox;
    VBUtility::installImageCache();
    EXPECT_TRUE(QFileInfo(VBUtility::imageCacheDirectory()).isDir());
    // The name is not ASCII, so the key made from the string and the path made from a QUrl agree
    // only if both hash the same encoded form.
    const QString url = QStringLiteral("http://img.bobowo.cn/pic/2014/上传.jpg");
    EXPECT_EQ(NetOperation::imageLocalCacheKeyFromURLString(url),
              VBUtility::imageLocalCachePathFromURLRequest(ImageRequest::imageRequest(QUrl(url))));
    ASSERT_TRUE(VBUtility::writeFileAtomically(VBUtility::cachePathWithFileName("z"), QByteArray(2048, 'z')));
    DataCenter::caculateImageCacheSize();
    // The total is polled, since it need not be there when the call returns. 2048 / 1024 gives
    // 2.00KB.
    EXPECT_TRUE(testing_support::waitFor([] { return DataCenter::singleton().imageCacheSize() == "2.00KB"; }));
}

TEST(ImageCacheFolder, SizeCountsFilesRecursivelyAndClearingEmptiesIt)
{
    testing_support::FreshSandbox sandbox;
    VBUtility::createImageCacheDirectoryIfNotExists();
    const QString dir = VBUtility::imageCacheDirectory();
    ASSERT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(VBUtility::folderSizeAtPath(dir), 0u);
    EXPECT_EQ(VBUtility::imageCacheSizeString(), QStringLiteral("已清空"));
    ASSERT_TRUE(VBUtility::writeFileAtomically(VBUtility::cachePathWithFileName("a"), QByteArray(1000, 'a')));
    ASSERT_TRUE(VBUtility::writeFileAtomically(VBUtility::cachePathWithFileName("b"), QByteArray(24, 'b')));
    EXPECT_EQ(VBUtility::folderSizeAtPath(dir), 1024u);
    EXPECT_EQ(VBUtility::imageCacheSizeString(), "1.00KB");

    ASSERT_TRUE(QDir(dir).mkdir("sub"));
    ASSERT_TRUE(VBUtility::writeFileAtomically(dir + "/sub/c", QByteArray(100, 'c')));
    // The subfolder's own entry is counted too, with a size that depends on the file system, so it
    // is read here: 1000 + 24 + 100 = 1124, plus subOwn.
    const quint64 subOwn = quint64(QFileInfo(dir + "/sub").size());
    EXPECT_EQ(VBUtility::folderSizeAtPath(dir), 1124u + subOwn);
    EXPECT_EQ(VBUtility::folderSizeAtPath(dir + "/missing"), 0u);

    // Puts one picture in memory so that the zero count below shows the recreation empties both
    // caches, not just the folder.
    RemoteImageCache::shared().cacheImage(platform::Image::fromColor(Qt::red),
                                          ImageRequest::imageRequest(QUrl("http://x/y.png")));
    VBUtility::recreateImageCacheDIR();
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QDir(dir).isEmpty());
    EXPECT_EQ(RemoteImageCache::shared().count(), 0);
}

TEST(ImageCacheMemory, PolicyCountLimitAndEviction)
{
    RemoteImageCache& cache = RemoteImageCache::shared();
    cache.removeAllObjects();
    const auto r1 = ImageRequest::imageRequest(QUrl("http://x/1.png"));
    cache.cacheImage(platform::Image::fromColor(Qt::red), r1);
    EXPECT_FALSE(cache.cachedImageForRequest(r1).isNull());
    // The entry was stored with the default policy; whether it is found depends on the policy of
    // the request that asks. 1 and 4 miss, 2 hits.
    EXPECT_TRUE(cache.cachedImageForRequest(ImageRequest::imageRequest(r1.url, 1)).isNull());
    EXPECT_TRUE(cache.cachedImageForRequest(ImageRequest::imageRequest(r1.url, 4)).isNull());
    EXPECT_FALSE(cache.cachedImageForRequest(ImageRequest::imageRequest(r1.url, 2)).isNull());
    cache.cacheImage(platform::Image(), ImageRequest::imageRequest(QUrl("http://x/2.png")));
    EXPECT_EQ(cache.count(), 1);

    // With r1 the loop makes 46 entries for 40 places, so six must go: n0, among the oldest, is
    // gone and n44, the newest, is kept.
    cache.setCountLimit(40);
    for (int i = 0; i < 45; ++i)
        cache.cacheImage(platform::Image::fromColor(Qt::blue), ImageRequest::imageRequest(QUrl(QStringLiteral("http://x/n%1.png").arg(i))));
    EXPECT_EQ(cache.count(), 40);
    EXPECT_TRUE(cache.cachedImageForRequest(ImageRequest::imageRequest(QUrl("http://x/n0.png"))).isNull());
    EXPECT_FALSE(cache.cachedImageForRequest(ImageRequest::imageRequest(QUrl("http://x/n44.png"))).isNull());
    // The cache outlives this test, so a limit of 40 left behind would evict pictures in later
    // ones.
    cache.setCountLimit(0);
    cache.removeAllObjects();
}

TEST(ImageCacheOldLayout, RemovesOldPicturesInsideTheCachesFolderOnly)
{
    testing_support::FreshSandbox sandbox;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString caches = platform::Sandbox::cachesPath();
    VBUtility::createImageCacheDirectoryIfNotExists();
    auto put = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return VBUtility::writeFileAtomically(path, "x");
    };
    // Each file put here holds the same "x", so only its path can decide its fate. Where the slash
    // alone separates folders, the backslashes are plain characters of one file name.
    ASSERT_TRUE(put(caches + "/old\\u\\1.jpg"));
    ASSERT_TRUE(put(caches + "/nested/pic.png"));
    ASSERT_TRUE(put(caches + "/keep.txt"));
    // Has a picture's ending but lies in the present cache folder, itself below the caches folder,
    // so the sweep has to spare that folder.
    ASSERT_TRUE(put(VBUtility::cachePathWithFileName("new.jpg")));
    ASSERT_TRUE(put(outside.path() + "/elsewhere.jpg"));
    // A link inside the caches folder that leads outside is not followed.
    ASSERT_TRUE(QFile::link(outside.path(), caches + "/link"));

    bool done = false;
    EXPECT_FALSE(platform::UserDefaults::standard().boolForKey("key_cleanedOldNativeCache"));
    VBUtility::nativeCacheCompatible([&] { done = true; });
    ASSERT_TRUE(testing_support::waitFor([&] { return done; }));
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("key_cleanedOldNativeCache"));
    EXPECT_FALSE(QFile::exists(caches + "/old\\u\\1.jpg"));
    EXPECT_FALSE(QFile::exists(caches + "/nested/pic.png"));
    EXPECT_TRUE(QFile::exists(caches + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(VBUtility::cachePathWithFileName("new.jpg")));
    EXPECT_TRUE(QFile::exists(outside.path() + "/elsewhere.jpg"));

    // Once done it does nothing more.
    ASSERT_TRUE(put(caches + "/again.jpg"));
    done = false;
    VBUtility::nativeCacheCompatible([&] { done = true; });
    // The stored flag turns the second call into one that does not even call back, so instead of
    // waiting the test pauses to let a wrong second sweep show.
    testing_support::spin(200);
    EXPECT_FALSE(done);
    EXPECT_TRUE(QFile::exists(caches + "/again.jpg"));
}

} // namespace
