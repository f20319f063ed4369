// The publish queue read from its progress bar, against the fixture service
// and the video cloud beside it.
#include "core/session/VBMyCoinDetail.h"
#include "platform/interaction/Animation.h"
#include "platform/vendors/WeChat.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPostCommentEntity.h"
#include "publish/VBPostPublishEntity.h"
#include "publish/VBPublishProgressManager.h"
#include "publish/VBRecordPublishEntity.h"
#include "tests/publish/PublishTestSupport.h"

#include <QPushButton>

using testing_support::spin;
using testing_support::waitFor;
namespace demo = fixture::publish_demo;

namespace {

// An item no kind knows.
class StrangeEntity : public VBPublishBaseEntity {};

// Fixture shared by the tests below. The base class records the published statuses, completions
// and prompts; this one adds what the bar itself showed at those moments, so a test can compare
// the queue's messages with the text on screen.
class PublishQueueTest : public PublishTest {
protected:
    // The manager and its bar are fetched before the observers are added. The observers read the
    // bar during the same notification that updates it, so the bar has to be served first or they
    // would record the previous text.
    void SetUp() override
    {
        PublishTest::SetUp();
        // Small parts make a short movie upload in several steps. The default 40000-byte movie
        // becomes two parts of 16384 bytes and one of 7232, which gives the progress checks
        // something between start and end.
        VBVideoModel::singleton().client()->setPartSize(16 * 1024);
        m_manager = &VBPublishProgressManager::singleton();
        m_bar = m_manager->uploadingHV();
        // After the bar has taken each status, what it shows.
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, kNotePublishStatusChanged, [this](const platform::Notification&) {
                barTexts << m_bar->text();
                barProgress << m_bar->progress();
            });
        // The entrance is read inside the completion notification, because it is reset to 0
        // shortly afterwards and a later read could not tell what a listener saw.
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, kNotePublishComplete,
            [this](const platform::Notification&) { entranceAtComplete << DataCenter::singleton().publishEntrance(); });
    }

    // Builds a wall item that is ready to queue. Type 1 is a photo and type 2 a video with its own
    // numbered movie file, the first being movie1.mov. Another type gets a thumbnail but no movie,
    // which the unknown-item test uses with type 3.
    template <class T = VBContentWallPublishEntity>
    std::shared_ptr<T> item(int type = 1, const QString& text = QStringLiteral("晒太阳"))
    {
        auto e = std::make_shared<T>();
        e->setType(type);
        e->setText(text);
        // The video thumbnail has a known size, so the video test can check that 640 arrives both
        // as the width field and in the uploaded picture.
        e->setThumbnail(type == 2 ? picture(640, 640, Qt::darkCyan) : picture());
        if (type == 2)
            e->setMovieURL(movieFile(40000, QStringLiteral("movie%1.mov").arg(++m_movies)));
        return e;
    }
    // Sets no movie even for type 2, so a caller that wants a video post must call setMovieURL
    // itself. The creator is the sharing member, whose id the WeChat check later expects in
    // contentWoID.
    static std::shared_ptr<VBPostPublishEntity> post(int type = 1)
    {
        auto e = std::make_shared<VBPostPublishEntity>();
        e->setType(type);
        e->setGroupID(31);
        e->setTitle(QStringLiteral("今天的狗狗"));
        e->setText(QStringLiteral("正文"));
        e->setShareContent(QStringLiteral("正文"));
        e->setCreaterID(demo::kSharingMember);
        e->setThumbnail(picture());
        return e;
    }
    // Has no thumbnail, which lets a test see the bar's picture cleared. The creator is another
    // member; the coin test depends on this, since a reply to one's own post earns nothing.
    static std::shared_ptr<VBPostCommentEntity> reply()
    {
        auto e = std::make_shared<VBPostCommentEntity>();
        e->setPostID(77);
        e->setCreaterID(demo::kOtherMember);
        e->setText(QStringLiteral("同意"));
        return e;
    }
    // Like the reply it carries no thumbnail, so the failure test exempts both kinds from its
    // thumbnail check.
    static std::shared_ptr<VBRecordPublishEntity> record()
    {
        auto e = std::make_shared<VBRecordPublishEntity>();
        e->setEcode(3);
        e->setCateId(12);
        e->setRealtime(1765700000000.0);
        e->setTitle(QStringLiteral("狂犬疫苗"));
        return e;
    }
    bool drained() const { return VBPublishModel::publishTaskCount() == 0 && texts().contains("<empty>"); }

    VBPublishProgressManager* m_manager = nullptr;
    UploadingHintView* m_bar = nullptr;
    // One entry per status notification, so an index here matches the same index in statuses. The
    // final empty status adds an entry too, though the bar's text stays as it was.
    QStringList barTexts;
    QList<float> barProgress;
    QList<int> entranceAtComplete;
    // Numbers the movie files within one test, so that two videos do not share a file name.
    int m_movies = 0;
};

