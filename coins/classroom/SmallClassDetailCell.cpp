/*
 * Shows the body of one article: author card, picture, and a text whose height decides the size of
 * the backing behind it. The outlets are found in awakeFromLayout, while the text view and the
 * styling wait for the first setClassDict, which runs setUpOnce before it fills anything. It then
 * calls the single setters and ends with layoutSubviewsToClass, which needs the backing height
 * that setDescripton worked out. A tap on the head picture goes to the delegate with the author's
 * id.
 */
#include "coins/classroom/SmallClassDetailCell.h"

#include "coins/classroom/SmallClassCell.h"
#include "core/session/VBUtilityText.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

namespace {

// Looked up by name on each setClassDict; a name the layout does not have is skipped.
const char* const kHiddenAreas[] = {"praisebgView",        "praisebgAlphaView", "praisebgAlpha6View",
                                    "commentNumView",      "commentNumAlphaView", "commentbgView",
                                    "commentbgAlphaView",  "commentbgAlpha6View"};

QUrl urlOf(const QString& text) { return text.isEmpty() ? QUrl() : QUrl(text); }

} // namespace

SmallClassDetailCell::SmallClassDetailCell() = default;

SmallClassDetailCell::~SmallClassDetailCell()
{
    // Only these two pictures are loaded by address; the sex sign is a named image and has no
    // request to cancel.
    for (ImageView* v : {m_headImageView.data(), m_classroomImageView.data()})
        if (v)
            RemoteImage::cancelImageRequestOperation(v);
}

BNEmojiTextView_FULL* SmallClassDetailCell::makeTextView()
{
    // The height starts at 0 because it depends on the text: callers set the text, call sizeToFit
    // and then read it. The page measures with a second view made here, so position, width and
    // font must stay the same for both or the page's height will not match the body's.
    auto* view = new BNEmojiTextView_FULL(QRectF(20, kTextTop, 280, 0));
    view->setTextColor(Color::darkGrayColor());
    view->setFont(Font::helveticaLight(15));
    return view;
}

void SmallClassDetailCell::awakeFromLayout()
{
    m_headImageView = outlet<ImageView>("headImageView");
    m_petSexImageView = outlet<ImageView>("petSexImageView");
    m_petNameLab = outlet<Label>("petNameLab");
    m_petFamilyAndAgeLab = outlet<Label>("petFamilyAndAgeLab");
    m_classDetailTimeLab = outlet<Label>("classDetailTimeLab");
    m_classroomImageView = outlet<ImageView>("classroomImageView");
    m_tvDesbgView = outlet<View>("tvDesbgView");
    m_tvdesbgAlphaView = outlet<View>("tvdesbgAlphaView");
    setBackgroundColor(Color::clearColor());
}

void SmallClassDetailCell::setUpOnce()
{
    // Each setClassDict comes through here. Without this check a second article would add another
    // text view over the first and another tap recognizer, and one tap would then be reported
    // twice.
    if (m_inited)
        return;
    m_inited = true;
    m_emojiView = makeTextView();
    m_emojiView->setHeightAutosizing(true);
    m_emojiView->setUserInteractionEnabled(false);
    if (m_tvDesbgView)
        m_tvDesbgView->addSubview(m_emojiView);
    if (m_petFamilyAndAgeLab) {
        m_petFamilyAndAgeLab->setFont(Font::helveticaLight(12));
        m_petFamilyAndAgeLab->setTextColor(colorWithHex(0xB3B3B3));
    }
    if (m_classDetailTimeLab) {
        m_classDetailTimeLab->setFont(Font::helveticaLight(12));
        m_classDetailTimeLab->setTextColor(colorWithHex(0x7B7B7B));
        m_classDetailTimeLab->setTextAlignment(TextAlignment::Right);
    }
    if (m_petNameLab) {
        m_petNameLab->setFont(Font::helveticaLight(15));
        m_petNameLab->setTextColor(colorWithHex(0xD34456));
    }
    if (m_classroomImageView)
        m_classroomImageView->setContentMode(ContentMode::ScaleAspectFill);
    if (m_headImageView) {
        m_headImageView->setCornerRadius(22.5);
        m_headImageView->setClipsToBounds(true);
        m_headImageView->setUserInteractionEnabled(true);
        new TapGestureRecognizer(m_headImageView, [this](GestureRecognizer*) { headImagePressed(); });
    }
}

