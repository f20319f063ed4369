/*
 * Lays out a feed row once in the constructor and refills the same views each time
 * configWithMyFriends() is called. Taps end in send(), which passes the configured record, picture
 * and index path to the delegate. Praise taps go through praisePressed() first, where the tag of
 * the button's image view tells whether that praise was already given. The row must be configured
 * again before it shows another item, because taps report whatever was set last.
 */
#include "wall/feed/MyFriendCell.h"

#include "core/shell/PromptManager.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/tab/GridBadges.h"
#include "widgets/BNEmojiTextView_LITE.h"

#include <QUrl>

using namespace platform;

namespace {

// Also used to centre the play icon and to place the event mark, so these follow when the size
// changes.
constexpr qreal kPicSide = 181;

struct PraisePictures {
    const char* given;
    const char* notGiven;
};
const PraisePictures kMeng{"pbFriendCuteHighlighted@2x.png", "pbFriendCuteNormal@2x.png"};
const PraisePictures kShuai{"pbFriendHandsomeHighlighted@2x.png", "pbFriendHandsomeNormal@2x.png"};
const PraisePictures kXihuan{"pbFriendPraiseHighlighted@2x.png", "pbFriendPraiseNormal@2x.png"};

Image praisePicture(const PraisePictures& p, bool given)
{
    return Image::named(QString::fromLatin1(given ? p.given : p.notGiven));
}

} // namespace

MyFriendCell::MyFriendCell(const QString& reuseIdentifier) : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    View* content = contentView();

    // The two offsets add up: the card starts at -5 and its fill at -5 within it, so the white
    // area runs from -10 to 310 in the row. Its left rounded corners thus fall mostly outside the
    // row. The backgrounds are added before the other views so that those lie on top.
    auto* card = new View(QRectF(-5, 0, 320, 240));
    card->setBackgroundColor(Color::clearColor());
    auto* cardFill = new View(QRectF(-5, 0, 320, 240));
    cardFill->setBackgroundColor(Color::whiteColor().withAlpha(0.7));
    cardFill->setCornerRadius(12);
    card->addSubview(cardFill);
    content->addSubview(card);

    auto* left = new View(QRectF(0, 0, 70, 240));
    left->setBackgroundColor(Color::clearColor());
    auto* leftFill = new View(QRectF(0, 0, 70, 240));
    leftFill->setBackgroundColor(Color::whiteColor().withAlpha(0.3));
    left->addSubview(leftFill);
    content->addSubview(left);

    m_headView = new ImageView(QRectF(12, 60, 45, 45));
    // Half of the 45 side, which makes the head a circle.
    m_headView->setCornerRadius(22.5);
    m_headView->setClipsToBounds(true);
    m_headView->setUserInteractionEnabled(true);
    new TapGestureRecognizer(m_headView, [this](GestureRecognizer*) { headViewPressed(); });
    content->addSubview(m_headView);

    m_nameLabel = createLab(QString(), QRectF(0, 108, 70, 30), 15);
    m_nameLabel->setTextAlignment(TextAlignment::Center);
    m_nameLabel->setTextColor(colorWithHex(0xD34456));
    content->addSubview(m_nameLabel);

    m_timeLabel = createLab(QString(), QRectF(15, 130, 40, 30), 15);
    m_timeLabel->setTextAlignment(TextAlignment::Center);
    m_timeLabel->setTextColor(colorWithHex(0x7A7A7A));
    content->addSubview(m_timeLabel);

    m_desLabel = createLab(QString(), QRectF(82, 7, 193, 21), 14);
    m_desLabel->setTextColor(Color::darkGrayColor());
    m_desLabel->setClipsToBounds(true);
    content->addSubview(m_desLabel);
    // The text view may grow with its content, but it is a child of the label, which clips.
    // Starting at 3 in a label 21 high, it shows 18 points of text.
    m_desText = new BNEmojiTextView_LITE(QRectF(0, 3, 193, 0));
    m_desText->setHeightAutosizing(true);
    m_desLabel->addSubview(m_desText);

    m_arrowButton = createBut(QStringLiteral("pbFriendArrow@2x.png"), QRectF(282, 13, 9, 13));
    m_arrowButton->addTarget(this, [this](Control*) { picViewPressed(); }, ControlEventTouchUpInside);
    m_arrowButton->setHidden(true);
    content->addSubview(m_arrowButton);

    m_picView = new ImageView(QRectF(82, 40, kPicSide, kPicSide));
    m_picView->setUserInteractionEnabled(true);
    new TapGestureRecognizer(m_picView, [this](GestureRecognizer*) { picViewPressed(); });
    content->addSubview(m_picView);

    m_playIcon = new ImageView(QRectF(0, 0, 37, 37));
    m_playIcon->setImage(Image::named(QStringLiteral("pbTvPlayButtonView")));
    // Given in the picture's own coordinates, since the icon is its child: 90.5 on both axes.
    m_playIcon->setCenter(QPointF(kPicSide / 2, kPicSide / 2));
    m_playIcon->setHidden(true);
    m_picView->addSubview(m_playIcon);

    // Has no frame yet; each configuration passes the picture's side to loadEventMark().
    m_eventIV = new ImageView(QRectF());
    m_eventIV->setHidden(true);
    m_picView->addSubview(m_eventIV);

    m_review = new ReviewStrip(m_picView, 63);

    // Builds one praise button and stores its image view in the member passed by reference. The 22
    // picture is centred in the 44 button by an inset of (44 - 22) / 2 = 11. It starts as "not
    // given" with tag 0 until a record is set.
    const auto praiseButton = [this, content](const QRectF& frame, QPointer<ImageView>& iv, const PraisePictures& p,
                                              void (MyFriendCell::*pressed)()) {
        auto* button = Button::buttonWithType(ButtonType::Custom);
        button->setFrame(frame);
        button->setBackgroundColor(Color::clearColor());
        button->addTarget(this, [this, pressed](Control*) { (this->*pressed)(); }, ControlEventTouchUpInside);
        iv = new ImageView(QRectF(11, 11, 22, 22));
        iv->setImage(praisePicture(p, false));
        button->addSubview(iv);
        content->addSubview(button);
        return button;
    };
    m_mengButton = praiseButton(QRectF(265, 40, 44, 44), m_mengIV, kMeng, &MyFriendCell::mengButtonPressed);
    m_shuaiButton = praiseButton(QRectF(265, 84, 44, 44), m_shuaiIV, kShuai, &MyFriendCell::shuaiButtonPressed);
    m_xihuanButton = praiseButton(QRectF(265, 132, 44, 44), m_xihuanIV, kXihuan, &MyFriendCell::xihuanButtonPressed);
}

