/*
 * Fills one article row of the small classroom from a map and reports a tap on its picture. The
 * row's parts are found and styled in awakeFromLayout; after that setClassDic writes picture,
 * title, time and counts for each article the row is given. The article's id travels on the
 * picture's tag and its title in the kept map, and imageViewPressed reads both back for the
 * delegate.
 */
#include "coins/classroom/SmallClassCell.h"

#include "core/session/VBUtilityText.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

SmallClassCell::SmallClassCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

SmallClassCell::~SmallClassCell()
{
    // The picture may still be loading when the row goes, so its request is cancelled here. The
    // pointer is null when the view was not found or is already gone.
    if (m_classImageView)
        RemoteImage::cancelImageRequestOperation(m_classImageView);
}

void SmallClassCell::awakeFromLayout()
{
    // A part the layout lacks comes back null, so the code below and the setters check each one
    // before use.
    m_classImageView = outlet<ImageView>("classImageView");
    m_classTitleLab = outlet<Label>("classTitleLab");
    m_classCreateTimeLab = outlet<Label>("classCreateTimeLab");
    m_classReadLab = outlet<Label>("classReadLab");
    m_classCommentLab = outlet<Label>("classCommentLab");

    setBackgroundColor(colorWithHex(0xFFFFFF, 0.6));
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    if (m_classImageView) {
        m_classImageView->setContentMode(ContentMode::ScaleAspectFill);
        m_classImageView->setUserInteractionEnabled(true);
        // The tap sits on the picture alone, so touches on the title or the counts do not reach
        // imageViewPressed.
        new TapGestureRecognizer(m_classImageView, [this](GestureRecognizer*) { imageViewPressed(); });
    }
    if (m_classTitleLab) {
        m_classTitleLab->setFont(Font::helveticaLight(16));
        m_classTitleLab->setTextColor(colorWithHex(0x333333));
        m_classTitleLab->setNumberOfLines(0);
    }
    for (Label* l : {m_classCreateTimeLab.data(), m_classReadLab.data(), m_classCommentLab.data()}) {
        if (!l)
            continue;
        l->setFont(Font::helveticaLight(12));
        l->setTextColor(colorWithHex(0x7B7B7B));
    }
    if (auto* read = outlet<ImageView>("classReadIV"))
        read->setImage(Image::named(QStringLiteral("classReadIcon")));
    if (auto* comment = outlet<ImageView>("classCommentIV"))
        comment->setImage(Image::named(QStringLiteral("classCommentIcon")));
}

void SmallClassCell::setClassDic(const QVariantMap& classDic)
{
    m_classDic = classDic;
    setClassImage(textFor(classDic, QStringLiteral("pic")), integerFor(classDic, QStringLiteral("id")));
    if (m_classTitleLab)
        m_classTitleLab->setText(textFor(classDic, QStringLiteral("title")));
    if (m_classCreateTimeLab) {
        const QVariant ctime = valueFor(classDic, QStringLiteral("ctime"));
        // A missing time writes an empty text, not nothing, so a reused row does not keep the time
        // of its former article.
        m_classCreateTimeLab->setText(
            isNil(ctime) ? QString() : VBUtility::timeStringFromMillisecondTime(toDouble(ctime)));
    }
    setReadAndCommentNum(valueFor(classDic, QStringLiteral("viewnum")), valueFor(classDic, QStringLiteral("commentnum")));
}

Image SmallClassCell::placeholder() { return Image::named(QStringLiteral("commonDefaultBaseImg.png")); }

void SmallClassCell::setClassImage(const QString& url, qint64 imageId)
{
    if (!m_classImageView)
        return;
    // The tag is where imageViewPressed later finds the article's id, so it must be set together
    // with the picture.
    m_classImageView->setTag(int(imageId));
    RemoteImage::setImageWithURL(m_classImageView, url.isEmpty() ? QUrl() : QUrl(url),
                                 placeholder());
}

void SmallClassCell::setReadAndCommentNum(const QVariant& readNum, const QVariant& commentNum)
{
    // As with the time, a missing count clears its label.
    if (m_classReadLab)
        m_classReadLab->setText(isNil(readNum) ? QString() : VBUtility::stringFromNumber(readNum));
    if (m_classCommentLab)
        m_classCommentLab->setText(isNil(commentNum) ? QString() : VBUtility::stringFromNumber(commentNum));
}

void SmallClassCell::imageViewPressed()
{
    // Without a delegate, or once the picture is gone, the tap does nothing.
    if (SmallClassCellDelegate* d = m_delegate.get(); d && m_classImageView)
        d->smallClassCellImageViewPressedWithContentID(m_classImageView->tag(),
                                                       textFor(m_classDic, QStringLiteral("title")));
}
