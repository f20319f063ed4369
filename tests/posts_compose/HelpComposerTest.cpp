// The question composer driven against the fixture service: each kind's
// texts and rows, the checks before the queue in their order, the queued
// question with the pet's status line, the doctor's sheets, the placeholder
// under emoji edits, the bar and panel around the keyboard, where it goes
// after and the shared copy-to-wall guide.
#include "tests/posts_compose/PostComposeTestSupport.h"
#include "tests/support/ShotSupport.h"

#include "core/session/VBUser.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/ui/ImageView.h"
#include "posts/compose/VBHelpPublishVC.h"
#include "widgets/BNEmojiBoard.h"
#include "widgets/BNEmojiCache.h"

using namespace platform;
using namespace posts_compose_test;

namespace {

constexpr qint64 kDoctorGroup = 10006;
constexpr qint64 kTrainerGroup = 10007;
constexpr qint64 kStylistGroup = 10008;
constexpr qint64 kDietitianGroup = 10009;
// The table's first family.
constexpr int kGoldenRetriever = 1;

const QString kDoctorPlaceholder =
    QStringLiteral("请在这里添加描述：问诊的内容、主要症状，啵啵小医生会根据您的描述给予详细的回复~");
const QString kPlainPlaceholder = QStringLiteral("请在这里添加描述~");
const QColor kRed(0xF9, 0x6B, 0x61);

QImage helpPhoto()
{
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(QColor(0x88, 0xCC, 0xEE));
    return img;
}

class HelpComposerTest : public PostComposeTest {
protected:
    // The composer's member with a pet: a golden retriever (or a family the
    // table lacks) born two years ago.
    void logInWithPet(int family = kGoldenRetriever)
    {
        const QString birthday = QDate::currentDate().addYears(-2).toString(QStringLiteral("yyyy-MM-dd"));
        VovePortal::share().setUser(testing_support::demoMember(
            fixture::postcompose_demo::kComposer, {{"familyId", family}, {"birthday", birthday}}));
    }
    VBHelpPublishVC* openHelp(int helpType, qint64 group)
    {
        return push<VBHelpPublishVC>("VBHelpPublishVC", {{"helpType", helpType}, {"groupID", group}});
    }
    // Opens a row's sheet, turns the wheel down `turns` rows as a tap below
    // its band does, and confirms.
    void answer(VBHelpPublishVC* page, int row, int turns)
    {
        press(row == 0 ? page->quchongBtn() : page->yimiaoBtn());
        PetChooserSheet* sheet = page->pickerView();
        ASSERT_TRUE(sheet);
        for (int i = 0; i < turns; ++i) {
            PickerView* picker = sheet->picker();
            TouchSynthesizer(m_window.get()).tap(QPointF(picker->width() / 2, picker->height() / 2 + 40), picker);
            QCoreApplication::processEvents();
        }
        sheet->confirm();
    }
    void clearQueueAndTips()
    {
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        testing_support::spin(50);
        for (VBPoboTipsView* t : m_window->findChildren<VBPoboTipsView*>())
            delete t;
        for (VBPoboOperateTipsView* t : m_window->findChildren<VBPoboOperateTipsView*>())
            delete t;
    }
    QStringList operateTipTexts() const
    {
        QStringList out;
        for (VBPoboOperateTipsView* t : m_window->findChildren<VBPoboOperateTipsView*>())
            out << t->text();
        return out;
    }
    static QRectF inWindow(View* v) { return v->convertRectToView(v->bounds(), nullptr); }
};

} // namespace