TEST_F(PublishQueueTest, APhotoAsTheBarShowsIt)
{
    EXPECT_EQ(m_bar->alpha(), 0.0);
    EXPECT_EQ(m_bar->frame().topLeft(), QPointF(0, 64));
    EXPECT_EQ(m_bar->frame().width(), 320);
    // Values other than 0 are needed here, or the reset checked further down could not be seen.
    DataCenter::singleton().setPublishEntrance(2);
    DataCenter::singleton().setPublishType(1);
    VBPublishModel::addTaskToPublishQueue(item());
    // No waiting comes before this check: adding a photo to an idle queue posts its first status
    // within the call. A photo has no upload steps, so it starts at one half and goes straight to
    // 1.
    EXPECT_EQ(barTexts, QStringList{"正在发布中...(共有1个任务)"});
    EXPECT_EQ(barProgress.first(), 0.5f);
    EXPECT_EQ(m_bar->alpha(), 1.0);
    EXPECT_FALSE(m_bar->image().isNull());
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));

    EXPECT_EQ(texts(), (QStringList{"正在发布中...", "发布成功", "<empty>"}));
    // The third progress value belongs to the empty status and is left out of the comparison.
    EXPECT_EQ(progresses().mid(0, 2), (QList<float>{0.5f, 1.0f}));
    EXPECT_TRUE(statuses.at(0).thumbnail && statuses.at(1).thumbnail);
    // The bar keeps the last text while it fades.
    EXPECT_EQ(barTexts.at(1), "发布成功(共有1个任务)");
    EXPECT_EQ(m_bar->text(), "发布成功(共有1个任务)");
    // The fade has begun but not finished, so the animation's target is checked here and the real
    // alpha only after the spin below.
    EXPECT_EQ(platform::Animations::targetAlpha(m_bar), 0.0);
    // The feeds still know where the flow began; 0.15 s later they don't.
    EXPECT_EQ(entranceAtComplete, QList<int>{2});
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 2);
    ASSERT_TRUE(waitFor([] { return DataCenter::singleton().publishEntrance() == 0; }, 1000));
    EXPECT_EQ(DataCenter::singleton().publishType(), 0);
    // Long enough for the fade to end, and for a second completion to show itself if the queue
    // ever sent one.
    spin(300);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m_bar->alpha(), 0.0);

    // Not eligible for coins: the plain text.
    EXPECT_EQ(prompts(), QStringList{"text:发布成功"});
    // A reply without a picture clears the bar's picture.
    VBPublishModel::addTaskToPublishQueue(reply());
    EXPECT_TRUE(m_bar->image().isNull());
    // The count is back to one task because the first item left the queue before this one was
    // added.
    EXPECT_EQ(m_bar->text(), "正在发布中...(共有1个任务)");
    ASSERT_TRUE(waitFor([&] { return completes == 2; }));

    const QJsonObject share = service().requests("share/shareSth").first().business;
    EXPECT_EQ(share.value("shareType").toInt(), 1);
    EXPECT_EQ(share.value("text").toString(), "晒太阳(分享自#啵啵窝#ID:豆豆)");
    EXPECT_GT(share.value("picId").toInteger(), 9000); // the new item's id
    // Checked after the reply has completed as well, so the single share also shows that the reply
    // has not added one.
    EXPECT_EQ(service().requests("share/shareSth").size(), 1);
}

