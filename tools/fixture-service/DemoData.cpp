/*
 * Fills the fixture service with a demo community. installDemoData draws a set of pet pictures
 * into a shared temporary folder, registers that folder with the service and then lets each demo
 * area install its own handlers. The pictures go through writeDemoFileOnce, which writes to a
 * private name and renames, so that parallel processes can use the same folder. Files left by an
 * earlier run are kept, so a change to the drawing shows only once the old files are gone.
 */
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/activity.h"
#include "tools/fixture-service/demo/praiselist.h"
#include "tools/fixture-service/demo/tvcomments.h"
#include "tools/fixture-service/demo/plaza.h"
#include "tools/fixture-service/demo/album.h"
#include "tools/fixture-service/demo/postcompose.h"
#include "tools/fixture-service/demo/feed.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/posts.h"
#include "tools/fixture-service/demo/posts2.h"
#include "tools/fixture-service/demo/maptiles.h"
#include "tools/fixture-service/demo/nearby.h"
#include "tools/fixture-service/demo/stores.h"
#include "tools/fixture-service/demo/storedetail.h"
#include "tools/fixture-service/demo/storereviews.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/timemachine.h"
#include "tools/fixture-service/demo/records_cates.h"
#include "tools/fixture-service/demo/records_book.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/settings.h"
#include "tools/fixture-service/demo/signup.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/comments.h"
#include "tools/fixture-service/demo/tv.h"
#include "tools/fixture-service/demo/wall.h"
#include "tools/fixture-service/demo/walltab.h"
#include "tools/fixture-service/demo/wallpublish.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <cstdio>

namespace fixture {

namespace {

// Pets drawn as simple faces: a head, two ears and eyes, in warm colours.
QImage drawPet(int size, const QColor& fur, const QColor& background, int variant)
{
    // Positions are fractions of the side, so one drawing serves both sizes in use: the head is
    // 0.5 of the side wide, which makes 320 pixels at 640 and 60 at 120. The ears come first, so
    // that the head painted later covers their inner ends.
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(fur.darker(115));
    if (variant % 2 == 0) { // pointed ears: a cat
        p.drawPolygon(QPolygonF{{s * 0.25, s * 0.42}, {s * 0.30, s * 0.15}, {s * 0.45, s * 0.33}});
        p.drawPolygon(QPolygonF{{s * 0.75, s * 0.42}, {s * 0.70, s * 0.15}, {s * 0.55, s * 0.33}});
    } else { // floppy ears: a dog
        p.drawEllipse(QRectF(s * 0.16, s * 0.30, s * 0.18, s * 0.36));
        p.drawEllipse(QRectF(s * 0.66, s * 0.30, s * 0.18, s * 0.36));
    }
    p.setBrush(fur);
    p.drawEllipse(QRectF(s * 0.25, s * 0.28, s * 0.5, s * 0.46));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(s * 0.38, s * 0.44, s * 0.06, s * 0.07));
    p.drawEllipse(QRectF(s * 0.56, s * 0.44, s * 0.06, s * 0.07));
    p.setBrush(QColor(0xF9, 0x6B, 0x61));
    p.drawEllipse(QRectF(s * 0.47, s * 0.56, s * 0.06, s * 0.04));
    return img;
}

} // namespace

// Stays the same for all processes with the same temporary path, which is what lets them share the
// files.
QString demoFilesDirectory()
{
    return QDir::tempPath() + QStringLiteral("/bobowo-fixture-files");
}

bool writeDemoFileOnce(const QString& path, const std::function<bool(const QString& file)>& write)
{
    // An existing file is taken as complete, because a file made here gets this name only by the
    // rename below.
    if (QFile::exists(path))
        return true;
    // The process id keeps two processes from writing to one part file. The part lies beside its
    // target, so the rename stays within one directory.
    const QString part = QStringLiteral("%1.%2.part").arg(path).arg(QCoreApplication::applicationPid());
    // rename() replaces the name in one step, whoever finishes first.
    if (write(part) && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    // Reached when the write or the rename failed. The leftover part goes, and the result is still
    // true if another process has put the file in place meanwhile.
    QFile::remove(part);
    return QFile::exists(path);
}

void installDemoData(FixtureService& service)
{
    const QString dir = demoFilesDirectory();
    // Saving an image doesn't create missing folders, so this has to come before the first
    // picture.
    QDir().mkpath(dir + QStringLiteral("/demo"));
    static const QColor furs[] = {QColor(0xE8B36A), QColor(0x8C6239), QColor(0xF2F2F2), QColor(0x555555),
                                  QColor(0xD9904A), QColor(0xC8A07A)};
    static const QColor backs[] = {QColor(0xBFE3F2), QColor(0xF7E1D7), QColor(0xD8EDC8), QColor(0xF3E6B5),
                                   QColor(0xE0D4F0), QColor(0xFAD4D4)};
    // The bound must match the length of both colour tables. File numbers start at 1: i = 0 makes
    // pet1.jpg and head1.png with pointed ears, i = 1 makes pet2.jpg and head2.png with floppy
    // ones.
    for (int i = 0; i < 6; ++i) {
        // The format is named in save() because the file handed in ends in ".part", which tells Qt
        // no image format.
        writeDemoFileOnce(QStringLiteral("%1/demo/pet%2.jpg").arg(dir).arg(i + 1), [&](const QString& file) {
            return drawPet(640, furs[i], backs[i], i).save(file, "JPEG", 85);
        });
        writeDemoFileOnce(QStringLiteral("%1/demo/head%2.png").arg(dir).arg(i + 1), [&](const QString& file) {
            return drawPet(120, furs[i], backs[i], i).save(file, "PNG");
        });
    }
    // With this, "/files/demo/pet1.jpg" is served from demo/pet1.jpg below the folder.
    service.addFilesDirectory(dir);
    // The order of these calls matters wherever two of them register the same service path or an
    // equally long raw prefix that matches the request: the later one answers.
    installOutsideServices(service);
    installSettingsDemo(service);
    installPublishDemo(service);
    // The accounts demo keeps the bindings the binding page changes: its
    // bound-account list answers the running client.
    installAccountsDemo(service);
    installSignupDemo(service);
    installSocialDemo(service);
    installWallDemo(service);
    installWallTabDemo(service);
    installPraiseListDemo(service);
    installTvCommentsDemo(service);
    installWallPublishDemo(service);
    installPlazaDemo(service);
    installAlbumDemo(service);
    installFeedDemo(service);
    installCommentsDemo(service);
    installTvDemo(service);
    installGroupsDemo(service);
    installPostComposeDemo(service);
    installPostsDemo(service);
    installPosts2Demo(service);
    installNearbyDemo(service);
    installMapTilesDemo(service);
    installStoresDemo(service);
    installStoreDetailDemo(service);
    installStoreReviewsDemo(service);
    installCoinsDemo(service);
    installActivityPages(service);
    installTimeMachineDemo(service);
    installRecordCatesDemo(service);
    installRecordsBookDemo(service);
}

} // namespace fixture
