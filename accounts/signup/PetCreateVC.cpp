/*
 * Collects a new pet's name, sex, race, family, birthday and picture, and sends them as the
 * member's profile. Input gathers in m_pet, which also holds defaults, so separate flags record
 * what was really chosen. A race has to be confirmed before the family wheel opens, because it
 * decides which families are offered. Saving checks the fields in turn, stops at the first gap
 * with a message in a sliding panel, and otherwise sends one request. An accepted reply makes the
 * returned member the current user, sends the city, and then opens the summary page with the age
 * text and picture.
 */
#include "accounts/signup/PetCreateVC.h"

#include "accounts/login/MemberController.h"
#include "accounts/settings/HeadPictureSheet.h"
#include "core/net/NetLayer.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ImageCategory.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

// The day sent for a pet without a chosen birthday.
const QDate kNoBirthday(2012, 12, 21);

} // namespace

PetCreateVC::PetCreateVC(QObject* parent) : LoginRegisterBaseVC(parent) {}

// Drops a save still under way; its handler also guards itself against a deleted page.
PetCreateVC::~PetCreateVC() { NetOperation::cancelSlot(m_petCreateRequest); }

Button* PetCreateVC::buttonNamed(const QString& name) const
{
    // Before the view is loaded the answer is null, and view() is not called. The cast is there
    // because view() is used on a non-const page.
    return isViewLoaded() ? const_cast<PetCreateVC*>(this)->view()->findChild<Button*>(name) : nullptr;
}

QString PetCreateVC::cutName(const QString& text)
{
    // The limit is 8 as cutText counts it; typing and saving both pass through here, so they agree
    // on the result.
    return VBUtility::cutText(text, 8);
}

void PetCreateVC::loadView()
{
    // The layout names this class, so it has to be registered before the layout is applied. The
    // test keeps a second visit to the page from registering it again.
    if (!Layout::isRegistered(QStringLiteral("platform::TextField")))
        Layout::registerClass<TextField>(QStringLiteral("platform::TextField"));
    auto* root = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    applyNibLayout(QStringLiteral("PetCreateVC"), root);
    // Restores the full-screen frame after the layout has been applied to the root.
    root->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    setView(root);
}