TEST_F(PublishQueueTest, AVideoAsTheBarShowsIt)
{
    m_outside->setPartDelayMs(5);
    auto video = item(2, QStringLiteral("跑起来"));
    VBPublishModel::addTaskToPublishQueue(video);
    // Nothing until the upload has started.
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(m_bar->alpha(), 0.0);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 15000));

    const QStringList t = texts();
    const QList<float> p = progresses();
    // Stops the test here if there are too few statuses, because the checks below index back from
    // the end of the lists.
    ASSERT_GE(t.size(), 5);
    EXPECT_EQ(t.first(), "正在发布中...");
    EXPECT_EQ(p.first(), 0.0f);
    EXPECT_EQ(t.mid(t.size() - 2), (QStringList{"发布成功", "<empty>"}));
    // Counted from the end, the last entry is the empty status, the one before it is success at
    // 1.0, and the third is the finished upload at 0.95. The missing 0.05 is the service call that
    // publishes the uploaded file.
    EXPECT_EQ(p.at(p.size() - 2), 1.0f);
    EXPECT_EQ(p.at(p.size() - 3), 0.95f);
    // In between the cloud's fractions times 0.95, rising.
    for (int i = 1; i < p.size() - 2; ++i) {
        EXPECT_EQ(t.at(i), "正在发布中...");
        EXPECT_GE(p.at(i), p.at(i - 1));
        EXPECT_LE(p.at(i), 0.95f);
    }
    EXPECT_GT(p.size(), 5);
    EXPECT_EQ(barTexts.first(), "正在发布中...(共有1个任务)");

    const auto sent = service().requests("pic/publicPic");
    ASSERT_EQ(sent.size(), 1);
    const QString itemUrl = sent.first().business.value("itemurl").toString();
    ASSERT_TRUE(itemUrl.startsWith("iqiyi:"));
    // Six characters are the length of the "iqiyi:" prefix; what remains is the cloud's file id.
    const QString fileId = itemUrl.mid(6);
    EXPECT_EQ(m_outside->storedFile(fileId).size(), 40000);
    EXPECT_EQ(m_outside->uploadMetadata(fileId).value("description"), "跑起来");
    EXPECT_EQ(m_outside->uploadMetadata(fileId).value("file_type"), "movie1.mov");
    EXPECT_EQ(sent.first().business.value("itemtype").toString(), "video");
    EXPECT_EQ(sent.first().business.value("width").toDouble(), 640);
    EXPECT_EQ(QImage::fromData(sent.first().picture).size(), QSize(640, 640));
    // The file id belongs to the item: gone with it.
    EXPECT_TRUE(VBPublishModel::singleton().fileID().isEmpty());
}

TEST_F(PublishQueueTest, AVideoWhoseTokenIsRefusedMidUploadStartsAnewUnderItsNewFileId)
{
    // Authorizing first puts a token in place before the upload, so the refusal further down
    // strikes a running upload and one refresh is enough to recover.
    VBVideoModel::singleton().VCOPAuthorizeWithSuccess({}, {});
    ASSERT_TRUE(waitFor([] { return !VBVideoModel::singleton().client()->accessToken().isEmpty(); }));
    m_outside->setPartDelayMs(30);
    auto video = item(2);
    // Replaces the 40000-byte movie with one of 13 parts. At 30 ms a part, that leaves time to
    // refuse the token while parts are still outstanding.
    video->setMovieURL(movieFile(200000, QStringLiteral("long.mov")));
    VBPublishModel::addTaskToPublishQueue(video);
    // Three statuses mean the upload has moved past its opening 0. The restart count below needs a
    // positive value before the drop.
    ASSERT_TRUE(waitFor([&] { return statuses.size() >= 3; }, 10000));
    const QString firstId = VBPublishModel::singleton().fileID();
    m_outside->rejectTokenOnce();
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 15000));
    EXPECT_EQ(m_outside->refreshCount(), 1);
    const QString itemUrl = lastBusiness("pic/publicPic").value("itemurl").toString();
    EXPECT_NE(itemUrl, "iqiyi:" + firstId);
    // The full size under the new id shows that the second upload began with the first byte and
    // did not continue the old one.
    EXPECT_EQ(m_outside->storedFile(itemUrl.mid(6)).size(), 200000);
    // The bar went back to 0 for the new upload.
    const QList<float> p = progresses();
    // Counts each fall from a positive value to exactly 0. A run such as 0, 0.3, 0.6, 0, 0.3 gives
    // one restart; the leading 0 is not counted because the loop starts at index 1.
    int restarts = 0;
    for (int i = 1; i < p.size(); ++i)
        restarts += p.at(i) == 0.0f && p.at(i - 1) > 0.0f;
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(prompts().contains("text:发布成功")) << prompts().join("|").toStdString();
    EXPECT_FALSE(texts().join("").contains("发布失败")) << texts().join("|").toStdString();
}

TEST_F(PublishQueueTest, ASecondItemWaitsAndTheBarCountsIt)
{
    // The delayed reply keeps the first item in flight for 300 ms while the second waits behind
    // it.
    service().enqueue("pic/publicPic", fixture::Reply::code(0, "", {{"pic", QJsonObject{{"id", 1}}}}).withDelay(300));
    VBPublishModel::addTaskToPublishQueue(item());
    VBPublishModel::addTaskToPublishQueue(item(1, QStringLiteral("第二张")));
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 2);
    ASSERT_TRUE(waitFor([&] { return statuses.size() >= 2; }));
    // The success status still counts two tasks, because the finished item leaves the queue only
    // after that status is posted. The next status, for the second item, therefore counts one.
    EXPECT_EQ(barTexts.at(1), "发布成功(共有2个任务)");
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));
    EXPECT_EQ(barTexts.at(2), "正在发布中...(共有1个任务)");
    // The empty status marks the end of the whole queue, not of an item, so two items still
    // produce one.
    EXPECT_EQ(texts().count("<empty>"), 1);
    EXPECT_EQ(service().requestCount("pic/publicPic"), 2);
}

