// The three message rows: geometry, reuse and the measured notice height.
#include "tests/accounts_messages/MessagesTestSupport.h"
#include "core/shell/RemoteImage.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

namespace {

// Parameters cover only what the rows under test vary. The fixed createTime keeps the date text
// equal from one configuration to the next.
LRMessage message(const QString& name, const QString& content, int normalMsgType, const QString& picUrl = QString(),
                  const QString& icon = QString())
{
    LRMessage m;
    m.name = name;
    m.content = content;
    m.normalMsgType = normalMsgType;
    m.picUrl = picUrl;
    m.mIcon = icon;
    m.createTime = QStringLiteral("2024-05-29 16:26");
    return m;
}

class MessageRowsTest : public SocialPageTest {};

} // namespace

TEST_F(MessageRowsTest, PraiseRowCutsALongNameAndPlacesTheContentAfterIt)
{
    MyMessageCell cell(QStringLiteral("AroundHotelCell0"));
    cell.configLRMyMessage(message(QStringLiteral("豆"), QStringLiteral("夸你萌"), 1), IndexPath::forRow(0, 0));
    // The row adds the colon itself; the message holds the bare name.
    EXPECT_EQ(cell.petName()->text(), QStringLiteral("豆:"));
    EXPECT_EQ(cell.petName()->y(), 15);
    EXPECT_EQ(cell.comcontent()->frame(), QRectF(145, 15, 50, 18)); // a short name: from 145
    EXPECT_FALSE(cell.priaseTypeImage()->image().isNull());

    // Forty wide characters cannot fit, so the name is held to 150 points at x 75. It then ends at
    // 75 + 150 = 225, and the content starts 5 points further on, at 230.
    cell.configLRMyMessage(message(QString(40, QChar(0x732B)), QStringLiteral("夸你萌"), 1), IndexPath::forRow(0, 0));
    EXPECT_EQ(cell.petName()->frame(), QRectF(75, 5, 150, 21));
    EXPECT_EQ(cell.comcontent()->x(), 230);

    // A kind without a picture shows none, not the earlier one's.
    cell.configLRMyMessage(message(QStringLiteral("豆"), QString(), 9), IndexPath::forRow(0, 0));
    // The same cell showed a picture for kind 1 above, so a null image here means configuring
    // cleared it.
    EXPECT_TRUE(cell.priaseTypeImage()->image().isNull());
    EXPECT_TRUE(cell.comcontent()->text().isEmpty());

    cell.configLRMyMessage(message(QString(), QStringLiteral("x"), 0), IndexPath::forRow(0, 0));
    // An empty name leaves the label empty instead of showing a lone colon.
    EXPECT_TRUE(cell.petName()->text().isEmpty());
    // Read after the fourth configuration of one cell, so these frames also show that long, short
    // and missing texts do not move the date or the head.
    EXPECT_EQ(cell.createTime()->frame(), QRectF(75, 35, 155, 20));
    EXPECT_EQ(cell.priaseHedImage()->frame(), QRectF(255, 12, 45, 45));
}

TEST_F(MessageRowsTest, AFollowShowsTheFollowersHeadEvenWithAPicture)
{
    const QString head = baseUrl() + QStringLiteral("/files/head.png");
    const QString pic = baseUrl() + QStringLiteral("/files/pic.jpg");
    MyMessageCell cell(QStringLiteral("AroundHotelCell0"));
    // Kind 3 is given both a picture and a head, so the address requested tells which of the two
    // the row chose.
    cell.configLRMyMessage(message(QStringLiteral("豆"), QStringLiteral("闻了你"), 3, pic, head),
                           IndexPath::forRow(0, 0));
    // The load reaches the service only while events run. The ASSERT also protects the next line,
    // since last() must not be called on an empty list.
    ASSERT_TRUE(testing_support::waitFor([&] { return service().httpRequests().size() >= 1; }));
    EXPECT_TRUE(service().httpRequests().last().path.endsWith(QStringLiteral("/files/head.png")));
}

TEST_F(MessageRowsTest, ReusedCommentRowsKeepNothingOfTheEarlierMessage)
{
    MyCommentCell cell(QStringLiteral("AroundHotelCell1"));
    // The first message fills each part of the row: name, text with an emoticon code, and picture.
    // Whatever the next configuration fails to clear would show up there.
    cell.configLRMyComment(message(QStringLiteral("毛毛"), QStringLiteral("好可爱[可爱]"), 6,
                                   baseUrl() + QStringLiteral("/files/p.jpg")),
                           IndexPath::forRow(0, 0));
    // emojiString gives back the source text, with the bracketed code still in it.
    EXPECT_EQ(cell.desc()->emojiString(), QStringLiteral("好可爱[可爱]"));
    EXPECT_FALSE(cell.commentPicImage()->isHidden());
    EXPECT_EQ(cell.petName()->frame(), QRectF(70, 8, 76, 21));
    EXPECT_EQ(cell.commentPicImage()->frame(), QRectF(255, 12, 45, 45));

    // Same kind, but no name, content or picture, so the row has to clear its labels and hide the
    // image view without help from new values.
    cell.configLRMyComment(message(QString(), QString(), 6), IndexPath::forRow(1, 0));
    EXPECT_TRUE(cell.desc()->emojiString().isEmpty());
    EXPECT_TRUE(cell.petName()->text().isEmpty());
    EXPECT_TRUE(cell.commentPicImage()->isHidden());

    cell.configLRMyComment(message(QStringLiteral("a"), QStringLiteral("b"), 6, baseUrl() + QStringLiteral("/files/q.jpg")),
                           IndexPath::forRow(2, 0));
    // Hiding must not stick: a row that once had no picture shows its image view again as soon as
    // a message brings one.
    EXPECT_FALSE(cell.commentPicImage()->isHidden());
}

