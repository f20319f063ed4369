// The profile edits of the logged-in settings page: the sheets, the editors,
// the city row, the head picture and the two profile requests.
#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/settings/MemberCity.h"

#include "accounts/settings/HeadPictureSheet.h"

#include "accounts/settings/SettingMainVC.h"
#include "core/net/NetLayer.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBSideBarVC.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

// A refusal shows the service's words; a lost connection the network prompt.
void promptRefusal(const ServiceReply& reply)
{
    // The service's reason sits under "bstatus" in "desc"; a reply without one shows nothing at
    // all.
    const QString desc = toText(reply.mapFor(QStringLiteral("bstatus")).value(QStringLiteral("desc")));
    if (!desc.isEmpty())
        VBUtility::promptJustText(desc);
}

// Tells whether the member logged in now is the one a request was started for. The login can
// change before the reply comes, and a null user matches nobody.
bool sameMember(const std::shared_ptr<VBUser>& user, const QVariant& woid)
{
    return user && toInteger(user->woid()) == toInteger(woid);
}

} // namespace

// --- Sheets -----------------------------------------------------------------------------

void LoginedSettingVC::removeSheet()
{
    PetChooserSheet::dismiss(m_pickerView);
}

// The slot m_pickerView is shared by the date, species and breed sheets, so opening one puts the
// other away.
void LoginedSettingVC::openSheet(PetChooserSheet* sheet)
{
    PetChooserSheet::present(m_pickerView, view(), sheet);
}

// With nobody logged in the wheel gets a null date, which dateWheel() turns into today.
void LoginedSettingVC::brithButPress()
{
    const auto user = VovePortal::share().user();
    auto* sheet = PetChooserSheet::dateWheel(user ? user->birthdayDate() : QDate(), view()->width(), view()->height());
    sheet->onConfirm = [this] { confirm(); };
    sheet->onCancel = [this] { cancel(); };
    openSheet(sheet);
}

// Writes the chosen day to the label and the session's member first and sends it afterwards, so
// the page shows the edit at once and a refusal is undone by restore(). The sheet goes last
// because the date is read from its picker.
void LoginedSettingVC::confirm()
{
    // The kind is checked because the slot may hold a species or breed wheel, which has no date
    // picker.
    if (m_pickerView && m_pickerView->kind() == PetChooserSheet::Date && m_pickerView->datePicker()) {
        const QDate date = m_pickerView->datePicker()->date();
        if (m_datalab)
            m_datalab->setText(date.toString(QStringLiteral("yyyy年M月d日")));
        if (const auto user = VovePortal::share().user()) {
            user->setBirthdayWithDate(date);
            updataUserInfoRequest();
        }
    }
    removeSheet();
}

void LoginedSettingVC::cancel()
{
    removeSheet();
}

void LoginedSettingVC::raceButPress()
{
    // m_tempSpecies is a row from 0 to 4, while m_petSpecies and the member's race id count from 1
    // to 5.
    m_tempSpecies = qBound(0, m_tempSpecies, 4);
    auto* sheet = PetChooserSheet::wheel(PetChooserSheet::Species, m_table.speciesNames(), m_tempSpecies,
                                         view()->width(), view()->height());
    // Turning the wheel only notes the row; the member is not touched before the confirm button.
    sheet->onSelect = [this](int row) { m_tempSpecies = row; };
    sheet->onConfirm = [this] { speciesConfirm(); };
    sheet->onCancel = [this] { speciesCancel(); };
    openSheet(sheet);
}