TEST_F(PublishQueueTest, SharesAfterPublishing)
{
    auto* wechat = platform::vendors::WeChatClient::instance();
    wechat->registerApp(QStringLiteral("wx5f3a9c1e7b2d4086"));
    wechat->setInstalled(true);
    // The same Weibo binding goes to each row. Whether the token is sent then depends on the row's
    // ticked paths and on its kind, not on the binding alone.
    auto bound = std::make_shared<VBShareBoundRecord>();
    bound->setSinaWeiboBound(true);
    bound->setToken_sinaWeibo(demo::kSinaToken);
    // One case of the table. The entity is built by a function so that each row queues a fresh
    // object, and tick marks the chosen targets on an empty set of paths.
    struct Row {
        const char* name;
        std::function<PublishEntityPtr()> make;
        std::function<void(VBUserSelectedSharePaths&)> tick;
        QString path;           // the item's service path
        int shareType;          // -1: no service share
        QString weChatTitle;    // empty: no WeChat share
        bool sinaToken;
    };
    // With both WeChat targets ticked, one dialog opens and it is the moments one. Replies and
    // records share nothing even with a target ticked, so those rows expect neither a share
    // request nor a dialog.
    const QList<Row> rows = {
        {"wall item, nothing ticked", [this] { return item(); }, [](auto&) {}, "pic/publicPic", 1, {}, false},
        {"wall item, both WeChat targets",
         [this] { return item(); },
         [](VBUserSelectedSharePaths& p) { p.setWeiXinFriendSelected(true), p.setWeiXinTimelineSelected(true); },
         "pic/publicPic", 1, "分享到朋友圈", false},
        {"wall item, a friend and Sina Weibo",
         [this] { return item(); },
         [](VBUserSelectedSharePaths& p) { p.setWeiXinFriendSelected(true), p.setSinaWeiboSelected(true); },
         "pic/publicPic", 1, "发送给朋友", true},
        {"own post, moments", [] { return post(); },
         [](VBUserSelectedSharePaths& p) { p.setWeiXinTimelineSelected(true); }, "topic/addTopic", 3, "分享到朋友圈",
         false},
        {"reply", [] { return reply(); }, [](VBUserSelectedSharePaths& p) { p.setWeiXinTimelineSelected(true); },
         "topic/addComment", -1, {}, false},
        {"record", [] { return record(); }, [](VBUserSelectedSharePaths& p) { p.setSinaWeiboSelected(true); },
         "entity/addEntity", -1, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Requests and completions are reset for each row, since the counts below are absolute.
        service().clearRequests();
        completes = 0;
        PublishEntityPtr e = row.make();
        auto paths = std::make_shared<VBUserSelectedSharePaths>();
        row.tick(*paths);
        e->setSelectedSharePaths(paths);
        e->setBoundRecord(bound);
        VBPublishModel::addTaskToPublishQueue(e);
        ASSERT_TRUE(waitFor([&] { return completes == 1; }));
        EXPECT_EQ(service().requestCount(row.path), 1);
        if (row.shareType < 0) {
            // A request that should not come cannot be waited for, so the test allows it 100 ms to
            // appear before checking that it did not.
            spin(100);
            EXPECT_EQ(service().requestCount("share/shareSth"), 0);
        } else {
            // The share is waited for separately, because completion of the queue does not promise
            // that the share request has already arrived.
            ASSERT_TRUE(waitFor([&] { return service().requestCount("share/shareSth") == 1; }));
            const QJsonObject b = lastBusiness("share/shareSth");
            EXPECT_EQ(b.value("shareType").toInt(), row.shareType);
            EXPECT_EQ(b.contains("sinaWeiboToken"), row.sinaToken);
            // A share of type 3 names its content as topicId, the others as picId. Either way it
            // must be the id of the item just published.
            EXPECT_EQ(b.value(row.shareType == 3 ? "topicId" : "picId").toVariant(),
                      VBPublishModel::singleton().contentID());
        }
        auto* dialog = wechat->pendingDialog();
        EXPECT_EQ(dialog != nullptr, !row.weChatTitle.isEmpty());
        if (dialog) {
            EXPECT_EQ(dialog->windowTitle(), row.weChatTitle);
            EXPECT_EQ(DataCenter::singleton().contentWoID().toLongLong(), demo::kSharingMember);
            // The dialog has to be gone before the next row, which would otherwise find it still
            // pending and take it for its own.
            dialog->cancelButton()->click();
            ASSERT_TRUE(waitFor([&] { return !wechat->pendingDialog(); }));
        }
    }
}

TEST_F(PublishQueueTest, CoinsPerKind)
{
    struct Row {
        const char* name;
        std::function<PublishEntityPtr()> make;
        VBHisCoinDetail::Item coinItem;
    };
    // Pairs each kind of entity with the coin item it must credit. The detail is built for that
    // one item.
    const QList<Row> rows = {
        {"wall item", [this] { return item(); }, VBHisCoinDetail::PicPublish},
        {"post", [] { return post(); }, VBHisCoinDetail::PostPublish},
        {"reply to another member", [] { return reply(); }, VBHisCoinDetail::PostComment},
        {"record", [] { return record(); }, VBHisCoinDetail::BljnrPublish},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_prompts->shown.clear();
        completes = 0;
        // A new detail for each row keeps scores from carrying over. Built with 0, 3 and 10, the
        // item's score goes from 0 to 3 after one publish.
        auto detail = testing_support::coinDetailWith(row.coinItem, 0, 3, 10);
        VovePortal::share().setCurrentCoinDetail(detail);
        VBPublishModel::addTaskToPublishQueue(row.make());
        ASSERT_TRUE(waitFor([&] { return completes == 1; }));
        EXPECT_EQ(detail->item(row.coinItem)->score(), 3);
        // The coin prompt takes the place of the plain success text, so exactly one prompt is
        // expected.
        EXPECT_EQ(prompts(), QStringList{"coin:3"});
    }
    // A reply to the member's own post earns nothing.
    m_prompts->shown.clear();
    completes = 0;
    auto detail = testing_support::coinDetailWith(VBHisCoinDetail::PostComment, 0, 3, 10);
    VovePortal::share().setCurrentCoinDetail(detail);
    // Same reply as above except for its creator, so the difference in coins can come only from
    // whose post it answers.
    auto own = reply();
    own->setCreaterID(QString::number(demo::kSharingMember));
    VBPublishModel::addTaskToPublishQueue(own);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));
    EXPECT_EQ(detail->item(VBHisCoinDetail::PostComment)->score(), 0);
    EXPECT_EQ(prompts(), QStringList{"text:回复成功"});
}