void PetCreateVC::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    View* v = view();
    m_petName = v->findChild<TextField*>(QStringLiteral("petName"));
    m_nickName = v->findChild<Label*>(QStringLiteral("nickName"));
    m_head = v->findChild<ImageView*>(QStringLiteral("head"));
    m_male = v->findChild<Button*>(QStringLiteral("male"));
    m_female = v->findChild<Button*>(QStringLiteral("female"));
    m_species = v->findChild<Button*>(QStringLiteral("species"));
    m_breed = v->findChild<Button*>(QStringLiteral("breed"));
    m_birthday = v->findChild<Button*>(QStringLiteral("birthday"));
    m_petCreateView = v->findChild<View*>(QStringLiteral("petCreateView"));
    m_petCprotView = v->findChild<View*>(QStringLiteral("petCprotView"));
    m_proptLab = v->findChild<Label*>(QStringLiteral("proptLab"));
    Button* save = v->findChild<Button*>(QStringLiteral("petInfoBut"));
    Button* back = v->findChild<Button*>(QStringLiteral("goBackBut"));
    // The nickname label is not among the required views, which is why its later uses test it
    // first. The others are used without a check.
    if (!m_petName || !m_head || !m_male || !m_female || !m_species || !m_breed || !m_birthday || !m_petCreateView
        || !m_petCprotView || !m_proptLab || !save || !back)
        qFatal("PetCreateVC: the layout lacks its form");

    m_table = PetFamilyTable::shipped();

    const Image bg = Image::named(QStringLiteral("commonLoginbgView@2x.png"));
    v->setBackgroundColor(bg.isNull() ? colorWithHex(0xF96B61) : Color::colorWithPatternImage(bg.pixels(), 2));
    for (const char* name : {"myName", "myraceLab", "myFamilylab", "mySexLab", "mybirthlab"})
        if (auto* l = v->findChild<Label*>(QString::fromLatin1(name)))
            l->setFont(Font::helveticaLight(15));
    // Covers dashesLine1 to dashesLine5 and skips names the layout does not have.
    for (int i = 1; i <= 5; ++i)
        if (auto* line = v->findChild<View*>(QStringLiteral("dashesLine%1").arg(i))) {
            line->setBackgroundColor(colorWithHex(0xB7B7B7));
            line->setHeight(0.5);
        }
    m_species->setBackgroundImage(Image::named(QStringLiteral("TextEntrybobgxImage@2x.png")));
    m_breed->setBackgroundImage(Image::named(QStringLiteral("TextEntrybobgxImage@2x.png")));
    m_birthday->setBackgroundImage(Image::named(QStringLiteral("TextEntrybobgxShortImage@2x.png")));
    for (Button* b : {m_species.data(), m_breed.data(), m_birthday.data()}) {
        b->setTitleColor(colorWithHex(0xFD8188));
        b->titleLabel()->setFont(Font::helveticaLight(15));
    }
    // The text field draws no picture of its own: the entry box lies under it.
    auto* nameBox = new ImageView(m_petName->frame());
    nameBox->setImage(Image::named(QStringLiteral("TextEntrybobgxImage@2x.png")));
    // The box copied the field's frame, so both need this same parent for the two to line up.
    // Lying below, it leaves the typed text visible.
    m_petCreateView->insertSubviewBelow(nameBox, m_petName);
    m_petName->setTextColor(colorWithHex(0xFD8188));
    m_petName->setFont(Font::helveticaLight(15));
    // Makes the end of editing and the return key arrive in this class, where the name is cut and
    // stored.
    m_petName->setDelegate(this);
    m_petName->setReturnKeyType(ReturnKeyType::Done);
    if (m_nickName) {
        m_nickName->setFont(Font::helveticaLight(15));
        m_nickName->setTextColor(colorWithHex(0xFD8188));
    }

    // The start state is 0 with the female button drawn as selected; picture and value have to be
    // kept in step here and in the two tap methods.
    m_pet.sex = 0;
    // The default picture is shown but m_imgValue stays unset, so saving still asks for a real
    // one.
    m_pet.head = Image::named(QStringLiteral("petCreateDefaultHead.png")).pixels();
    m_head->setImage(Image(m_pet.head));
    m_male->setImage(Image::named(QStringLiteral("petCreateMaleUnselected.png")));
    m_female->setImage(Image::named(QStringLiteral("petCreateFemaleSelected.png")));
    save->setTitle(QStringLiteral("确定"));
    save->setTitleColor(Qt::white);
    save->titleLabel()->setFont(Font::helveticaLight(18));
    back->setImage(Image::named(QStringLiteral("navigationBack")));
    m_petCprotView->setAlpha(0.8);
    m_petCprotView->setCornerRadius(16);
    m_petCprotView->setClipsToBounds(true);
    m_proptLab->setTextColor(Qt::white);
    m_proptLab->setFont(Font::helveticaLight(14));

    auto wire = [this](Button* b, void (PetCreateVC::*action)()) {
        b->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    wire(save, &PetCreateVC::addInfoCompleteBut);
    wire(back, &PetCreateVC::goBack);
    wire(m_male, &PetCreateVC::maleTapped);
    wire(m_female, &PetCreateVC::femaleTapped);
    wire(m_species, &PetCreateVC::speciesTapped);
    wire(m_breed, &PetCreateVC::breedTapped);
    wire(m_birthday, &PetCreateVC::birthdayTapped);
    m_head->setUserInteractionEnabled(true);
    QPointer<PetCreateVC> self(this);
    // The recognisers hold a guarded pointer, so a tap delivered late does not reach a deleted
    // page.
    new TapGestureRecognizer(m_head, [self](GestureRecognizer*) {
        if (self)
            self->headImageTapped();
    });
    auto* tap = new TapGestureRecognizer(v, [self](GestureRecognizer*) {
        if (self)
            self->touchesBegan();
    });
    // This tap covers the whole page to close the keyboard. Without this line it would take
    // touches away from the buttons beneath it.
    tap->setCancelsTouchesInView(false);

    if (!ShellOverlay::isTallScreen()) {
        m_petCreateView->setY(m_petCreateView->y() - 22);
        if (auto* card = v->findChild<View*>(QStringLiteral("petbulrView")))
            card->setY(card->y() - 22);
        back->setTransform(QTransform::fromTranslate(0, -15));
        m_head->setTransform(QTransform::fromTranslate(0, -20));
        save->setTransform(QTransform::fromTranslate(0, -20));
        // Remembered because the panel animations set a complete transform each time; leaving it
        // out there would lose the vertical shift on shorter screens.
        m_panelDy = -15;
    }
    m_petCprotView->setTransform(QTransform::fromTranslate(0, m_panelDy));
}