void SmallClassDetailCell::setClassDict(const QVariantMap& classDict)
{
    // Must come first: until it has run there is no text view, and setDescripton returns without
    // doing anything.
    setUpOnce();
    m_classDict = classDict;
    const QVariantMap author = valueFor(classDict, QStringLiteral("author")).toMap();
    setImageView(textFor(author, QStringLiteral("icon")));
    setPetName(textFor(author, QStringLiteral("name")));
    // Only 1 counts as male; another value, such as 2, gives the female sign.
    setIsMale(integerFor(author, QStringLiteral("sex")) == 1);
    setFamilyAndAge(textFor(author, QStringLiteral("familyName")), integerFor(author, QStringLiteral("agemonth")));
    setDetaiTime(valueFor(classDict, QStringLiteral("ctime")));
    setTVimage(textFor(classDict, QStringLiteral("pic")));
    setDescripton(textFor(classDict, QStringLiteral("content")));
    for (const char* name : kHiddenAreas)
        if (View* area = outlet<View>(name))
            area->setHidden(true);
    // Last, because it copies the backing's whole frame, including the height setDescripton has
    // just set.
    layoutSubviewsToClass();
}

void SmallClassDetailCell::setImageView(const QString& url)
{
    if (m_headImageView)
        RemoteImage::setImageWithURL(m_headImageView, urlOf(url), SmallClassCell::placeholder());
}

void SmallClassDetailCell::setIsMale(bool male)
{
    if (m_petSexImageView)
        m_petSexImageView->setImage(Image::named(male ? QStringLiteral("userSexMale") : QStringLiteral("userSexFemale")));
}

void SmallClassDetailCell::setPetName(const QString& name)
{
    if (!m_petNameLab)
        return;
    m_petNameLab->setText(name);
    // The sign follows the name.
    if (m_petSexImageView) {
        // The label's own width says nothing about where the name ends, so the text is measured,
        // and capped at 150 to keep the sign from running off after a long name. With the label at
        // x 60, a name 80 wide puts the sign at 60 + 80 + 4 = 144, and one 190 wide at 60 + 150 +
        // 4 = 214.
        const qreal textWidth = std::min<qreal>(m_petNameLab->sizeThatFits(QSizeF(200, 21)).width(), 150);
        m_petSexImageView->setX(m_petNameLab->x() + textWidth + 4);
    }
}

void SmallClassDetailCell::setFamilyAndAge(const QString& family, qint64 agemonth)
{
    if (m_petFamilyAndAgeLab)
        m_petFamilyAndAgeLab->setText(
            QStringLiteral("%1 | %2").arg(family, VBUtility::petBirthdarWithAgemonth(agemonth)));
}

void SmallClassDetailCell::setDetaiTime(const QVariant& milliseconds)
{
    if (m_classDetailTimeLab)
        m_classDetailTimeLab->setText(
            isNil(milliseconds) ? QString() : VBUtility::timeStringFromMillisecondTime(toDouble(milliseconds)));
}

void SmallClassDetailCell::setTVimage(const QString& url)
{
    if (m_classroomImageView)
        RemoteImage::setImageWithURL(m_classroomImageView, urlOf(url), SmallClassCell::placeholder());
}

void SmallClassDetailCell::setDescripton(const QString& text)
{
    // Also the way out when it is called before the first setClassDict.
    if (!m_emojiView || !m_tvDesbgView)
        return;
    m_emojiView->setEmojiString(text);
    m_emojiView->sizeToFit();
    QRectF backing = m_tvDesbgView->frame();
    // The backing reaches from above the text to kTextBottom under it: a text 100 high at y 10
    // gives 10 + 100 + 20 = 130. It must be read after sizeToFit, or the height of the former text
    // would be used.
    backing.setHeight(m_emojiView->y() + m_emojiView->height() + kTextBottom);
    m_tvDesbgView->setFrame(backing);
    if (m_tvdesbgAlphaView)
        m_tvdesbgAlphaView->setFrame(backing);
}

void SmallClassDetailCell::layoutSubviewsToClass()
{
    if (!m_tvDesbgView || !m_classroomImageView)
        return;
    // Moves the backing directly under the picture and leaves its height alone; the alpha view
    // then takes the same frame so the two stay aligned.
    m_tvDesbgView->setY(m_classroomImageView->frame().bottom());
    if (m_tvdesbgAlphaView)
        m_tvdesbgAlphaView->setFrame(m_tvDesbgView->frame());
}

void SmallClassDetailCell::headImagePressed()
{
    // Before the first article the map is empty, so the delegate can be handed a null id and has
    // to check for it.
    const QVariantMap author = valueFor(m_classDict, QStringLiteral("author")).toMap();
    if (SmallClassTabledelegate* d = m_delegate.get())
        d->classHeadImagePressed(valueFor(author, QStringLiteral("id")));
}