// Runs four kinds through four failure stages, 16 cases in all. In each, one item fails and a
// photo queued behind it must still be published, which shows that a failure does not block the
// queue.
TEST_F(PublishQueueTest, FailureTagsPerKindAndStage)
{
    struct Kind {
        const char* prefix;
        QString path;
        std::function<PublishEntityPtr(int type)> make;
    };
    // The prefix is the first half of the failure tag. Posts, replies and records get a movie here
    // because their builders set none; its 3000 bytes fit in one part.
    const QList<Kind> kinds = {
        {"CW", "pic/publicPic", [this](int type) { return PublishEntityPtr(item(type)); }},
        {"PP", "topic/addTopic", [this](int type) {
             auto p = post(type);
             if (type == 2)
                 p->setMovieURL(movieFile(3000, QStringLiteral("p%1.mov").arg(++m_movies)));
             return PublishEntityPtr(p);
         }},
        {"PC", "topic/addComment", [this](int type) {
             auto r = reply();
             r->setType(type);
             if (type == 2)
                 r->setMovieURL(movieFile(3000, QStringLiteral("c%1.mov").arg(++m_movies)));
             return PublishEntityPtr(r);
         }},
        {"RP", "entity/addEntity", [this](int type) {
             auto r = record();
             r->setType(type);
             if (type == 2)
                 r->setMovieURL(movieFile(3000, QStringLiteral("r%1.mov").arg(++m_movies)));
             return PublishEntityPtr(r);
         }},
    };
    // The name is the second half of the tag, video picks the type of the failing item, and
    // arrange prepares a single failure. The two stages that fail at the cloud do not need the
    // service path, so they ignore the kind.
    struct Stage {
        const char* name;
        bool video;
        std::function<void(const Kind&)> arrange;
        QStringList prompts;
    };
    // The prompts are fixed texts for each stage. The service's own message in the first stage,
    // "不行", is not what the member sees.
    const QList<Stage> stages = {
        {"P-S1", false, [this](const Kind& k) { service().enqueue(k.path, fixture::Reply::code(4, "不行")); },
         {"text:发布失败了~"}},
        {"V-S1", true, [this](const Kind& k) { service().enqueue(k.path, fixture::Reply::httpStatus(500)); },
         {"text:视频发布失败了~"}},
        {"V-I1", true, [this](const Kind&) { m_outside->answerFinishOnce("A00500"); }, {"text:视频上传失败"}},
        {"V-I2", true, [this](const Kind&) { m_outside->failUploadPartOnce(0); }, {"text:视频上传失败，请检查网络~~~"}},
    };
    for (const Kind& kind : kinds) {
        for (const Stage& stage : stages) {
            // Kind CW at stage P-S1 gives "发布失败 CWP-S1 ". The trailing space is part of the status
            // text and must stay for the exact match below.
            const QString tag = QStringLiteral("发布失败 %1%2 ").arg(kind.prefix, stage.name);
            SCOPED_TRACE(tag.toStdString());
            statuses.clear();
            m_prompts->shown.clear();
            completes = 0;
            // The failure is set up before the items are added, so that the first item meets it.
            // For wall items this order matters twice, as the photo behind uses the same service
            // path and must get a normal reply.
            stage.arrange(kind);
            VBPublishModel::addTaskToPublishQueue(kind.make(stage.video ? 2 : 1));
            // A photo waits behind it and starts at once.
            VBPublishModel::addTaskToPublishQueue(item());
            ASSERT_TRUE(waitFor([&] { return completes == 1; }, 10000));
            const QStringList t = texts();
            // The position is searched for because a video posts a varying number of progress
            // statuses before it fails.
            const int at = int(t.indexOf(tag));
            ASSERT_GE(at, 0) << t.join('|').toStdString();
            EXPECT_EQ(statuses.at(at).progress, 0.0f);
            EXPECT_TRUE(statuses.at(at).thumbnail || kind.prefix == QLatin1String("PC")
                        || kind.prefix == QLatin1String("RP"));
            EXPECT_EQ(t.mid(at + 1), (QStringList{"正在发布中...", "发布成功", "<empty>"}));
            EXPECT_EQ(prompts().first(), stage.prompts.first());
            EXPECT_EQ(prompts().size(), 2); // and the second item's
        }
    }
}