// Takes the noted row as the new species. Row 1, for example, makes m_petSpecies 2, the label "猫"
// and the race id 2, and the breed becomes the first one listed for that species.
void LoginedSettingVC::speciesConfirm()
{
    const int race = qBound(0, m_tempSpecies, 4);
    m_petSpecies = race + 1;
    if (m_racelab)
        m_racelab->setText(PetFamilyTable::speciesWord(race));
    removeSheet();
    // A new species starts at its first breed.
    m_tempBreed = 0;
    if (m_framilylab)
        m_framilylab->setText(m_table.familyName(race, 0));
    if (const auto user = VovePortal::share().user()) {
        user->setRaceId(qint64(race + 1));
        // A species without breeds gives an invalid id here, and the member then gets family id 0
        // instead of keeping a breed of the former species.
        const QVariant family = m_table.familyId(race, 0);
        user->setFamilyId(family.isValid() ? family : QVariant(qint64(0)));
    }
    // Sent only after both ids are set, so that one request carries a species and a breed that
    // belong together.
    updataUserInfoRequest();
}

// Forgets the row turned to, but leaves m_petSpecies, the labels and the member as they were.
void LoginedSettingVC::speciesCancel()
{
    m_tempSpecies = 0;
    removeSheet();
}

void LoginedSettingVC::familyButPress()
{
    // The lists count from 0, so species 3 reads list 2. An index out of range, such as -1 for
    // species 0, gives an empty list.
    const QStringList titles = m_table.familyArray.value(m_petSpecies - 1);
    // qBound needs an upper limit not below the lower one, and an empty list would make it -1; row
    // 0 stands in for that case.
    m_tempBreed = titles.isEmpty() ? 0 : qBound(0, m_tempBreed, int(titles.size()) - 1);
    auto* sheet =
        PetChooserSheet::wheel(PetChooserSheet::Breed, titles, m_tempBreed, view()->width(), view()->height());
    sheet->onSelect = [this](int row) { m_tempBreed = row; };
    sheet->onConfirm = [this] { familyConfirm(); };
    sheet->onCancel = [this] { breedCancel(); };
    openSheet(sheet);
}

// Reads the name and the id with the same species and row, so the label and the member agree. The
// row is bounded again: row 9 of a list of 4 becomes row 3.
void LoginedSettingVC::familyConfirm()
{
    const int race = qBound(0, m_petSpecies - 1, 4);
    const int count = m_table.familyCount(race);
    const int row = count == 0 ? 0 : qBound(0, m_tempBreed, count - 1);
    const QString name = m_table.familyName(race, row);
    if (m_framilylab)
        m_framilylab->setText(name);
    removeSheet();
    // Stored as a list holding the one name, which is empty when the species has no breeds.
    UserDefaults::standard().setObject(QStringLiteral("petFamily"), QVariantList{name});
    UserDefaults::standard().synchronize();
    if (const auto user = VovePortal::share().user()) {
        const QVariant family = m_table.familyId(race, row);
        user->setFamilyId(family.isValid() ? family : QVariant(qint64(0)));
    }
    updataUserInfoRequest();
}

void LoginedSettingVC::breedCancel()
{
    m_tempBreed = 0;
    removeSheet();
}

// --- Sex, name, signature, city --------------------------------------------------------

void LoginedSettingVC::setPetSex(int male)
{
    // The display changes before the request is sent; a non-zero value is then stored on the
    // member as 1.
    showSex(male);
    if (const auto user = VovePortal::share().user())
        user->setIsMale(male ? 1 : 0);
    updataUserInfoRequest();
}

void LoginedSettingVC::namebutPress()
{
    // An open sheet is put away even if there turns out to be no navigation to push the editor on.
    removeSheet();
    NavigationController* navi = containerNavi();
    if (!navi)
        return;
    auto* editor = new PoboNameVC;
    if (const auto user = VovePortal::share().user())
        editor->setOldName(user->nickname());
    editor->setPbNameViewDelegate(this, this);
    navi->pushViewController(editor, true);
}

void LoginedSettingVC::signButPressedAction()
{
    removeSheet();
    NavigationController* navi = containerNavi();
    if (!navi)
        return;
    auto* editor = new SignViewController;
    editor->setSignViewDelegate(this, this);
    navi->pushViewController(editor, true);
}

// The user passed in is ignored. The request reads its values from the session's member, so the
// new name has to be there before this is called.
void LoginedSettingVC::poboNameViewData(VBUser&)
{
    updataUserInfoRequest();
}