void PetCreateVC::viewWillAppear(bool animated)
{
    LoginRegisterBaseVC::viewWillAppear(animated);
    setPrefersStatusBarHidden(true);
    // The animation may still run when the page is gone, so it works on a guarded pointer and a
    // copied offset, not on members.
    QPointer<View> panel(m_petCprotView.data());
    const qreal dy = m_panelDy;
    animate(0.6, 0, AnimationCurve::EaseIn, [panel, dy] {
        // Offsets are measured from the layout position, not from where the panel stands: the
        // first appearance goes from 0 to -231, a later one sets the same -231 again.
        if (panel)
            panel->setTransform(QTransform::fromTranslate(-231, dy));
    });
}

// Shows a message by sliding the panel from -231 to 231, changing its text there, and sliding it
// back. The text is swapped in the completion step, so the old message is not replaced while it is
// still leaving.
void PetCreateVC::proptAnimation(const QString& text)
{
    QPointer<View> panel(m_petCprotView.data());
    QPointer<Label> label(m_proptLab.data());
    const qreal dy = m_panelDy;
    animate(
        0.6, 0, AnimationCurve::EaseIn,
        [panel, dy] {
            if (panel)
                panel->setTransform(QTransform::fromTranslate(231, dy));
        },
        [panel, label, text, dy](bool) {
            if (label)
                label->setText(text);
            animate(0.5, 0, AnimationCurve::EaseOut, [panel, dy] {
                if (panel)
                    panel->setTransform(QTransform::fromTranslate(-231, dy));
            });
        });
}

void PetCreateVC::touchesBegan()
{
    // Giving up the focus ends the editing, which in turn calls commitName through the delegate.
    if (m_petName)
        m_petName->resignFirstResponder();
}

void PetCreateVC::commitName()
{
    const QString cut = cutName(m_petName->text());
    // The field is rewritten just when the cut shortened the text; a name within the limit is left
    // as typed.
    if (cut != m_petName->text())
        m_petName->setText(cut);
    m_pet.nickname = cut;
}

void PetCreateVC::textFieldDidEndEditing(TextField*) { commitName(); }

bool PetCreateVC::textFieldShouldReturn(TextField* field)
{
    field->resignFirstResponder();
    return true;
}

void PetCreateVC::maleTapped()
{
    // Sent to the service unchanged, as 1 here and 0 in femaleTapped.
    m_pet.sex = 1;
    m_male->setImage(Image::named(QStringLiteral("petCreateMaleSelected.png")));
    m_female->setImage(Image::named(QStringLiteral("petCreateFemaleUnselected.png")));
}

void PetCreateVC::femaleTapped()
{
    m_pet.sex = 0;
    m_male->setImage(Image::named(QStringLiteral("petCreateMaleUnselected.png")));
    m_female->setImage(Image::named(QStringLiteral("petCreateFemaleSelected.png")));
}

void PetCreateVC::goBack()
{
    NavigationController* navi = navigationController();
    if (!navi)
        return;
    // Returns straight to the member page if it is in the stack, skipping the pages between;
    // otherwise goes back one page.
    for (ViewController* page : navi->viewControllers()) {
        if (qobject_cast<MemberController*>(page)) {
            navi->popToViewController(page, true);
            return;
        }
    }
    navi->popViewController(true);
}

// --- Head picture ------------------------------------------------------------------------

void PetCreateVC::headImageTapped()
{
    // Closes the keyboard, and so stores the name, before the sheet covers the form.
    touchesBegan();
    HeadPictureSheet::show(view(), this);
}

void PetCreateVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    HeadPictureSheet::openPicker(sheet, index, this, this);
}

void PetCreateVC::imagePickerDidFinishPicking(ImagePicker*, const PickedMedia& media)
{
    // The picker may already have been closed, so the page is dismissed only if one is still
    // presented.
    if (presentedViewController())
        dismissViewController(true);
    takeHeadPicture(HeadPictureSheet::pickedImage(media));
}

void PetCreateVC::imagePickerDidCancel(ImagePicker*)
{
    if (presentedViewController())
        dismissViewController(true);
}

void PetCreateVC::takeHeadPicture(const QImage& image)
{
    if (image.isNull())
        return; // a broken pick keeps the picture shown
    m_pet.head = image;
    // Marks the picture as chosen, which the save check relies on, since m_pet.head is not empty
    // even before a choice.
    m_imgValue = 1;
    m_head->setImage(Image(image));
    m_head->setCornerRadius(55.5);
    m_head->setClipsToBounds(true);
}

// --- Choosers ------------------------------------------------------------------------------

void PetCreateVC::openSheet(PetChooserSheet* sheet)
{
    // The three choosers share one slot, m_pickerView, which confirm also reads to find the date.
    PetChooserSheet::present(m_pickerView, view(), sheet);
}

void PetCreateVC::removeSheet()
{
    PetChooserSheet::dismiss(m_pickerView);
}

void PetCreateVC::speciesTapped()
{
    // The family is cleared as soon as the race wheel opens, even if the wheel is then cancelled.
    // Saving compares the title with this exact text, so the family has to be confirmed again
    // although m_famValue stays 1.
    m_breed->setTitle(QStringLiteral("家族选择"));
    touchesBegan();
    m_tempSpecies = qBound(0, m_tempSpecies, 4);
    auto* sheet = PetChooserSheet::wheel(PetChooserSheet::Species, m_table.speciesNames(), m_tempSpecies,
                                         view()->width(), view()->height());
    // Turning the wheel moves just the temporary row; m_pet changes when the choice is confirmed.
    sheet->onSelect = [this](int row) { m_tempSpecies = row; };
    sheet->onConfirm = [this] { speciesConfirm(); };
    sheet->onCancel = [this] { speciesCancel(); };
    openSheet(sheet);
}

void PetCreateVC::speciesConfirm()
{
    m_species->setTitle(PetFamilyTable::speciesWord(m_tempSpecies));
    m_spvalue = 1;
    // Wheel rows count from 0 and race ids from 1: row 0 is stored as 1, row 4 as 5.
    m_pet.species = qBound(0, m_tempSpecies, 4) + 1;
    removeSheet();
}

void PetCreateVC::speciesCancel()
{
    // Puts the wheel back to its first row. A race confirmed earlier stays in m_pet and on the
    // button.
    m_tempSpecies = 0;
    removeSheet();
}

void PetCreateVC::breedTapped()
{
    // Tests the flag and not m_pet.species, so a default value cannot pass for a choice. The two
    // decorations are hidden when the message is shown.
    if (m_spvalue != 1) {
        for (const char* name : {"petcimgView", "petcimg"})
            if (auto* decoration = view()->findChild<View*>(QString::fromLatin1(name)))
                decoration->setHidden(true);
        proptAnimation(QStringLiteral("     还木有选择种族"));
        return;
    }
    // The stored race counts from 1 and the table from 0; a race outside the table gives an empty
    // list.
    const QStringList titles = m_table.familyArray.value(m_pet.species - 1);
    if (titles.isEmpty()) {
        removeSheet(); // a race without families offers nothing to choose
        return;
    }
    // The row may stem from a race with more families: row 12 in a list of 5 becomes 4.
    m_tempBreed = qBound(0, m_tempBreed, int(titles.size()) - 1);
    auto* sheet =
        PetChooserSheet::wheel(PetChooserSheet::Breed, titles, m_tempBreed, view()->width(), view()->height());
    sheet->onSelect = [this](int row) { m_tempBreed = row; };
    sheet->onConfirm = [this] { breedConfirm(); };
    sheet->onCancel = [this] { breedCancel(); };
    openSheet(sheet);
}

