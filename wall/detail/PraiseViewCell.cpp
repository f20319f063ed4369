/*
 * Fills a table row with one praiser and lets the viewer follow or unfollow that member. The
 * follow state lives in a dictionary shared between rows, not in the row: configuring reads it,
 * and the outcome of a tap is written back to it before the table reloads. The reload configures
 * the rows again, and that is when the button's picture changes. The dictionary's key is the text
 * VBUtility::stringFromNumber makes of "pwoid", so readers and writers must use the same
 * conversion.
 */
#include "wall/detail/PraiseViewCell.h"

#include "core/net/FollowToggle.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

bool isOwnId(const QVariant& pwoid)
{
    return VovePortal::share().isLoggedInMember(pwoid);
}

// The follow state of a member in the shared dictionary, shown by every row
// at their next configuration.
void showFollowState(const PraiseFollowStates& states, const QString& id, bool followed,
                     const QPointer<TableView>& table)
{
    // Written before the reload, because the reloaded rows read it. If the table has gone, the
    // state is still kept in the dictionary.
    states->insert(id, followed ? 1 : 0);
    if (table)
        table->reloadData();
}

} // namespace

PraiseViewCell::PraiseViewCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

PraiseViewCell::~PraiseViewCell()
{
    // Ends a head picture request that may still be running for a view about to go with its row.
    if (m_praiseHeadImageView)
        RemoteImage::cancelImageRequestOperation(m_praiseHeadImageView);
}

void PraiseViewCell::setDelegate(PraiseViewCellDelegate* delegate)
{
    // The interface is no QObject, so the cast looks for one behind it. If found, the guard turns
    // null when that object dies, and m_isObject lets delegate() tell this from a delegate that
    // never was a QObject. One of the latter kind is handed out unguarded, so its owner must clear
    // it here before it goes.
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_isObject = m_delegateGuard != nullptr;
}

void PraiseViewCell::awakeFromLayout()
{
    m_praiseHeadImageView = outlet<ImageView>("praiseHeadImageView");
    m_praiseNameLab = outlet<Label>("praiseNameLab");
    m_praiseSexImage = outlet<ImageView>("praiseSexImage");
    m_praiseFamliyAndAgeLab = outlet<Label>("praiseFamliyAndAgeLab");
    m_praiseMarkImageView = outlet<ImageView>("praiseMarkImageView");
    m_poboBtn = outlet<Button>("poboBtn");
    // Wired once per row. The tap reads m_praiseDic when it happens, so a reused row acts for the
    // member it shows now.
    if (m_poboBtn)
        m_poboBtn->addTarget(this, [this](Control*) { poboButton(); }, ControlEventTouchUpInside);
}

void PraiseViewCell::cellInitOnce()
{
    // Reused rows come through here at each configuration; without this check each pass would add
    // another separator.
    if (m_initOnce)
        return;
    m_initOnce = true;
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(colorWithHex(0xFFFFFF, 0.5));
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_praiseHeadImageView) {
        // Clipping makes the picture follow the rounded corners; a radius of 22.5 turns a square
        // of side 45 into a circle.
        m_praiseHeadImageView->setClipsToBounds(true);
        m_praiseHeadImageView->setCornerRadius(22.5);
        m_praiseHeadImageView->setUserInteractionEnabled(true);
    }
    if (m_praiseNameLab) {
        m_praiseNameLab->setFont(Font::helveticaLight(16));
        m_praiseNameLab->setTextColor(colorWithHex(0xD34456));
    }
    if (m_praiseFamliyAndAgeLab)
        m_praiseFamliyAndAgeLab->setFont(Font::helveticaLight(12));
    // Made without a size; configIsfriend gives it its frame, which is why this setup has to come
    // before it.
    m_separator = new View(QRectF());
    m_separator->setBackgroundColor(colorWithHex(0xB7B7B7));
    contentView()->addSubview(m_separator);
}