void LoginedSettingVC::SignViewData(VBUser&)
{
    reloadTable();
    updataUserInfoRequest();
}

void LoginedSettingVC::cityButPressed()
{
    pushScreen("VBCityModifyVC");
}

// An empty answer means that locating has begun; the label then keeps its text until one of the
// two location callbacks below is called.
void LoginedSettingVC::refreshCityInfo()
{
    const QString city = MemberCity::cityOrLocate(this);
    if (!city.isEmpty() && m_citylab)
        m_citylab->setText(city);
}

// A taken city is already on the session's member when refreshCityInfo() asks for it, so that call
// finds it and does not start a second location.
void LoginedSettingVC::locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city)
{
    if (MemberCity::takeLocatedCity(controller, city))
        refreshCityInfo();
    else if (m_citylab)
        m_citylab->setText(MemberCity::failedTitle());
}

void LoginedSettingVC::locationControllerDidFailWithError(LocationController*, int)
{
    if (m_citylab)
        m_citylab->setText(MemberCity::failedTitle());
}

// --- Head picture ------------------------------------------------------------------------

void LoginedSettingVC::buttonPress() { HeadPictureSheet::show(view(), this); }

void LoginedSettingVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    HeadPictureSheet::openPicker(sheet, index, BNPointers::singleton().homeNaviAs<NavigationController>(), this);
}

void LoginedSettingVC::imagePickerDidFinishPicking(ImagePicker*, const PickedMedia& media)
{
    // The picker is closed before the picture is checked, so an unusable one still brings the user
    // back to the page.
    if (auto* home = BNPointers::singleton().homeNaviAs<NavigationController>(); home && home->presentedViewController())
        home->dismissViewController(true);
    const QImage image = HeadPictureSheet::pickedImage(media);
    if (image.isNull())
        return;
    const auto user = VovePortal::share().user();
    // The picture is kept and shown before the service has accepted it, together with the id of
    // the member it was picked for; dropPicture takes it away again on a failure.
    m_headImage = image;
    m_headImageOf = user ? user->woid() : QVariant();
    if (m_tableView)
        m_tableView->reloadData();
    updataWoheadImg(image);
}

void LoginedSettingVC::imagePickerDidCancel(ImagePicker*)
{
    if (auto* home = BNPointers::singleton().homeNaviAs<NavigationController>(); home && home->presentedViewController())
        home->dismissViewController(true);
}

