#pragma once
#include <QDate>
#include <QImage>
#include <QPointer>
#include <QVariant>

#include "accounts/login/LoginRegisterBaseVC.h"
#include "accounts/settings/PetChooserSheet.h"
#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "platform/media/ImagePicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

class ServiceReply;

// The pet being created: the member acts as this pet.
struct Pet {
    QImage head;
    QString nickname;   // at most 8 UTF-16 units
    int sex = 0;        // 1 male, 0 female
    QDate birthday;
    int species = 0;    // race id 1 to 5; 0 while none is chosen
    int breed = 0;      // 1-based row in the race's families; 0 while none
};

// The pet profile form of every sign-up whose account has no profile yet,
// with its race, family and birthday choosers. An accepted save makes the
// member the session's member and goes on to the summary page.
class PetCreateVC : public LoginRegisterBaseVC,
                    public platform::TextFieldDelegate,
                    public platform::ActionSheetDelegate,
                    public platform::ImagePickerDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant woId READ woId WRITE setWoId)
    Q_PROPERTY(QVariant tID READ tID WRITE setTID)
    Q_PROPERTY(QVariant thToken READ thToken WRITE setThToken)
public:
    explicit PetCreateVC(QObject* parent = nullptr);
    ~PetCreateVC() override;

    QVariant woId() const { return m_woId; }
    void setWoId(const QVariant& v) { m_woId = v; }
    QVariant tID() const { return m_tID; }
    void setTID(const QVariant& v) { m_tID = v; }
    QVariant thToken() const { return m_thToken; }
    void setThToken(const QVariant& v) { m_thToken = v; }

    const Pet& pet() const { return m_pet; }
    const PetFamilyTable& familyTable() const { return m_table; }
    platform::TextField* petName() const { return m_petName; }
    platform::Label* proptLab() const { return m_proptLab; }
    platform::Label* ageLab() const { return m_ageLab; }
    platform::View* petCreateView() const { return m_petCreateView; }
    platform::Button* buttonNamed(const QString& name) const;
    PetChooserSheet* pickerView() const { return m_pickerView; }
    QString getPetAge() const { return m_getPetAge; }
    int tempSpecies() const { return m_tempSpecies; }
    int tempBreed() const { return m_tempBreed; }
    platform::HttpOperationPtr petCreateRequest() const { return m_petCreateRequest; }

    // Actions of the form.
    void addInfoCompleteBut();
    void headImageTapped();
    void maleTapped();
    void femaleTapped();
    void goBack();
    void touchesBegan();
    void proptAnimation(const QString& text);
    void toCompleteVC();
    // The choosers.
    void speciesTapped();
    void speciesConfirm();
    void speciesCancel();
    void breedTapped();
    void breedConfirm();
    void breedCancel();
    void birthdayTapped();
    void confirm();
    void cancel();
    void updateView();

    // The picked head picture, as the picker hands it.
    void takeHeadPicture(const QImage& image);

    void textFieldDidEndEditing(platform::TextField* field) override;
    bool textFieldShouldReturn(platform::TextField* field) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;
    void imagePickerDidFinishPicking(platform::ImagePicker* picker, const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePicker* picker) override;

    // The name as kept: at most 8 UTF-16 units, never half a character.
    static QString cutName(const QString& text);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void commitName();
    void openSheet(PetChooserSheet* sheet);
    void removeSheet();
    void requestFinished(const ServiceReply& reply, qint64 code);

    QVariant m_woId;
    QVariant m_tID;
    QVariant m_thToken;
    Pet m_pet;
    PetFamilyTable m_table;
    int m_tempSpecies = 0;
    int m_tempBreed = 0;
    int m_spvalue = 0;
    int m_famValue = 0;
    int m_ageIsValue = 0;
    int m_imgValue = 0;
    QString m_getPetAge;
    QVariantMap m_userInfodata;
    platform::HttpOperationPtr m_petCreateRequest;

    QPointer<platform::TextField> m_petName;
    QPointer<platform::Label> m_nickName;
    QPointer<platform::ImageView> m_head;
    QPointer<platform::Button> m_male;
    QPointer<platform::Button> m_female;
    QPointer<platform::Button> m_species;
    QPointer<platform::Button> m_breed;
    QPointer<platform::Button> m_birthday;
    QPointer<platform::View> m_petCreateView;
    QPointer<platform::View> m_petCprotView;
    QPointer<platform::Label> m_proptLab;
    QPointer<platform::Label> m_ageLab;
    QPointer<PetChooserSheet> m_pickerView;
    qreal m_panelDy = 0;
};
