#pragma once
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>

#include "accounts/settings/PetChooserSheet.h"
#include "accounts/settings/PoboNameVC.h"
#include "core/location/LocationController.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "platform/media/ImagePicker.h"
#include "platform/screens/TableView.h"

class SettingMainVC;
class SettingsOtherRows;

// The settings page of the logged-in member: the round head picture, the
// eight profile rows (each edit goes to the service at once), the account
// rows, the six "其他" rows and the logout button. Embedded in SettingMainVC.
class LoginedSettingVC : public OtherBaseViewController,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate,
                         public VBPoboOperateTipsViewDelegate,
                         public PoboNameViewDelegate,
                         public SignViewDelegate,
                         public LocationDelegate,
                         public platform::ActionSheetDelegate,
                         public platform::ImagePickerDelegate {
    Q_OBJECT
public:
    explicit LoginedSettingVC(QObject* parent = nullptr);
    ~LoginedSettingVC() override;

    void setController(SettingMainVC* controller) { m_controller = controller; }
    SettingMainVC* controller() const { return m_controller; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::Button* exitButton() const { return m_exitButton; }
    const PetFamilyTable& familyTable() const { return m_table; }

    // Value views of the profile rows (those of the cells built last).
    platform::Label* namelab() const { return m_namelab; }
    platform::Label* datalab() const { return m_datalab; }
    platform::Label* myYears() const { return m_myYears; }
    platform::Label* racelab() const { return m_racelab; }
    platform::Label* framilylab() const { return m_framilylab; }
    platform::Label* citylab() const { return m_citylab; }
    platform::Label* signlab() const { return m_signlab; }
    platform::Button* maleBut() const { return m_maleBut; }
    platform::Button* femaleBut() const { return m_femaleBut; }
    platform::ImageView* headImg() const { return m_headImg; }
    platform::ImageView* faceView() const { return m_faceView; }
    // The head picture picked on this page for the logged-in member; null
    // when none was, or it was picked for another member.
    QImage headImage() const;

    PetChooserSheet* pickerView() const { return m_pickerView; }
    int tempSpecies() const { return m_tempSpecies; }
    int tempBreed() const { return m_tempBreed; }
    int petSpecies() const { return m_petSpecies; }
    int tipsTag() const { return m_tipsTag; }
    SettingsOtherRows* otherRows() const { return m_otherRows; }
    platform::HttpOperation* modifyProfileRequest() const;
    platform::HttpOperation* updataWoheadImgRequest() const;

    void refreshInfo();
    void reloadTable();

    // Profile rows.
    void namebutPress();
    void signButPressedAction();
    void brithButPress();
    void raceButPress();
    void familyButPress();
    void cityButPressed();
    void setPetSex(int male);
    void buttonPress();
    // Sheet buttons (also reached through the sheet's toolbar).
    void confirm();
    void cancel();
    void speciesConfirm();
    void speciesCancel();
    void familyConfirm();
    void breedCancel();
    void refreshCityInfo();
    void updataUserInfoRequest();
    void updataWoheadImg(const QImage& image);

    // The logout button and the two-button tips.
    void exitButtonPressed();
    void confirmButtonAction() override;

    void poboNameViewData(VBUser& user) override;
    void SignViewData(VBUser& user) override;
    void locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city) override;
    void locationControllerDidFailWithError(LocationController* controller, int code) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;
    void imagePickerDidFinishPicking(platform::ImagePicker* picker, const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePicker* picker) override;

    int numberOfSectionsInTableView(platform::TableView*) override { return 3; }
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView*, int section) override;
    qreal heightForFooterInSection(platform::TableView*, int) override { return 0; }
    platform::View* viewForHeaderInSection(platform::TableView*, int section) override;
    void willDisplayCell(platform::TableView*, platform::TableViewCell* cell, const platform::IndexPath&) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;
    std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView*,
                                                                const platform::IndexPath& path) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    // The two profile writes on their way and the profile fields the service
    // last accepted (or the page found): apart from the page, so that a write
    // outlives it and its reply still settles the member.
    struct ProfileWrites {
        struct Accepted {
            QVariant woid, nickname, isMale, birthday, raceId, familyId, sign;
        };
        platform::HttpOperationPtr modify;
        platform::HttpOperationPtr head;
        std::optional<Accepted> accepted;
        // Notes the member's fields, unless an edit of his is on its way.
        void remember();
        // Gives the member back the fields last accepted.
        void restore();
    };
    platform::NavigationController* containerNavi() const;
    platform::TableViewCell* profileCell(platform::TableView* table, int row);
    platform::TableViewCell* textCell(platform::TableView* table, const platform::IndexPath& path);
    void refreshProfileValues();
    // The sex buttons' pictures: the chosen one selected.
    void showSex(bool male);
    void removeSheet();
    void openSheet(PetChooserSheet* sheet);
    void pushScreen(const char* className);
    void rememberAcceptedProfile();
    void commonPoboTipsView(const QString& text);
    void logoutCompleted(bool postNote);

    QPointer<SettingMainVC> m_controller;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::Button> m_exitButton;
    QPointer<platform::Label> m_namelab, m_datalab, m_myYears, m_racelab, m_framilylab, m_citylab, m_signlab;
    QPointer<platform::Button> m_maleBut, m_femaleBut;
    QPointer<platform::ImageView> m_headImg, m_faceView;
    QImage m_headImage;
    QVariant m_headImageOf; // the member the picture was picked for
    PetFamilyTable m_table;
    int m_petSpecies = 1;
    int m_tempSpecies = 0;
    int m_tempBreed = 0;
    QPointer<PetChooserSheet> m_pickerView;
    int m_tipsTag = 0;
    SettingsOtherRows* m_otherRows = nullptr;
    std::shared_ptr<ProfileWrites> m_writes = std::make_shared<ProfileWrites>();
};