TEST_F(HelpComposerTest, EachKindHasItsTitlePlaceholderAndRowsAndAKindlessPageTakesItsGroups)
{
    struct Row {
        const char* name;
        int helpType;
        qint64 group;
        QString word;
        bool doctor;
    };
    const QList<Row> rows{
        {"doctor", 6, kDoctorGroup, QStringLiteral("啵啵小医生"), true},
        {"trainer", 7, kTrainerGroup, QStringLiteral("啵啵训练师"), false},
        {"stylist", 8, kStylistGroup, QStringLiteral("啵啵造型师"), false},
        {"dietitian", 9, kDietitianGroup, QStringLiteral("啵啵营养师"), false},
        {"no kind, the doctor's group", 0, kDoctorGroup, QStringLiteral("啵啵小医生"), true},
        {"an unknown kind, the stylist's group", 12, kStylistGroup, QStringLiteral("啵啵造型师"), false},
        {"no kind, another group", 0, fixture::groups_demo::kTenTagsGroup, QStringLiteral("啵啵营养师"), false},
        {"a kind and another group", 7, fixture::groups_demo::kTenTagsGroup, QStringLiteral("啵啵训练师"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VBHelpPublishVC* page = openHelp(row.helpType, row.group);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->navigationItem()->title(), row.word);
        EXPECT_EQ(page->placeholder(), row.doctor ? kDoctorPlaceholder : kPlainPlaceholder);
        EXPECT_EQ(page->placeholderLab()->text(), page->placeholder());
        EXPECT_EQ(page->placeholderLab()->y(), 72);
        EXPECT_GT(page->placeholderLab()->height(), 0);
        EXPECT_EQ(page->publishTextView()->y(), 64);
        EXPECT_EQ(page->qcAndymbgView()->isHidden(), !row.doctor);
        EXPECT_EQ(page->shareContent(),
                  QStringLiteral("[话筒]我向 #%1# 发起了一个提问，在线求助功能真不错，赞一个[good]宠物有问题就找啵啵窝")
                      .arg(row.word));
        EXPECT_TRUE(page->publishTextView()->isFirstResponder());
        m_navi->popToRootViewController(false);
        testing_support::spin(30);
    }
}

TEST_F(HelpComposerTest, SubmitChecksInOrderAndKeepsWhatWasEntered)
{
    struct Row {
        const char* name;
        int helpType;
        bool loggedIn;
        int family;
        QString question;
        int deworming; // -1: unanswered; else rows turned down
        int vaccine;
        bool media;
        QString tip;           // empty: none
        bool redDeworming;     // the rows tip's marks
        bool redVaccine;
    };
    const QString ten = QStringLiteral("它这两天不吃东西了");
    ASSERT_EQ(ten.size(), 9);
    const QString tenUnits = ten + QStringLiteral("。");
    const QList<Row> rows{
        {"logged out: the login tip", 6, false, kGoldenRetriever, tenUnits, 0, 0, true, QString(), false, false},
        {"an empty question", 7, true, kGoldenRetriever, QString(), -1, -1, false, VBHelpPublishVC::kEmptyTip, false,
         false},
        {"doctor, no row answered, before the length", 6, true, kGoldenRetriever, QStringLiteral("短"), -1, -1, true,
         VBHelpPublishVC::kRowsTip, true, true},
        {"doctor, the vaccine unanswered", 6, true, kGoldenRetriever, tenUnits, 0, -1, true,
         VBHelpPublishVC::kRowsTip, false, true},
        {"doctor, the deworming unanswered", 6, true, kGoldenRetriever, tenUnits, -1, 1, true,
         VBHelpPublishVC::kRowsTip, true, false},
        {"nine units", 6, true, kGoldenRetriever, ten, 0, 0, true, VBHelpPublishVC::kShortTip, false, false},
        {"doctor without media", 6, true, kGoldenRetriever, tenUnits, 0, 0, false, VBHelpPublishVC::kMediaTip, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.loggedIn)
            logInWithPet(row.family);
        else
            VovePortal::share().setUser(nullptr);
        VBHelpPublishVC* page = openHelp(row.helpType, kDoctorGroup + row.helpType - 6);
        ASSERT_TRUE(page);
        page->publishTextView()->setText(row.question);
        if (row.deworming >= 0)
            answer(page, 0, row.deworming);
        if (row.vaccine >= 0)
            answer(page, 1, row.vaccine);
        if (row.media) {
            ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(helpPhoto()));
        }
        page->publishTextView()->becomeFirstResponder();
        press(page->rightNaviButton());
        EXPECT_EQ(tipTexts(), row.tip.isEmpty() ? QStringList() : QStringList{row.tip});
        EXPECT_EQ(operateTipTexts(), row.loggedIn ? QStringList()
                                                  : QStringList{QStringLiteral("登录后才能访问哦，新用户注册还可获得50啵啵币~")});
        EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
        EXPECT_EQ(top(), page);
        // Every tip takes the keyboard away.
        EXPECT_FALSE(page->publishTextView()->isFirstResponder());
        if (row.tip == VBHelpPublishVC::kRowsTip) {
            EXPECT_EQ(page->quchongLab()->textColor() == kRed, row.redDeworming);
            EXPECT_EQ(page->yimiaoLab()->textColor() == kRed, row.redVaccine);
        }
        // What was entered stays.
        EXPECT_EQ(page->publishTextView()->text(), row.question);
        clearQueueAndTips();
        m_navi->popToRootViewController(false);
        testing_support::spin(30);
    }
}

