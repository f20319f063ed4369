/*
 * Loads views from layout files and checks the resulting frames, properties, nesting and named
 * outlets. A layout is parsed once and then kept, and each load builds new views from it, either
 * into an existing view or as a new root the caller owns. Input that cannot be read gives a null
 * layout or no outlets, while a class name nobody knows still gives a plain view.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/platform_interaction/DemoProfileCard.h"

using namespace platform;

TEST(LayoutTest, LoadedViewGetsItsFrameAndOutlets)
{
    DemoProfileCard card;
    EXPECT_EQ(card.frame(), QRectF(0, 0, 320, 120));
    EXPECT_EQ(card.property("reuseIdentifier").toString(), QStringLiteral("DemoProfileCardID"));
    EXPECT_EQ(card.outletCount, 6);
    // Guards the dereferences below; an outlet that is not found would be null.
    ASSERT_TRUE(card.headIV && card.nameLabel && card.followButton && card.badge && card.noteField);
    EXPECT_EQ(card.headIV->superview(), &card);
    EXPECT_EQ(card.headIV->frame(), QRectF(10, 10, 60, 60));
    EXPECT_DOUBLE_EQ(card.headIV->cornerRadius(), 30);
    EXPECT_TRUE(card.headIV->clipsToBounds());
    EXPECT_EQ(card.nameLabel->frame(), QRectF(80.5, 10, 200, 20));  // the fractional frame wins
    EXPECT_EQ(card.badge->tag(), 7);
    EXPECT_EQ(card.viewWithTag(7), card.badge);
    EXPECT_DOUBLE_EQ(card.badge->alpha(), 0.5);
    EXPECT_EQ(card.badge->backgroundColor().qcolor(), QColor(255, 12, 25));
    // Nested: the button lies in the footer view; a Qt widget lives beside it.
    EXPECT_EQ(card.followButton->superview()->objectName(), QStringLiteral("footer"));
    // The button's frame is relative to the footer, so its bounds are converted to the card to
    // check the nested offsets as a whole.
    EXPECT_EQ(card.followButton->convertRectToView(card.followButton->bounds(), &card), QRectF(240, 85, 70, 30));
    EXPECT_EQ(card.noteField->placeholderText(), QStringLiteral("备注"));
    EXPECT_EQ(card.noteField->geometry(), QRect(10, 5, 200, 30));
    // Subview order follows the file.
    EXPECT_EQ(card.subviews().first(), card.headIV);
}

TEST(LayoutTest, EachFileIsParsedOnce)
{
    // Other tests load the same layout, so the cache is emptied first. The count is compared with
    // its earlier value because clearing is not relied on to reset it.
    Layout::clearCache();
    const int before = Layout::parseCount();
    std::vector<std::unique_ptr<DemoProfileCard>> cards;
    for (int i = 0; i < 40; ++i)
        cards.push_back(std::make_unique<DemoProfileCard>());
    EXPECT_EQ(Layout::parseCount(), before + 1);
    // Each one has its own views.
    EXPECT_NE(cards[0]->nameLabel, cards[1]->nameLabel);
    EXPECT_EQ(cards[39]->nameLabel->frame(), QRectF(80.5, 10, 200, 20));
}

TEST(LayoutTest, InstantiateCreatesTheRegisteredClass)
{
    // Ties the class name used in layout files to the C++ type; DemoProfileCard needs this before
    // a layout can create it by name.
    Layout::registerClass<DemoProfileCard>(QStringLiteral("DemoProfileCard"));
    Outlets outlets;
    // The new root has no parent, so the unique_ptr owns it, and the outlets point into its tree
    // only as long as it lives.
    std::unique_ptr<QWidget> made(Layout::instantiate(QStringLiteral("DemoComposeBar"), &outlets));
    auto* bar = qobject_cast<View*>(made.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame(), QRectF(0, 524, 320, 44));
    EXPECT_EQ(outlets.get<Button>("sendButton")->currentTitle(), QStringLiteral("发送"));
    EXPECT_NE(outlets.get<QLineEdit>("inputField"), nullptr);
    EXPECT_EQ(outlets.get<Label>("inputField"), nullptr);  // wrong class: no outlet
}

TEST(LayoutTest, MissingOrBrokenLayoutsLeaveTheViewAlone)
{
    View v(QRectF(1, 2, 3, 4));
    // A failed load must not touch the view, so its odd frame has to survive unchanged.
    EXPECT_EQ(Layout::loadInto(&v, QStringLiteral("NoSuchLayout")).size(), 0);
    EXPECT_EQ(v.frame(), QRectF(1, 2, 3, 4));
    EXPECT_EQ(Layout::instantiate(QStringLiteral("NoSuchLayout")), nullptr);
    EXPECT_EQ(Layout::forClass(QStringLiteral("../settings")), nullptr);
    QTemporaryDir dir;
    // In order: XML cut off inside an element, plain text, well-formed XML without a widget, and
    // an empty file.
    const QStringList broken = {
        QStringLiteral("<ui version=\"4.0\"><widget class=\"View\" name=\"x\"><property name=\"geometry\"><rect><x>1"),
        QStringLiteral("not xml at all"),
        QStringLiteral("<ui version=\"4.0\"></ui>"),
        QString(),
    };
    int i = 0;
    for (const QString& text : broken) {
        const QString path = dir.filePath(QString("b%1.ui").arg(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        // Closing flushes the text to disk, so the layout reads the complete file.
        f.close();
        EXPECT_EQ(Layout::fromFile(path), nullptr) << text.toStdString();
    }
    // An unknown class still takes its place, as a plain view.
    const QString path = dir.filePath("unknown.ui");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<ui version=\"4.0\"><widget class=\"View\" name=\"root\"><widget class=\"NoSuchView\" name=\"odd\">"
            "<property name=\"geometry\"><rect><x>5</x><y>6</y><width>7</width><height>8</height></rect>"
            "</property></widget></widget></ui>");
    f.close();
    auto layout = Layout::fromFile(path);
    ASSERT_NE(layout, nullptr);
    View owner;
    // The root widget of the file is applied to owner itself, so only the inner one is created, as
    // a child with its name and frame kept.
    const Outlets outlets = Layout::loadInto(&owner, *layout);
    ASSERT_NE(outlets.get<View>("odd"), nullptr);
    EXPECT_EQ(outlets.get<View>("odd")->frame(), QRectF(5, 6, 7, 8));
}
