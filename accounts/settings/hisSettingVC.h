/*
 * Declares a profile screen that is both data source and delegate of its own table. A caller sets
 * hisId before the view loads; the reply then fills the dictionary from which header and rows are
 * drawn. The view accessors give null until the part they name has been built.
 */
#pragma once
#include <QPointer>
#include <QVariantMap>

#include "accounts/settings/PetChooserSheet.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"

// Another member's pet profile, read only: head picture, name, sex,
// birthday, race, family and signature, loaded by id ("pobo/info").
class hisSettingVC : public OtherBaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant hisId READ hisId WRITE setHisId)
public:
    explicit hisSettingVC(QObject* parent = nullptr);
    ~hisSettingVC() override;

    QVariant hisId() const { return m_hisId; }
    // Just stores the id. Changing it after the view has loaded shows nothing new until
    // getPoboInfo is called.
    void setHisId(const QVariant& id) { m_hisId = id; }
    QVariantMap poboDic() const { return m_poboDic; }
    platform::TableView* hisSettingView() const { return m_hisSettingView; }
    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::Label* taNameLab() const { return m_taNameLab; }
    platform::ImageView* sexImageView() const { return m_sexImageView; }
    platform::Label* datalab() const { return m_datalab; }
    platform::Label* racelab() const { return m_racelab; }
    platform::Label* framilylab() const { return m_framilylab; }
    platform::Label* signlab() const { return m_signlab; }

    // The family name of a race id and family id: races outside 1 to 4 use
    // the fifth group; an unknown family the group's first.
    QString familyNameFor(const QVariant& raceId, const QVariant& familyId) const;

    void getPoboInfo();
    void LeftDown();

    // Matches the lengths of the identifier and title tables; another row also needs a wider clamp
    // and a case in the cell switch.
    int numberOfRowsInSection(platform::TableView*, int) override { return 7; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView*, int) override { return 80; }
    platform::View* viewForHeaderInSection(platform::TableView*, int) override;
    // Returning no path refuses the selection, so a tap on a row has no effect.
    std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        return std::nullopt;
    }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void fillValues();

    QVariant m_hisId;
    // Empty until a reply is accepted, and the cells are left without values while it is.
    QVariantMap m_poboDic;
    // Set while a request is pending; the handlers compare themselves with it.
    platform::HttpOperationPtr m_poboRequest;
    PetFamilyTable m_table;
    QPointer<platform::TableView> m_hisSettingView;
    QPointer<platform::ImageView> m_headImg, m_headImageView, m_sexImageView;
    QPointer<platform::Label> m_taNameLab, m_datalab, m_racelab, m_framilylab, m_signlab;
};