TEST_F(HelpComposerTest, AQuestionThatPassesIsQueuedWithItsStatusLine)
{
    const QString question = QStringLiteral("它这两天不吃东西了，怎么办");
    struct Row {
        const char* name;
        int helpType;
        int family;
        int deworming, vaccine; // rows turned down; -1: not shown
        bool media;
        QString word;
        QStringList tail;
        bool breed;
    };
    const QList<Row> rows{
        {"doctor, both answered, a photo", 6, kGoldenRetriever, 1, 0, true, QStringLiteral("啵啵小医生"),
         {QStringLiteral("没有驱虫"), QStringLiteral("已打疫苗")}, true},
        {"doctor, unmoved wheels", 6, kGoldenRetriever, 0, 1, true, QStringLiteral("啵啵小医生"),
         {QStringLiteral("已经驱虫"), QStringLiteral("未打疫苗")}, true},
        {"trainer without media", 7, kGoldenRetriever, -1, -1, false, QStringLiteral("啵啵训练师"), {}, true},
        {"dietitian, a family the table lacks", 9, 4242, -1, -1, false, QStringLiteral("啵啵营养师"), {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        logInWithPet(row.family);
        const qint64 group = kDoctorGroup + row.helpType - 6;
        VBHelpPublishVC* page = openHelp(row.helpType, group);
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
        page->publishTextView()->setText(question);
        if (row.deworming >= 0)
            answer(page, 0, row.deworming);
        if (row.vaccine >= 0)
            answer(page, 1, row.vaccine);
        if (row.media) {
            ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(helpPhoto()));
        }
        press(page->rightNaviButton());
        EXPECT_TRUE(tipTexts().isEmpty());
        ASSERT_EQ(VBPublishModel::publishTaskCount(), 1);
        auto entity = queued();
        ASSERT_TRUE(entity);
        const QString age = VovePortal::share().user()->age();
        ASSERT_FALSE(age.isEmpty());
        QStringList parts;
        if (row.breed)
            parts << QStringLiteral("金毛");
        parts << age << row.tail;
        EXPECT_EQ(entity->title(), question);
        EXPECT_EQ(entity->text(), QStringLiteral("啵啵状况: ") + parts.join(QStringLiteral("、")));
        EXPECT_EQ(entity->shareContent(),
                  QStringLiteral("[话筒]我向 #%1# 发起了一个提问，在线求助功能真不错，赞一个[good]宠物有问题就找啵啵窝")
                      .arg(row.word));
        EXPECT_EQ(platform::toInteger(entity->groupID()), group);
        EXPECT_FALSE(entity->tagID().isValid());
        EXPECT_EQ(platform::toInteger(entity->createrID()), fixture::postcompose_demo::kComposer);
        EXPECT_EQ(entity->type(), 1);
        EXPECT_EQ(entity->thumbnail().isNull(), !row.media);
        // The bound networks come ticked.
        EXPECT_TRUE(entity->selectedSharePaths()->isSinaWeiboSelected());
        EXPECT_TRUE(entity->copiedToWall());
        clearQueueAndTips();
        m_navi->popToRootViewController(false);
        testing_support::spin(30);
    }
}

TEST_F(HelpComposerTest, AVideoQuestionSendsNoTickOfItsHiddenShareRow)
{
    logInWithPet();
    VBHelpPublishVC* page = openHelp(7, kTrainerGroup);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
    page->publishTextView()->setText(QStringLiteral("怎么教它握手呢？试了很多次"));
    QTemporaryDir dir;
    QFile f(dir.filePath("movie.mp4"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'm'));
    f.close();
    page->movieChosen(helpPhoto(), QUrl::fromLocalFile(f.fileName()));
    EXPECT_TRUE(page->thirdSharebgView()->isHidden());
    press(page->rightNaviButton());
    auto entity = queued();
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->type(), 2);
    const auto paths = entity->selectedSharePaths();
    EXPECT_FALSE(paths->isSinaWeiboSelected() || paths->isQQSpaceSelected() || paths->isTencentWeiboSelected()
                 || paths->isWeiXinFriendSelected() || paths->isWeiXinTimelineSelected());
}

