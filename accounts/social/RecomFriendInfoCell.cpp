/*
 * Fills a table row from one recommended member and lets the row's button flip that member's tick.
 * awakeFromLayout() fetches the views and wires the button; configWithDictionaryEntity() then
 * styles the row once, keeps the entity and index path, and hands the fields to the setters. A tap
 * goes to pobo(), which changes the shared entity, redraws the button and tells the delegate. The
 * outlets are weak pointers tested before use, so the row copes without any one of them.
 */
#include "accounts/social/RecomFriendInfoCell.h"

#include "accounts/social/MemberRows.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

RecomFriendInfoCell::RecomFriendInfoCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

RecomFriendInfoCell::~RecomFriendInfoCell()
{
    // Loads still running for the head and the row pictures are cancelled here, so none is left
    // working for views that go with the row.
    if (m_headImage)
        RemoteImage::cancelImageRequestOperation(m_headImage);
    for (const QPointer<ImageView>& picture : std::as_const(m_friendheadImageArray))
        if (picture)
            RemoteImage::cancelImageRequestOperation(picture);
}

void RecomFriendInfoCell::awakeFromLayout()
{
    m_headImage = outlet<ImageView>("headImage");
    m_petName = outlet<Label>("petName");
    m_sexImage = outlet<ImageView>("sexImage");
    m_raceLab = outlet<Label>("raceLab");
    m_poboBut = outlet<Button>("poboBut");
    if (m_poboBut)
        m_poboBut->addTarget(this, [this](Control*) { pobo(); }, ControlEventTouchUpInside);
}

void RecomFriendInfoCell::cellInitOnce()
{
    // Called at each configuration, but a reused row keeps its look, so the styling is applied at
    // the first one only.
    if (m_styled)
        return;
    m_styled = true;
    setBackgroundColor(Color::clearColor());
    if (m_petName) {
        m_petName->setFont(Font::helveticaLight(16));
        m_petName->setTextColor(Color::colorWithHex(0xD34456));
    }
    if (m_headImage) {
        m_headImage->setCornerRadius(35);
        m_headImage->setClipsToBounds(true);
        m_headImage->setUserInteractionEnabled(true);
    }
    if (m_raceLab)
        m_raceLab->setFont(Font::helveticaLight(12));
}

void RecomFriendInfoCell::configWithDictionaryEntity(const std::shared_ptr<VBRecommendPobo>& entity,
                                                     const IndexPath& path)
{
    cellInitOnce();
    // Stored even when null: the earlier drawing then stays, but pobo() finds no entity and
    // ignores taps.
    m_entity = entity;
    m_indexPath = path;
    if (!entity)
        return;
    if (m_petName)
        m_petName->setText(entity->name);
    if (m_headImage)
        RemoteImage::setImageWithURL(m_headImage, QUrl(entity->icon), Image::named(QStringLiteral("commonDefaultBaseImg")));
    // Only 1 counts as male; 0 and any other value end up as sexImage(0).
    setIsMale(entity->sex == 1);
    setPetFamilyAndAge(entity->family, entity->agemonth);
    setPetpublishImage(entity->picArray);
    if (m_poboBut)
        m_poboBut->setTitle(QString(), ControlStateNormal);
    setIsPobo(entity->ifFriend);
}

void RecomFriendInfoCell::setIsMale(bool male)
{
    if (m_sexImage)
        m_sexImage->setImage(MemberRows::sexImage(male ? 1 : 0));
}

void RecomFriendInfoCell::setPetFamilyAndAge(const QString& family, qint64 agemonthNum)
{
    if (m_raceLab)
        m_raceLab->setText(MemberRows::familyAgeCityLine(family, agemonthNum, QString()));
}

void RecomFriendInfoCell::setPetpublishImage(const QVariantList& urls)
{
    // The previous member's pictures go, loads and all.
    for (const QPointer<ImageView>& picture : std::as_const(m_friendheadImageArray)) {
        if (!picture)
            continue;
        RemoteImage::cancelImageRequestOperation(picture);
        // Removal takes the picture off the row at once, while deleteLater() leaves the deletion
        // to the event loop, so the view is not destroyed under an event it may be handling.
        picture->removeFromSuperview();
        picture->deleteLater();
    }
    m_friendheadImageArray.clear();
    const Image placeholder = Image::named(QStringLiteral("commonDefaultBaseImg@2x.png"));
    for (int i = 0; i < urls.size(); ++i) {
        // The pictures run in one line without wrapping: from x 100 in steps of 30, the third (i =
        // 2) starts at x 160.
        auto* picture = new ImageView(QRectF(kFirstPicture.x() + i * kPictureStep, kFirstPicture.y(), kPictureSide,
                                             kPictureSide));
        picture->setObjectName(QStringLiteral("friendheadImage"));
        contentView()->addSubview(picture);
        RemoteImage::setImageWithURL(picture, QUrl(urls.at(i).toString()), placeholder);
        m_friendheadImageArray << picture;
    }
}

QList<ImageView*> RecomFriendInfoCell::friendheadImageArray() const
{
    QList<ImageView*> out;
    for (const QPointer<ImageView>& picture : m_friendheadImageArray)
        if (picture)
            out << picture.data();
    return out;
}

void RecomFriendInfoCell::setIsPobo(bool pobo)
{
    if (m_poboBut)
        m_poboBut->setImage(Image::named(pobo ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")),
                            ControlStateNormal);
}

void RecomFriendInfoCell::pobo()
{
    if (!m_entity)
        return;
    // The entity is flipped before the delegate is told, so a delegate that reads it sees the new
    // state. A second tap flips it back.
    m_entity->ifFriend = !m_entity->ifFriend;
    setIsPobo(m_entity->ifFriend);
    if (m_delegate)
        m_delegate->kissButtonPressed(m_indexPath);
}
