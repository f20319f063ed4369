#pragma once
#include <QPointer>
#include <QVariantList>

#include "core/shell/BNNibView.h"
#include "core/shell/BaseScreens.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Controls.h"

// One switch row of the push settings page.
class PushViewCell : public BNNibCell {
    Q_OBJECT
public:
    explicit PushViewCell(const QString& reuseIdentifier);
    platform::ImageView* pushTypeImageView() const { return m_pushTypeImageView; }
    platform::Label* pushNameLab() const { return m_pushNameLab; }
    platform::Switch* pushSwitch() const { return m_pushSwitch; }

    void configWithPushView(const QVariantMap& dic, int row);
    // The switch's action: its tag names the flag.
    void pushSwichAction();

protected:
    void awakeFromLayout() override;

private:
    void cellInitOnce();

    QPointer<platform::ImageView> m_pushTypeImageView;
    QPointer<platform::Label> m_pushNameLab;
    QPointer<platform::Switch> m_pushSwitch;
    QVariantMap m_dic;
    bool m_initialised = false;
};

// "推送设置": new followers, comments and praise notices on or off. The flags
// live in DataCenter and the user defaults; the back button saves them.
class PushViewController : public MainBaseViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit PushViewController(QObject* parent = nullptr);

    platform::TableView* pushTableView() const { return m_pushTableView; }
    QVariantList pushArray() const { return m_pushArray; }

    void readPushStatuses();
    void savePushStatuses();
    void backButtonTapAction() override;

    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_pushArray.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<platform::TableView> m_pushTableView;
    QVariantList m_pushArray;
};