TEST_F(HelpComposerTest, TheDoctorsSheetsAnswerOnConfirmAndCancelRestoresTheAnswerTheyFound)
{
    logInWithPet();
    VBHelpPublishVC* page = openHelp(6, kDoctorGroup);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->quchongLab()->text().contains(QStringLiteral("选择")));
    EXPECT_TRUE(page->yimiaoLab()->text().contains(QStringLiteral("选择")));
    ASSERT_TRUE(waitFor([] { return Keyboard::instance().isShown(); }));
    testing_support::spin(300);
    EXPECT_TRUE(page->iskeyboard());

    press(page->quchongBtn());
    PetChooserSheet* sheet = page->pickerView();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(page->publishTextView()->isFirstResponder());
    const qreal h = page->view()->height();
    EXPECT_EQ(sheet->frame(), QRectF(0, h - 211, 320, 211));
    EXPECT_EQ(sheet->toolbar()->frame(), QRectF(0, 0, 320, 44));
    EXPECT_EQ(sheet->picker()->convertRectToView(sheet->picker()->bounds(), sheet), QRectF(0, 44, 320, 167));
    EXPECT_EQ(sheet->picker()->rowHeight(0), 40);
    EXPECT_EQ(sheet->tag(), 0);
    EXPECT_EQ(sheet->titles(), (QStringList{QStringLiteral("已经驱虫"), QStringLiteral("没有驱虫")}));
    // Unmoved: the first row.
    sheet->confirm();
    EXPECT_FALSE(page->pickerView());
    EXPECT_EQ(page->quchong(), 0);
    EXPECT_EQ(page->quchongLab()->text(), QStringLiteral("是 >"));
    // The keyboard was up before: it comes back.
    EXPECT_TRUE(page->publishTextView()->isFirstResponder());

    answer(page, 1, 1);
    EXPECT_EQ(page->yimiao(), 1);
    EXPECT_EQ(page->yimiaoLab()->text(), QStringLiteral("否 >"));

    // Opening starts the wheel at the first row; cancelling leaves the
    // earlier answer and its label.
    press(page->yimiaoBtn());
    ASSERT_TRUE(page->pickerView());
    EXPECT_EQ(page->pickerView()->tag(), 1);
    EXPECT_EQ(page->yimiao(), 0);
    page->pickerView()->cancel();
    EXPECT_FALSE(page->pickerView());
    EXPECT_EQ(page->yimiao(), 1);
    EXPECT_EQ(page->yimiaoLab()->text(), QStringLiteral("否 >"));

    // A mode button also closes an open sheet, as a cancel, and the keyboard
    // stays away after it.
    press(page->quchongBtn());
    ASSERT_TRUE(page->pickerView());
    page->cameraBtnPressed();
    EXPECT_FALSE(page->pickerView());
    EXPECT_FALSE(page->iskeyboard());
    EXPECT_EQ(page->quchong(), 0);
    EXPECT_EQ(page->quchongLab()->text(), QStringLiteral("是 >"));
    answer(page, 0, 1);
    EXPECT_EQ(page->quchongLab()->text(), QStringLiteral("否 >"));
    EXPECT_FALSE(page->publishTextView()->isFirstResponder());
}

TEST_F(HelpComposerTest, ThePlaceholderFollowsTheQuestionThroughEmojiEditsThatAreNeverCut)
{
    logInWithPet();
    VBHelpPublishVC* page = openHelp(7, kTrainerGroup);
    ASSERT_TRUE(page);
    BNEmojiBoard* board = page->emojiBoard();
    EXPECT_EQ(page->placeholderLab()->text(), kPlainPlaceholder);
    board->emojiPressed(0);
    const QString token = QStringLiteral("[%1]").arg(BNEmojiCache::names().at(0));
    EXPECT_EQ(page->publishTextView()->text(), token);
    EXPECT_TRUE(page->placeholderLab()->text().isEmpty());
    board->emojiDeleteButtonPressed(board->deleteKeys().at(0));
    EXPECT_TRUE(page->publishTextView()->text().isEmpty());
    EXPECT_EQ(page->placeholderLab()->text(), kPlainPlaceholder);

    // No cut at 140, after an emoji as after typing.
    const QString long139(139, QLatin1Char('a'));
    page->publishTextView()->setText(long139);
    EXPECT_TRUE(page->placeholderLab()->text().isEmpty());
    board->emojiPressed(0);
    EXPECT_EQ(page->publishTextView()->text(), long139 + token);

    // A backspace right after the last token takes it whole.
    page->publishTextView()->setText(QStringLiteral("ab") + token);
    const int end = int(page->publishTextView()->text().size());
    EXPECT_FALSE(page->textViewShouldChangeText(page->publishTextView(), TextRange{end - 1, 1}, QString()));
    EXPECT_EQ(page->publishTextView()->text(), QStringLiteral("ab"));
    page->publishTextView()->setText(QString());
    EXPECT_EQ(page->placeholderLab()->text(), kPlainPlaceholder);
}