// Uploads the head picture along with the member's other profile fields. The operation is kept in
// m_writes->head, which is how its callbacks tell whether they are still the current upload.
void LoginedSettingVC::updataWoheadImg(const QImage& image)
{
    const auto user = VovePortal::share().user();
    if (!user)
        return;
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), user->woid());
    setObject2(params, QStringLiteral("raceId"), user->raceId());
    setObject2(params, QStringLiteral("familyId"), user->familyId());
    params.insert(QStringLiteral("phone"), QString(QLatin1String("")));
    setObject2(params, QStringLiteral("name"), user->value(VBUser::Nickname));
    params.insert(QStringLiteral("sex"), user->isMale());
    setObject2(params, QStringLiteral("sign"), user->value(VBUser::Sign));
    params.insert(QStringLiteral("ifThirdParty"),
                  toInteger(user->tId()) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    setObject2(params, QStringLiteral("birthday"), user->value(VBUser::Birthday));

    // Copied now, since the member logged in when the reply comes may be another one.
    const QVariant woid = user->woid();
    // The page is held weakly and turns null when it is destroyed, while the shared ProfileWrites
    // lives on for the callbacks.
    QPointer<LoginedSettingVC> self(this);
    std::shared_ptr<ProfileWrites> writes = m_writes;
    // A refused or lost upload leaves the member's old picture on show.
    auto dropPicture = [self] {
        if (!self)
            return;
        self->m_headImage = QImage();
        if (self->m_tableView)
            self->m_tableView->reloadData();
    };
    // The upload outlives the page: its reply still gives the member the
    // accepted picture; only the page's part goes with the page.
    writes->head = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/justFillProfile"), image, params,
        [self, writes, woid, dropPicture](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // The reply of an upload replaced by a later one changes nothing, and does not hide
            // the loading prompt, which now belongs to the later one.
            if (&op != writes->head.get())
                return;
            // From here updataWoheadImgRequest() reads null. The operation is not used after this
            // line, as the reset may release it.
            writes->head.reset();
            // Hidden before the member is compared, so a changed login does not leave the prompt
            // on the screen.
            PromptManager::hideLoadingPromptView();
            const auto member = VovePortal::share().user();
            if (!sameMember(member, woid))
                return;
            const ServiceReply fresh(reply.json().toObject().value(QLatin1String("user")));
            // Acceptance takes both a zero code and a "user" object; a zero code alone counts as a
            // refusal.
            if (code != 0 || !fresh.isDictionary()) {
                dropPicture();
                if (self)
                    promptRefusal(reply);
                return;
            }
            const QVariant icon = fresh.value(QStringLiteral("icon"));
            const QVariant bigIcon = fresh.value(QStringLiteral("bigIcon"));
            // The same function serves the session's member and the stored account, so both get
            // the same two picture values.
            auto applyPicture = [icon, bigIcon](VBUser& m) {
                m.setIcon(icon);
                m.setValue(VBUser::BigIcon, bigIcon);
            };
            applyPicture(*member);
            VBUserStoreEntity::saveAcceptedFields(woid, applyPicture);
            if (self)
                self->reloadTable();
        },
        [self, writes, dropPicture](HttpOperation& op, const HttpError& error) {
            if (&op != writes->head.get() || error.isCancellation())
                return;
            writes->head.reset();
            PromptManager::hideLoadingPromptView();
            // This touches only the page's own picture, so no comparison of members is needed on
            // this path.
            dropPicture();
            if (self)
                PromptManager::showNetErrorPromptView();
        });
    // Stays up until the callback of the current upload hides it.
    PromptManager::showLoadingPromptView();
}

// --- "user/modifyProfile" ---------------------------------------------------------------------

HttpOperation* LoginedSettingVC::modifyProfileRequest() const { return m_writes->modify.get(); }

HttpOperation* LoginedSettingVC::updataWoheadImgRequest() const { return m_writes->head.get(); }

void LoginedSettingVC::rememberAcceptedProfile() { m_writes->remember(); }

// Takes the session member's fields as the accepted ones, the values restore() goes back to. While
// an edit of the same member is under way the earlier snapshot stays: after a name goes from A to
// B to C in quick succession it still holds A. A snapshot of another member is replaced even then.
void LoginedSettingVC::ProfileWrites::remember()
{
    const auto user = VovePortal::share().user();
    if (!user)
        return;
    // While an edit is on its way the member holds values not yet accepted.
    if (modify && accepted && sameMember(user, accepted->woid))
        return;
    accepted = Accepted{user->woid(),
                        user->value(VBUser::Nickname),
                        user->value(VBUser::IsMale),
                        user->value(VBUser::Birthday),
                        user->raceId(),
                        user->familyId(),
                        user->value(VBUser::Sign)};
}

// Puts the snapshot back on the session's member, and does nothing if there is none or it belongs
// to someone else. The city is not part of it, as the profile request does not send one.
void LoginedSettingVC::ProfileWrites::restore()
{
    const auto user = VovePortal::share().user();
    if (!user || !accepted || !sameMember(user, accepted->woid))
        return;
    user->setNickname(accepted->nickname);
    user->setValue(VBUser::IsMale, accepted->isMale);
    user->setBirthday(accepted->birthday);
    user->setRaceId(accepted->raceId);
    user->setFamilyId(accepted->familyId);
    user->setValue(VBUser::Sign, accepted->sign);
}