void PraiseViewCell::configCellWithPraiseDic(const QVariantMap& praiseDic, const PraiseFollowStates& isFriends)
{
    m_praiseDic = praiseDic;
    // A null dictionary is replaced by an empty one of the row's own, so the lookup below has
    // something to read. Follow changes then stay with this row instead of being shared.
    m_isFriends = isFriends ? isFriends : std::make_shared<QVariantMap>();
    cellInitOnce();
    if (m_praiseHeadImageView)
        RemoteImage::setImageWithURL(m_praiseHeadImageView, QUrl(textFor(praiseDic, QStringLiteral("woIconUrl"))),
                                     Image::named(QStringLiteral("commonDefaultBaseImg")));
    configPraiseMarkImage(praiseDic);
    configIsMale(valueFor(praiseDic, QStringLiteral("sex")));
    if (m_praiseNameLab)
        m_praiseNameLab->setText(textFor(praiseDic, QStringLiteral("nickName")));
    configPetFamilyAndAge(textFor(praiseDic, QStringLiteral("familyName")), valueFor(praiseDic, QStringLiteral("agemonth")),
                          textFor(praiseDic, QStringLiteral("cityName")));
    const QVariant pwoid = valueFor(praiseDic, QStringLiteral("pwoid"));
    // The button's state comes from the dictionary, not from the entry's own "isMyFriend", so a
    // change made by a tap survives the next configuration.
    configIsfriend(m_isFriends->value(VBUtility::stringFromNumber(pwoid)), pwoid);
}

void PraiseViewCell::configPraiseMarkImage(const QVariantMap& praiseDic)
{
    static const char* const kinds[][2] = {{"menttimes", "meng_mark_highlighted"},
                                           {"dashingtimes", "shuai_mark_highlighted"},
                                           {"lovetimes", "xihuan_mark_highlighted"}};
    // The first field equal to 1 decides. With menttimes 0 and dashingtimes 1 the row gets the
    // shuai mark, and lovetimes is not read.
    for (const auto& kind : kinds) {
        if (integerFor(praiseDic, QString::fromLatin1(kind[0])) == 1) {
            if (m_praiseMarkImageView)
                m_praiseMarkImageView->setImage(Image::named(QString::fromLatin1(kind[1])));
            return;
        }
    }
}

void PraiseViewCell::configIsMale(const QVariant& sex)
{
    if (m_praiseSexImage)
        m_praiseSexImage->setImage(Image::named(toInteger(sex) == 1 ? QStringLiteral("userSexMale")
                                                                    : QStringLiteral("userSexFemale")));
}

void PraiseViewCell::configPetFamilyAndAge(const QString& family, const QVariant& agemonth, const QString& city)
{
    if (!m_praiseFamliyAndAgeLab)
        return;
    const QString age = VBUtility::petBirthdarWithAgemonth(toInteger(agemonth));
    // An empty city drops its separator too: "A | B" instead of "A | B | ". Passing the texts in
    // one arg() call keeps a "%1" inside a family name from being replaced in turn.
    m_praiseFamliyAndAgeLab->setText(city.isEmpty() ? QStringLiteral("%1 | %2").arg(family, age)
                                                    : QStringLiteral("%1 | %2 | %3").arg(family, age, city));
}

void PraiseViewCell::configIsfriend(const QVariant& state, const QVariant& pwoid)
{
    if (m_poboBtn) {
        // One's own row has no follow button. The other branch must show it again, since a reused
        // row may have hidden it before.
        if (isOwnId(pwoid)) {
            m_poboBtn->setHidden(true);
        } else {
            m_poboBtn->setHidden(false);
            m_isFriend = toInteger(state) != 0;
            m_poboBtn->setBackgroundImage(
                Image::named(m_isFriend ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
        }
    }
    // Set at each configuration, as the row's height may differ from the last time. At a height of
    // 60 the line lies at y 59, and in a table 320 wide it leaves 10 free on both sides.
    if (m_separator)
        m_separator->setFrame(QRectF(10, contentView()->height() - 1, 300, 0.5));
}

// The call's outcome is bound to the member and the shared dictionary, not
// to this row, which may show another member by the time it arrives.
void PraiseViewCell::poboButton()
{
    const QVariant pwoid = valueFor(m_praiseDic, QStringLiteral("pwoid"));
    // Nothing to do for an entry without a member id, or before the first configuration has set
    // the dictionary.
    if (isNil(pwoid) || !m_isFriends)
        return;
    const QString id = VBUtility::stringFromNumber(pwoid);
    // Copies for the callback: the shared pointer keeps the dictionary alive even if row and page
    // go before the answer.
    const PraiseFollowStates states = m_isFriends;
    const QPointer<TableView> table = m_tableView;
    QObject* context = m_tableView ? static_cast<QObject*>(m_tableView) : this;
    // Sends the opposite of the state shown: true for a member not followed yet. Neither
    // m_isFriend nor the button changes here; both follow when the row is configured again.
    FollowToggle::toggle(context, id, !m_isFriend, [states, id, table](bool followed) {
        showFollowState(states, id, followed, table);
    });
}