TEST_F(PublishQueueTest, AnUnknownItemIsDroppedAndTheNextOneGoes)
{
    auto odd = std::make_shared<StrangeEntity>();
    odd->setThumbnail(picture());
    // A known class with a type that is neither photo nor video; it must be dropped just as the
    // unknown class is.
    auto wrongType = item(3);
    service().enqueue("pic/publicPic", fixture::Reply::code(0, "", {{"pic", QJsonObject{{"id", 1}}}}).withDelay(200));
    VBPublishModel::addTaskToPublishQueue(item());
    VBPublishModel::addTaskToPublishQueue(odd);
    VBPublishModel::addTaskToPublishQueue(wrongType);
    VBPublishModel::addTaskToPublishQueue(item());
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));
    // The two bad items go from the queue straight to failure, without a publishing status first.
    // Their tag is empty, which leaves just "发布失败 " with its trailing space.
    EXPECT_EQ(texts(), (QStringList{"正在发布中...", "发布成功", "发布失败 ", "发布失败 ", "正在发布中...", "发布成功",
                                    "<empty>"}));
    EXPECT_EQ(progresses().at(2), 0.0f);
    EXPECT_TRUE(statuses.at(2).thumbnail);
    EXPECT_EQ(prompts(), (QStringList{"text:发布成功", "text:发布失败了~", "text:发布失败了~", "text:发布成功"}));
    // Two requests for four items: the bad ones never reach the service.
    EXPECT_EQ(service().requestCount("pic/publicPic"), 2);

    // Alone in the queue it drains the queue.
    VBPublishModel::addTaskToPublishQueue(std::make_shared<StrangeEntity>());
    // Checked without waiting, because an item that cannot be started is dropped within the add
    // call itself.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
}

TEST_F(PublishQueueTest, CancelAPhotoInFlight)
{
    service().enqueue("pic/publicPic", fixture::Reply::code(0, "", {{"pic", QJsonObject{{"id", 1}}}}).withDelay(500));
    VBPublishModel::addTaskToPublishQueue(item());
    VBPublishModel::addTaskToPublishQueue(item(1, QStringLiteral("第二张")));
    // Waits until the request has reached the service, so that the cancel hits a photo in flight
    // and not one yet to be sent.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/publicPic") == 1; }));
    // Through the bar's own button.
    m_bar->cancelUploadButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(m_bar->cancelUploadButton()->isUserInteractionEnabled());
    // A photo has nothing to undo at the cloud, so it leaves the queue within the button's action.
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 1);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));
    // Outlasts the 500 ms reply of the cancelled photo, so a late answer would have shown up in
    // the checks below.
    spin(600);
    EXPECT_EQ(texts(), (QStringList{"正在发布中...", "正在发布中...", "发布成功", "<empty>"}));
    // No late failure of the cancelled one.
    EXPECT_EQ(prompts(), QStringList{"text:发布成功"});
    EXPECT_EQ(lastBusiness("pic/publicPic").value("info").toString(), "第二张");
    EXPECT_EQ(completes, 1);
}