// Sends the session member's profile as it stands, so callers change the member first and call
// this afterwards. The request carries the full set of fields, whichever one was edited.
void LoginedSettingVC::updataUserInfoRequest()
{
    const auto user = VovePortal::share().user();
    if (!user)
        return;
    // A snapshot taken here already contains the edit just made. For a refusal to bring back the
    // former value, rememberAcceptedProfile() has to run before the member is changed.
    if (!m_writes->accepted || !sameMember(user, m_writes->accepted->woid))
        m_writes->remember();
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), user->woid());
    params.insert(QStringLiteral("phone"), QString(QLatin1String("")));
    params.insert(QStringLiteral("sex"), user->isMale());
    setObject2(params, QStringLiteral("name"), user->value(VBUser::Nickname));
    setObject2(params, QStringLiteral("raceId"), user->raceId());
    setObject2(params, QStringLiteral("familyId"), user->familyId());
    setObject2(params, QStringLiteral("birthday"), user->value(VBUser::Birthday));
    setObject2(params, QStringLiteral("sign"), user->value(VBUser::Sign));

    const QVariant woid = user->woid();
    QPointer<LoginedSettingVC> self(this);
    std::shared_ptr<ProfileWrites> writes = m_writes;
    auto showRestored = [self] {
        if (self && self->m_tableView)
            self->m_tableView->reloadData();
    };
    // Only the reply to the latest edit counts; the one before runs on. The
    // edit outlives the page: its reply still settles the member.
    writes->modify = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/modifyProfile"), params,
        [self, writes, woid, showRestored](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // Dropping an earlier reply loses no edit of the same member: the later request
            // carried all the fields, those changed earlier included.
            if (&op != writes->modify.get())
                return;
            // Cleared even if the member has changed since, so that modifyProfileRequest() does
            // not go on naming a finished request.
            writes->modify.reset();
            const auto member = VovePortal::share().user();
            if (!sameMember(member, woid))
                return;
            const QJsonValue json = reply.json().toObject().value(QLatin1String("user"));
            if (code != 0 || !json.isObject()) {
                // The member is put back before the table is reloaded, so the rows are not rebuilt
                // while the refused values are still in place.
                writes->restore();
                showRestored();
                if (self)
                    promptRefusal(reply);
                return;
            }
            // The values come from the reply, not from what was sent, so a value the service
            // altered is the one that is kept. The shared pointer lets copies of the function
            // below use one parsed user.
            const auto fresh = std::make_shared<VBUser>(VBUser::userFromJsonDic(ServiceReply(json).toVariant()));
            auto applyProfile = [fresh](VBUser& m) {
                m.setNickname(fresh->value(VBUser::Nickname));
                m.setValue(VBUser::IsMale, fresh->value(VBUser::IsMale));
                m.setBirthday(fresh->value(VBUser::Birthday));
                m.setRaceId(fresh->raceId());
                m.setFamilyId(fresh->familyId());
                // A reply with an empty city or signature leaves the member's own in place,
                // whereas the fields above are taken as they come.
                if (!fresh->city().isEmpty())
                    m.setCity(fresh->city());
                if (!fresh->sign().isEmpty())
                    m.setValue(VBUser::Sign, fresh->value(VBUser::Sign));
            };
            applyProfile(*member);
            VBUserStoreEntity::saveAcceptedFields(woid, applyProfile);
            // With the old snapshot gone, remember() cannot return early and takes the newly
            // accepted values.
            writes->accepted.reset();
            writes->remember();
            if (self)
                self->reloadTable();
        },
        [self, writes, showRestored](HttpOperation& op, const HttpError& error) {
            // A cancelled request passes by without a prompt and leaves the member's values as
            // they are.
            if (&op != writes->modify.get() || error.isCancellation())
                return;
            writes->modify.reset();
            // No comparison of members is needed before this call, since restore() makes its own.
            writes->restore();
            showRestored();
            if (self)
                PromptManager::showNetErrorPromptView();
        });
}
