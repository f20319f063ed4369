#pragma once
#include <QPointer>
#include <QVariantList>

#include "accounts/settings/PetChooserSheet.h"
#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/media/MapView.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Button.h"

// The advanced filter of the nearby search: race, family within the race,
// pet sex and same city. The choices live in DataCenter, where the nearby
// screen's later searches read them; the confirm button searches around the
// nearby map's centre and, once the service accepts, goes back.
class AdvancedSiftVC : public MainBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QObject* nearbyMap READ nearbyMapObject WRITE setNearbyMapObject)
public:
    explicit AdvancedSiftVC(QObject* parent = nullptr);
    ~AdvancedSiftVC() override;

    void setNearbyMap(platform::MapView* map) { m_nearbyMap = map; }
    platform::MapView* nearbyMap() const { return m_nearbyMap; }

    void rightButtonTapAction() override;
    void allButtonRacePressed();
    void allButtonFamilyPressed();
    void sexButtonPressed(platform::Button* sender);
    void cityButtonPressed(platform::Button* sender);

    platform::Button* raceButton() const { return m_raceButton; }
    platform::Button* familyButton() const { return m_familyButton; }
    // "M M", "G G", "不限".
    QList<platform::Button*> sexButtons() const { return m_sexButtons; }
    // "同城", "不限".
    QList<platform::Button*> cityButtons() const { return m_cityButtons; }
    PetChooserSheet* pickerView() const { return m_pickerView; }
    // The last search is on its way.
    bool isSearching() const
    {
        return bool(m_nearbyUsersRequestOnSiftVC);
    }
    static bool isShownChosen(const platform::Button* button);

    // Rows of the wheels: "全部" (-1) in front of each list.
    QStringList raceTitles() const;
    QStringList familyTitles(int raceRow) const;
    int raceId(int raceRow) const;
    int familyId(int raceRow, int familyRow) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QObject* nearbyMapObject() const { return m_nearbyMap; }
    void setNearbyMapObject(QObject* map) { m_nearbyMap = qobject_cast<platform::MapView*>(map); }
    void requestFinished(platform::HttpOperation* op, const ServiceReply& reply, qint64 code);
    void markChosen(const QList<platform::Button*>& group, int tag);
    void openWheel(PetChooserSheet::Kind kind);
    void speciesConfirm();
    void familyConfirm();
    void wheelCancel();
    platform::Button* choiceButton(const QRectF& frame, const QString& title, int tag);

    void showTitles();

    // What a wheel changed, put back by its "取消".
    struct Saved {
        int raceRecord, familyRecord;
    };
    Saved m_saved{};

    QPointer<platform::MapView> m_nearbyMap;
    QPointer<platform::ScrollView> m_scroll;
    QPointer<platform::Button> m_raceButton;
    QPointer<platform::Button> m_familyButton;
    QList<platform::Button*> m_sexButtons;
    QList<platform::Button*> m_cityButtons;
    QPointer<PetChooserSheet> m_pickerView;
    platform::HttpOperationPtr m_nearbyUsersRequestOnSiftVC;
};