TEST_F(PublishQueueTest, CancelAVideoMidUpload)
{
    m_outside->setPartDelayMs(60);
    auto video = item(2);
    // 300000 bytes make 19 parts, so at 60 ms a part the cancel comes well before the upload can
    // finish.
    video->setMovieURL(movieFile(300000, QStringLiteral("long.mov")));
    VBPublishModel::addTaskToPublishQueue(video);
    VBPublishModel::addTaskToPublishQueue(item());
    ASSERT_TRUE(waitFor([&] { return statuses.size() >= 2; }, 10000));
    ASSERT_FALSE(VBPublishModel::singleton().fileID().isEmpty());
    VBPublishModel::cancelFirstPublishItem();
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 10000));
    spin(300);
    EXPECT_EQ(m_outside->cancelCount(), 1);
    EXPECT_EQ(service().requestCount("pic/publicPic"), 1);
    // The cancelled video leaves a varying number of progress statuses, so only the photo's three
    // at the end are compared.
    EXPECT_EQ(texts().mid(texts().size() - 3), (QStringList{"正在发布中...", "发布成功", "<empty>"}));
    EXPECT_FALSE(texts().join("").contains("发布失败"));
    EXPECT_EQ(prompts(), QStringList{"text:发布成功"});
}

TEST_F(PublishQueueTest, AFailingVideoCancelIsTriedFiveTimesThenTheItemIsDropped)
{
    m_outside->setPartDelayMs(200);
    m_outside->setCancelFails(true);
    VBPublishModel::addTaskToPublishQueue(item(2));
    VBPublishModel::addTaskToPublishQueue(item());
    ASSERT_TRUE(waitFor([&] { return !VBPublishModel::singleton().fileID().isEmpty(); }, 10000));
    VBPublishModel::cancelFirstPublishItem();
    // A video stays in the queue while the cloud is asked to cancel it, and this flag covers that
    // time. It is what makes the second press below do nothing.
    EXPECT_TRUE(VBPublishModel::singleton().isCancelling());
    // A second press while the cancel is under way starts nothing.
    VBPublishModel::cancelFirstPublishItem();
    spin(500);
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 2);
    EXPECT_EQ(m_outside->cancelCount(), 1);
    // Four more tries a second apart, then the item goes.
    spin(3000);
    // The tries fall at about 0, 1, 2, 3 and 4 seconds. Some 3.5 seconds have passed here, so four
    // have failed and both items are still queued; the fifth comes during the wait below.
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 2);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 3000));
    EXPECT_FALSE(VBPublishModel::singleton().isCancelling());
    // The one request is the photo's. The video is given up without being published, although its
    // three parts had time to arrive.
    EXPECT_EQ(service().requestCount("pic/publicPic"), 1);
    EXPECT_EQ(prompts(), QStringList{"text:发布成功"});
}

TEST_F(PublishQueueTest, AVideoUploadedWhileItsCancelIsRefusedIsDroppedNotPublished)
{
    m_outside->setPartDelayMs(100);
    m_outside->setCancelFails(true);
    VBPublishModel::addTaskToPublishQueue(item(2));
    ASSERT_TRUE(waitFor([&] { return !VBPublishModel::singleton().fileID().isEmpty(); }, 10000));
    // Kept in a local, because the model clears its file id when the item goes.
    const QString fileId = VBPublishModel::singleton().fileID();
    VBPublishModel::cancelFirstPublishItem();
    ASSERT_TRUE(waitFor([&] { return m_outside->cancelCount() == 1; }));
    // Refused, the upload goes on to its end while the cancel waits to try again.
    ASSERT_TRUE(waitFor([&] { return !m_outside->storedFile(fileId).isEmpty(); }, 5000));
    // From now on the cloud accepts a cancel, so the next retry succeeds, this time on a file that
    // is already complete.
    m_outside->setCancelFails(false);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 5000));
    EXPECT_TRUE(m_outside->uploadCancelled(fileId));
    EXPECT_TRUE(m_outside->storedFile(fileId).isEmpty());
    spin(300);
    // The finished upload must not lead to a publish while a cancel is pending. The queue ends
    // with no request, no success status and no prompt.
    EXPECT_EQ(service().requestCount("pic/publicPic"), 0);
    EXPECT_FALSE(texts().contains("发布成功"));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
}