void PetCreateVC::breedConfirm()
{
    const int race = m_pet.species - 1;
    const int count = m_table.familyCount(race);
    // Tested before the clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (count == 0) {
        removeSheet();
        return;
    }
    const int row = qBound(0, m_tempBreed, count - 1);
    m_tempBreed = row;
    // Stored counting from 1, so row 2 becomes 3; saving takes 1 off again to look up the id.
    m_pet.breed = row + 1;
    const QString name = m_table.familyName(race, row);
    m_breed->setTitle(name);
    m_famValue = 1;
    removeSheet();
    // Stored as a list because the summary page reads the first element under this key. It is
    // written at confirmation, before the profile is saved.
    UserDefaults::standard().setObject(QStringLiteral("petFamily"), QVariantList{name});
    UserDefaults::standard().synchronize();
}

void PetCreateVC::breedCancel()
{
    // Resets the wheel position; a family confirmed earlier remains in m_pet.
    m_tempBreed = 0;
    removeSheet();
}

void PetCreateVC::birthdayTapped()
{
    touchesBegan();
    auto* sheet = PetChooserSheet::dateWheel(m_pet.birthday, view()->width(), view()->height());
    sheet->onConfirm = [this] { confirm(); };
    sheet->onCancel = [this] { cancel(); };
    openSheet(sheet);
}

void PetCreateVC::confirm()
{
    // Without an open date wheel there is no date to read, and the earlier birthday and age are
    // kept.
    if (!m_pickerView || !m_pickerView->datePicker()) {
        removeSheet();
        return;
    }
    // Read while the sheet is still there; removeSheet dismisses the wheel that holds the date.
    m_pet.birthday = m_pickerView->datePicker()->date();
    m_ageIsValue = 1;
    m_getPetAge = VBUtility::petBirthBelieveInfoWithDate(m_pet.birthday);
    // deleteLater frees the old label once control is back in the event loop, so it is hidden and
    // taken out now. Otherwise two age texts could overlap.
    if (m_ageLab) {
        m_ageLab->setHidden(true);
        m_ageLab->removeFromSuperview();
        m_ageLab->deleteLater();
    }
    auto* age = new Label(QRectF(230, 255, 100, 31), Font::helveticaLight(13),
                          QStringLiteral("我%1了").arg(m_getPetAge));
    age->setObjectName(QStringLiteral("ageLab"));
    age->setBackgroundColor(Color(Qt::transparent));
    age->setTextColor(colorWithHex(0xFD8188));
    age->setNumberOfLines(2);
    m_petCreateView->addSubview(age);
    // Kept so that the next confirmed date can remove this label before adding its own.
    m_ageLab = age;
    removeSheet();
    updateView();
}

void PetCreateVC::cancel() { removeSheet(); }

void PetCreateVC::updateView()
{
    if (m_nickName)
        m_nickName->setText(m_pet.nickname);
    m_head->setImage(Image(m_pet.head));
    // An invalid date leaves the button's text as it is.
    if (m_pet.birthday.isValid())
        m_birthday->setTitle(m_pet.birthday.toString(QStringLiteral("yyyy-MM-dd")));
}

// --- Save ----------------------------------------------------------------------------------