TEST_F(HelpComposerTest, TheBarFollowsTheKeyboardAPanDropsItAndAModeButtonBringsThePanelBack)
{
    logInWithPet();
    VBHelpPublishVC* page = openHelp(6, kDoctorGroup);
    ASSERT_TRUE(page);
    const qreal h = page->view()->height();
    ASSERT_TRUE(waitFor([] { return Keyboard::instance().isShown(); }));
    const qreal keyboard = Keyboard::instance().frame().height();
    ASSERT_GT(keyboard, 0);
    ASSERT_TRUE(waitFor([&] { return page->operationBtnView()->y() == h - keyboard - 100; }));
    EXPECT_EQ(page->publishTextView()->frame().bottom(), page->operationBtnView()->y());
    EXPECT_TRUE(page->publishActionView()->isHidden());
    EXPECT_TRUE(page->panRecognizer()->isEnabled());

    page->gestureRecognizerHandle();
    ASSERT_TRUE(waitFor([&] { return page->operationBtnView()->y() == h - 100; }));
    EXPECT_EQ(page->publishTextView()->height(), h - 100 - 164);
    EXPECT_TRUE(page->publishActionView()->isHidden());
    EXPECT_FALSE(page->panRecognizer()->isEnabled());
    EXPECT_FALSE(page->publishTextView()->isFirstResponder());

    page->cameraBtnPressed();
    ASSERT_TRUE(waitFor([&] { return page->operationBtnView()->y() == h - 209 - 100; }));
    EXPECT_FALSE(page->publishActionView()->isHidden());
    EXPECT_EQ(page->publishActionView()->frame(), QRectF(0, h - 209, 320, 209));
    EXPECT_EQ(page->publishTextView()->height(), h - 209 - 100 - 64);
    EXPECT_EQ(page->cameraView()->alpha(), 1);

    page->publishTextView()->becomeFirstResponder();
    ASSERT_TRUE(waitFor([&] { return page->operationBtnView()->y() == h - keyboard - 100; }));
    EXPECT_TRUE(page->iskeyboard());
    EXPECT_TRUE(page->panRecognizer()->isEnabled());
    EXPECT_TRUE(page->publishActionView()->isHidden());
}

TEST_F(HelpComposerTest, AfterSubmittingItGoesToTheRootFromTheTrayAndOneBackOtherwise)
{
    logInWithPet();
    for (int entrance : {1, 3, 0}) {
        SCOPED_TRACE(entrance);
        auto* below = new MainBaseViewController;
        m_navi->pushViewController(below, false);
        VBHelpPublishVC* page = openHelp(8, kStylistGroup);
        ASSERT_TRUE(page);
        page->publishTextView()->setText(QStringLiteral("夏天要不要给它剃毛呢？"));
        DataCenter::singleton().setPublishEntrance(entrance);
        press(page->rightNaviButton());
        ASSERT_TRUE(waitFor([&] { return !m_navi->isTransitioning() && top() != page; }));
        if (entrance == 1)
            EXPECT_EQ(m_navi->viewControllers().size(), 1);
        else
            EXPECT_EQ(top(), below);
        clearQueueAndTips();
        m_navi->popToRootViewController(false);
    }
}

TEST_F(HelpComposerTest, TheSharedCopyToWallGuideTakesTheKeyboardUntilItsZoneIsTapped)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject2(QString::fromLatin1(VBPostPublishVC::kGuideKey), false);
    logInWithPet();
    VBHelpPublishVC* page = openHelp(7, kTrainerGroup);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->guideImageView());
    EXPECT_TRUE(defaults.boolForKey(QString::fromLatin1(VBPostPublishVC::kGuideKey)));
    EXPECT_FALSE(page->publishTextView()->isFirstResponder());
    page->copiedToWallGuidePressed(QPointF(100, 300));
    EXPECT_TRUE(page->guideImageView());
    page->copiedToWallGuidePressed(QPointF(290, 300));
    EXPECT_FALSE(page->guideImageView());
    EXPECT_TRUE(page->publishTextView()->isFirstResponder());
    m_navi->popToRootViewController(false);

    // Seen once for both composers.
    VBPostPublishVC* post = openComposer();
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->guideImageView());
}