MyFriendCell::~MyFriendCell()
{
    // Image loads can outlast the row, so those aimed at its views are cancelled here. A view may
    // already be gone, hence the null test.
    for (ImageView* view : {m_headView.data(), m_picView.data(), m_eventIV.data()})
        if (view)
            RemoteImage::cancelImageRequestOperation(view);
}

Button* MyFriendCell::createBut(const QString& imageName, const QRectF& frame)
{
    auto* button = Button::buttonWithType(ButtonType::System);
    button->setFrame(frame);
    button->setBackgroundColor(Color::clearColor());
    button->setBackgroundImage(Image::named(imageName), ControlStateNormal);
    return button;
}

Label* MyFriendCell::createLab(const QString& fontType, const QRectF& frame, int fontSize)
{
    auto* label = new Label(frame);
    label->setNumberOfLines(1);
    label->setTextAlignment(TextAlignment::Left);
    label->setBackgroundColor(Color::clearColor());
    // An empty font name selects the light Helvetica; the constructor's labels all use that.
    label->setFont(fontType.isEmpty() ? Font::helveticaLight(fontSize) : Font::fontWithName(fontType, fontSize));
    return label;
}

void MyFriendCell::setDelegate(MyFrienddelegate* delegate)
{
    m_delegate = delegate;
    // The cast gives null for a delegate that is no QObject and for a null delegate, and send()
    // then stays silent. The guard also turns null when the object is destroyed, which the raw
    // pointer cannot show.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

void MyFriendCell::configWithMyFriends(const std::shared_ptr<LRMyfriend>& myFriend, const IndexPath& indexPath)
{
    m_myFriend = myFriend;
    m_indexPath = indexPath;
    // A null record is replaced by a default one, so the code below clears the row without further
    // tests. m_myFriend itself stays null and is passed on that way.
    const LRMyfriend item = myFriend ? *myFriend : LRMyfriend();

    GridBadges::loadThumbnail(m_headView, item.friendIcon, Image::named(QStringLiteral("commonHeadDefaultView@2x.png")));
    m_nameLabel->setText(item.friendName);

    // A row without a picture shows the placeholder and none of an earlier
    // row's marks.
    GridBadges::loadThumbnail(m_picView, item.smallPath, Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
    const bool picture = !item.smallPath.isEmpty();
    // Without a picture a video counts as none, so neither the play icon nor the review strip is
    // asked for.
    const bool video = picture && item.itemType == QLatin1String("video");
    m_playIcon->setHidden(!video);
    m_review->showFor(video, item.status, {4});
    GridBadges::loadEventMark(m_eventIV, picture ? item.eventIcon : QString(), kPicSide, 0);

    const bool described = !item.picInfo.isEmpty();
    m_arrowButton->setHidden(!described);
    m_desText->setEmojiString(described ? item.picInfo : QString());
    // The description is shown by the child text view; this clears the label's own text as well.
    if (!described)
        m_desLabel->setText(QString());

    m_timeLabel->setText(item.strCreateTime);

    // Sets both the picture and the tag, so a reused row loses the state of its previous item.
    // With alreadyMeng at 1 the highlighted picture is shown, and a tap on it only brings up the
    // short prompt.
    const auto setPraise = [](ImageView* iv, const PraisePictures& p, int flag) {
        iv->setImage(praisePicture(p, flag != 0));
        iv->setTag(flag);
    };
    setPraise(m_mengIV, kMeng, item.alreadyMeng);
    setPraise(m_shuaiIV, kShuai, item.alreadyDashing);
    setPraise(m_xihuanIV, kXihuan, item.alreadyLove);
}

// On a first tap the tag is 0: the praise prompt appears, the tag becomes 1 and the delegate is
// told. A second tap finds 1 and stops after the text prompt. The record is not changed here, so
// the next configuration shows whatever the record says then.
void MyFriendCell::praisePressed(ImageView* praiseIV, const QString& givenPicture, int praiseType, int tapType)
{
    praiseIV->setImage(Image::named(givenPicture));
    if (praiseIV->tag() != 0) {
        VBUtility::promptJustText(QStringLiteral("夸过我啦~"));
        return;
    }
    PromptManager::showPraisePromptViewWithPraiseType(praiseType, m_myFriend ? QVariant(m_myFriend->friendId)
                                                                             : QVariant());
    // Set before the delegate is called, so a tap that comes in during that call is already taken
    // as a repeat.
    praiseIV->setTag(1);
    send(tapType);
}

void MyFriendCell::mengButtonPressed()
{
    // The praise types 1 to 3 go to the prompt; the tap types sent to the delegate are one higher,
    // as 0 and 1 stand for head and picture.
    praisePressed(m_mengIV, QString::fromLatin1(kMeng.given), 1, 2);
}

void MyFriendCell::shuaiButtonPressed()
{
    praisePressed(m_shuaiIV, QString::fromLatin1(kShuai.given), 2, 3);
}

void MyFriendCell::xihuanButtonPressed()
{
    praisePressed(m_xihuanIV, QString::fromLatin1(kXihuan.given), 3, 4);
}

void MyFriendCell::headViewPressed()
{
    send(0);
}

void MyFriendCell::picViewPressed()
{
    // Shared by the picture and the arrow, so the delegate cannot tell them apart.
    send(1);
}

void MyFriendCell::send(int type)
{
    // Both are needed: the raw pointer stays set after the delegate is destroyed, and only the
    // guard reveals it.
    if (!m_delegate || !m_delegateObject)
        return;
    // Sends the image the view holds at this moment, which can be the placeholder.
    m_delegate->myFriendCellTapActionWithType(type, m_myFriend, m_picView->image(), m_indexPath);
}