void PetCreateVC::addInfoCompleteBut()
{
    // The name counts as typed even while its editing is still open.
    commitName();
    // The checks return at the first gap, so one message is shown at a time and nothing is sent.
    if (m_pet.nickname.isEmpty())
        return proptAnimation(QStringLiteral("     还木有填写名字~"));
    if (m_spvalue != 1)
        return proptAnimation(QStringLiteral("     还木有选择种族"));
    // The flag alone is not enough: it stays 1 after the race wheel is reopened, while the title
    // goes back to the prompt.
    if (m_famValue != 1 || m_breed->currentTitle() == QStringLiteral("家族选择"))
        return proptAnimation(QStringLiteral("     还木有选择家族"));
    if (m_imgValue != 1)
        return proptAnimation(QStringLiteral("     还木有设定头像"));

    // A birthday is optional. The flag stays unset, so another attempt again counts as having none
    // chosen.
    if (m_ageIsValue != 1)
        m_pet.birthday = kNoBirthday;
    QVariantMap params;
    // A first save without an id leaves the key out instead of sending a null.
    if (m_woId.isValid() && !m_woId.isNull())
        params.insert(QStringLiteral("woId"), m_woId);
    params.insert(QStringLiteral("phone"), QString());
    params.insert(QStringLiteral("sex"), m_pet.sex);
    params.insert(QStringLiteral("name"), m_pet.nickname);
    params.insert(QStringLiteral("raceId"), m_pet.species);
    // The family is sent as 0 unless the table knows an id. Both lookups count from 0, so race 3
    // with family 2 reads entry (2, 1).
    QVariant family = qint64(0);
    if (m_pet.species >= 1 && m_pet.species <= 5) {
        const QVariant id = m_table.familyId(m_pet.species - 1, m_pet.breed - 1);
        if (id.isValid())
            family = id;
    }
    params.insert(QStringLiteral("familyId"), family);
    // A missing or zero m_tID is sent as "0".
    params.insert(QStringLiteral("ifThirdParty"), m_tID.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    params.insert(QStringLiteral("birthday"), m_pet.birthday.toString(QStringLiteral("yyyy-MM-dd")));
    // Without a chosen date the age text comes from the stand-by birthday, so the summary page has
    // something to show.
    if (m_getPetAge.isEmpty())
        m_getPetAge = VBUtility::petBirthBelieveInfoWithDate(kNoBirthday);

    // The upload uses a copy scaled for a 320 by 320 box; m_pet.head keeps its size and goes on to
    // the summary page.
    const QImage picture = BrindleAdd::scaleAspectFitToSize(Image(m_pet.head), QSizeF(320, 320)).pixels();
    // A repeated tap cancels the earlier save, and the check in the handler drops a reply from an
    // operation no longer in the slot.
    NetOperation::cancelSlot(m_petCreateRequest);
    QPointer<PetCreateVC> self(this);
    m_petCreateRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/fillProfile"), picture, params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self && self->m_petCreateRequest && &op == self->m_petCreateRequest.get())
                self->requestFinished(reply, code);
        },
        {});
    PromptManager::showLoadingPromptView();
}

void PetCreateVC::requestFinished(const ServiceReply& reply, qint64 code)
{
    // A refusal leaves the member on the form with the entries intact.
    if (code != 0)
        return;
    const QVariant user = reply.value(QStringLiteral("user"));
    if (user.typeId() != QMetaType::QVariantMap)
        return; // an accepted reply without its member logs nobody in
    m_userInfodata = user.toMap();
    auto member = std::make_shared<VBUser>(VBUser::userFromJsonDic(m_userInfodata));
    member->setTId(m_tID);
    // The token is attached just when a third-party id is present, so the two travel together.
    if (m_tID.isValid() && !m_tID.isNull())
        member->setToken(m_thToken);
    const QString city = DataCenter::singleton().locatedCityName();
    // The member becomes current before the city request and before the summary page, which takes
    // its labels from the portal's user.
    VovePortal::share().setUser(member);
    member->setCity(city);
    // Both outcomes of the city request may arrive after this page is gone, hence the guarded
    // pointer.
    QPointer<PetCreateVC> self(this);
    // The summary follows whatever the city request's outcome.
    NetLayer::setUserCityWithCityName(
        city,
        [self] {
            if (self)
                self->toCompleteVC();
        },
        [self](const NetLayer::Outcome&) {
            if (self)
                self->toCompleteVC();
        });
}

void PetCreateVC::toCompleteVC()
{
    ViewController* page = ScreenRegistry::create(QStringLiteral("CompleteController"));
    if (!page)
        return;
    // Both values are set by property name before the push, because the summary page reads them
    // once when its view loads. The names must match its declared properties.
    ScreenRegistry::set(page, "mypetAge", m_getPetAge);
    ScreenRegistry::set(page, "headImage", m_pet.head);
    // A navigation stack takes the page over; without one it is deleted here so that it does not
    // linger.
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        page->deleteLater();
}