TEST_F(PublishQueueTest, CancelAVideoWhoseServiceReplyIsDelayed)
{
    service().enqueue("pic/publicPic", fixture::Reply::code(0, "", {{"pic", QJsonObject{{"id", 1}}}}).withDelay(800));
    VBPublishModel::addTaskToPublishQueue(item(2));
    VBPublishModel::addTaskToPublishQueue(item());
    // The service has been asked to publish, so the upload is over and the item is waiting only
    // for the delayed reply.
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pic/publicPic") == 1; }, 10000));
    const QString fileId = VBPublishModel::singleton().fileID();
    ASSERT_FALSE(fileId.isEmpty());
    // The uploaded file is cancelled at the cloud first; the item goes then.
    VBPublishModel::cancelFirstPublishItem();
    EXPECT_TRUE(VBPublishModel::singleton().isCancelling());
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));
    EXPECT_EQ(m_outside->cancelCount(), 1);
    EXPECT_TRUE(m_outside->uploadCancelled(fileId));
    // Outlasts the 800 ms reply. Arriving after its item is gone, it must cause neither a second
    // completion nor another success.
    spin(900);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(prompts(), QStringList{"text:发布成功"});
    EXPECT_EQ(texts().count("发布成功"), 1);
}

TEST_F(PublishQueueTest, ACancelRetriedAfterTheUploadRestartedCancelsTheNewUpload)
{
    VBVideoModel::singleton().VCOPAuthorizeWithSuccess({}, {});
    ASSERT_TRUE(waitFor([] { return !VBVideoModel::singleton().client()->accessToken().isEmpty(); }));
    m_outside->setPartDelayMs(40);
    auto video = item(2);
    video->setMovieURL(movieFile(300000, QStringLiteral("long.mov")));
    VBPublishModel::addTaskToPublishQueue(video);
    ASSERT_TRUE(waitFor([&] { return !VBPublishModel::singleton().fileID().isEmpty(); }, 10000));
    const QString firstId = VBPublishModel::singleton().fileID();
    m_outside->setCancelFails(true);
    VBPublishModel::cancelFirstPublishItem();
    // The token is refused only after the first cancel has been turned down, so that the refusal
    // meets the upload and not the cancel request.
    ASSERT_TRUE(waitFor([&] { return m_outside->cancelCount() == 1; }));
    // A refused token restarts the upload under a new id before the retry.
    m_outside->rejectTokenOnce();
    ASSERT_TRUE(waitFor([&] { return VBPublishModel::singleton().fileID() != firstId; }, 10000));
    const QString secondId = VBPublishModel::singleton().fileID();
    // The retry has to use the file id current at that moment. With the first id remembered from
    // the button press, the second upload would run on to its end.
    m_outside->setCancelFails(false);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 10000));
    EXPECT_TRUE(m_outside->uploadCancelled(secondId));
    EXPECT_TRUE(m_outside->storedFile(secondId).isEmpty());
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
}

TEST_F(PublishQueueTest, CancelAVideoBeforeItsUploadStarts)
{
    m_outside->setPartDelayMs(20);
    VBPublishModel::addTaskToPublishQueue(item(2));
    VBPublishModel::addTaskToPublishQueue(item());
    // No upload has started: nothing to pause, and the cancel drops it at once.
    bool paused = false;
    // The callback must not run even later, once the upload starts, so the flag is read at the end
    // of the test.
    VBPublishModel::videoPauseFirstListItemSuccess([&] { paused = true; });
    VBPublishModel::cancelFirstPublishItem();
    // With no file id yet there is nothing to ask the cloud, so the item is dropped within the
    // call, unlike a video already uploading.
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 1);
    ASSERT_TRUE(waitFor([&] { return completes == 1; }));
    // Its upload, starting late, is cancelled at the cloud.
    ASSERT_TRUE(waitFor([&] { return m_outside->cancelCount() == 1; }));
    spin(300);
    EXPECT_FALSE(paused);
    // Just the photo's statuses: the video was cancelled before it could post one, and its late
    // upload must stay silent.
    EXPECT_EQ(texts(), (QStringList{"正在发布中...", "发布成功", "<empty>"}));
    EXPECT_EQ(service().requestCount("pic/publicPic"), 1);
}

TEST_F(PublishQueueTest, CancelOnAnEmptyQueueStillCompletes)
{
    VBPublishModel::cancelFirstPublishItem();
    // The checks follow the call directly, since an empty queue has nothing to wait for. The empty
    // status and the completion are still posted, so listeners are released as after a normal run.
    EXPECT_EQ(texts(), QStringList{"<empty>"});
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m_bar->alpha(), 1.0); // opaque at once, then fading
    EXPECT_EQ(platform::Animations::targetAlpha(m_bar), 0.0);
}

} // namespace
