#pragma once
#include <QPointer>
#include <memory>

#include "groups/detail/VBGroupDetailVC.h"
#include "posts/help/VBExpertDynamicCell.h"
#include "posts/help/VBExpertTopCell.h"

// One expert group's home: the expert card on top, then the group's
// questions, paged and ordered as on the group page it derives from; the
// ask button opens the help composer for the group's kind.
class VBExpertHomepageVC : public VBGroupDetailVC, public VBExpertTopCellDelegate {
    Q_OBJECT
    // The expert kind (6 to 9); 0 when the opener gives none (the wall's
    // banners), and then the group tells it.
    Q_PROPERTY(int type READ type WRITE setType)
public:
    explicit VBExpertHomepageVC(QObject* parent = nullptr);
    ~VBExpertHomepageVC() override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    // The kind the composer is opened with.
    int helpType() const;
    const std::shared_ptr<VBExpert>& expert() const { return m_expert; }
    VBExpertTopCell* heightTopCell() const { return m_heightTopCell; }
    VBExpertTopCell* topCell() const { return m_topCell; }

    void groupRequestAction() override;
    void rightButtonTapAction() override;

    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    void expertTopCellExpandButtonPressed() override;
    void expertTopCellGroupHeadIVTappedWithUserID(const QVariant& userId) override;
    void expertTopCellFollowPressed(bool follow) override;

protected:
    void viewDidLoad() override;
    VBGroupDetailTableCell* makePostCell(const QString& reuseIdentifier) const override;

private:
    void showFollowed(bool followed);

    int m_type = 0;
    std::shared_ptr<VBExpert> m_expert;
    VBExpertTopCell* m_heightTopCell = nullptr;
    QPointer<VBExpertTopCell> m_topCell;
};