TEST_F(MessageRowsTest, NoticeRowsGrowWithTheirText)
{
    MySystemCell cell(QStringLiteral("AroundHotelCell2"));
    LRSystem one;
    one.content = QStringLiteral("欢迎来到啵啵窝！");
    // Configuring a notice also measures it. The value returned is 20 more than the height the
    // table uses, which is why the tests here subtract 20.
    const qreal h1 = cell.configLRMyMessage(one, IndexPath::forRow(0, 0));
    // 68 is the least row height: this one-line notice gets it, and so does the empty notice at
    // the end.
    EXPECT_EQ(h1 - 20, 68);
    EXPECT_EQ(cell.senderLabel()->text(), QStringLiteral("啵啵管家"));
    EXPECT_TRUE(cell.picImage()->isHidden());

    LRSystem many;
    // Two hundred characters force the text to wrap within the 176 points allowed, so its height
    // drives the row instead of the minimum.
    many.content = QString(200, QChar(0x732B));
    many.picUrl = baseUrl() + QStringLiteral("/files/n.jpg");
    const qreal h2 = cell.configLRMyMessage(many, IndexPath::forRow(1, 0));
    const qreal textHeight = cell.systemInfo()->height();
    EXPECT_GT(textHeight, 40);
    EXPECT_EQ(cell.systemInfo()->width() <= 176, true);
    // The text starts 33 points down and has 12 below it. A text 60 points high would give a row
    // of 105 and a returned value of 125.
    EXPECT_DOUBLE_EQ(h2 - 20, 33 + textHeight + 12);
    // The date view spans the whole returned height, including the 20 points that the table height
    // leaves out.
    EXPECT_EQ(cell.dateView()->height(), h2);
    EXPECT_FALSE(cell.picImage()->isHidden());

    LRSystem none;
    // After the tall notice the reused cell must fall back to the minimum, so no height, text or
    // picture may carry over.
    EXPECT_EQ(cell.configLRMyMessage(none, IndexPath::forRow(2, 0)) - 20, 68);
    EXPECT_TRUE(cell.picImage()->isHidden());
    EXPECT_TRUE(cell.systemInfo()->text().isEmpty());
}

TEST_F(MessageRowsTest, TheCentreMeasuresNoticeRowsOnScreen)
{
    logIn();
    auto* page = new MessageController;
    page->setMessageType_FirstPage(0);
    push(page);
    // Both conditions are needed: the rows must be there, and no request may still be running that
    // could change them while they are measured.
    ASSERT_TRUE(testing_support::waitFor([&] { return page->messageArray().size() == 12 && !page->messageRequest(); }));
    TableView* table = page->tableView()->tableView();
    for (int row = 0; row < 4; ++row) {
        const qreal h = page->heightForRowAtIndexPath(table, IndexPath::forRow(row, 0));
        // std::get throws if the row holds anything but a notice, so this also checks that type 0
        // lists LRSystem entries.
        const LRSystem& s = *std::get<std::shared_ptr<LRSystem>>(page->messageArray().at(row));
        // A new cell for each row gives a height free of earlier content. If the page's own
        // measurement kept something from the row before, the two would differ.
        MySystemCell probe(QStringLiteral("probe"));
        EXPECT_EQ(h, probe.configLRMyMessage(s, IndexPath::forRow(row, 0)) - 20);
        // The table's layout must use the height the delegate reports, or the rows would overlap
        // or leave gaps.
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(), h);
    }
    // A row past the end gets a plain 70 instead of an access outside the array.
    EXPECT_EQ(page->heightForRowAtIndexPath(table, IndexPath::forRow(99, 0)), 70);
}

TEST_F(MessageRowsTest, MeasuringNoticeRowsLoadsNoPicture)
{
    QJsonArray list;
    // Each of the six notices has a picture, pet1 to pet6, so measuring any one of them could
    // start a load.
    for (int i = 0; i < 6; ++i)
        list.append(QJsonObject{{"id", 61000 + i},
                                {"content", QStringLiteral("通知%1").arg(i)},
                                {"createTime", 1717000000000LL},
                                {"msgType", 0},
                                {"picUrl", QStringLiteral("%1/files/demo/pet%2.jpg").arg(baseUrl()).arg(i % 6 + 1)}});
    // Queued before the page is pushed, so that its first list request receives these six notices.
    service().enqueue(QStringLiteral("message/messageList"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"messageList", list}}));
    logIn();
    auto* page = new MessageController;
    page->setMessageType_FirstPage(0);
    push(page);
    ASSERT_TRUE(testing_support::waitFor([&] { return page->messageArray().size() == 6 && !page->messageRequest(); }));
    // The loop dereferences this cell, so the test stops here if the page has not made one.
    ASSERT_TRUE(page->measuringCell());
    TableView* table = page->tableView()->tableView();
    for (int row = 0; row < 6; ++row) {
        EXPECT_GT(page->heightForRowAtIndexPath(table, IndexPath::forRow(row, 0)), 0);
        // Checked after each row because one cell measures them all. Measuring needs only the text
        // and the presence of a picture; a load here would fetch images for rows that may never be
        // shown.
        EXPECT_FALSE(RemoteImage::isLoading(page->measuringCell()->picImage())) << row;
        // isLoading alone would miss a picture that was set at once, without a pending load.
        EXPECT_TRUE(page->measuringCell()->picImage()->image().isNull()) << row;
    }
}
