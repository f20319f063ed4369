#pragma once
#include <QPointer>

#include "groups/detail/VBGroupDetailVC.h"
#include "platform/ui/ImageView.h"
#include "posts/help/VBExpertDynamicCell.h"
#include "posts/help/VBHelpPublishChooseVC.h"
#include "posts/help/VBHelpTopCell.h"

// The help tab: a card with the number of solved questions and a button for
// each expert kind, then the newest questions of the four expert groups.
// The group page underneath serves the question rows (reply bar, share,
// delete, follow, the author's timeline); this page replaces its data, its
// rows and its buttons. The ask button opens the question pop-up.
class VBHelpOnlineVC : public VBGroupDetailVC, public VBHelpTopCellDelegate, public VBHelpPublishChooseVCDelegate {
    Q_OBJECT
public:
    static constexpr const char* kPublishGuideKey = "KEY_DISPLAYED_HELP_PUBLISH_GUIDE";
    static constexpr const char* kUseGuideKey = "KEY_DISPLAYED_HELP_USE_GUIDE";

    explicit VBHelpOnlineVC(QObject* parent = nullptr);
    ~VBHelpOnlineVC() override;

    // The solved count of the last accepted feed reply (0 before one).
    int newsNum() const { return m_newsNum; }
    VBGroupDetailTableCell* postHeightCell() const { return detailCell(); }
    platform::ImageView* publishGuide() const { return m_guideIV; }

    // Every selection of the help tab.
    Q_INVOKABLE void scrollToTopAndRefresh();
    void groupRequestAction() override {}
    void requestActionWithType(int type) override;
    void refresh() override;

    void rightButtonTapAction() override;
    void backButtonTapAction() override;
    void publishInfoInputTextView() override;
    void hideEmojiBoardSystem() override;
    void hideHomeTabbar();
    void showHomeTabbar();

    // The first-use guides.
    void postPublishTraining() override;
    void helpPublishTrainingIVPressed(const QPointF& point);
    void helpHintView();

    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

    void helpTopCellDoctorButtonPressed() override { openExpertHome(6); }
    void helpTopCellTrainerButtonPressed() override { openExpertHome(7); }
    void helpTopCellPlasticManButtonPressed() override { openExpertHome(8); }
    void helpTopCellNutrimentManButtonPressed() override { openExpertHome(9); }

    // The pop-up's choices: the composer of a question for that kind.
    void pbDoctorPublishBtnAction() override { openComposer(6); }
    void pbTrainerPublihsBtnAction() override { openComposer(7); }
    void pbModellingPublishBtnAction() override { openComposer(8); }
    void pbDietianPublishBtnAction() override { openComposer(9); }
    // The kind pop-up last opened, while it shows.
    VBHelpPublishChooseVC* chooser() const { return m_chooser; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    VBGroupDetailTableCell* makePostCell(const QString& reuseIdentifier) const override;
    PostReplyBar* makeReplyBar() override;

private:
    void openExpertHome(int helpType);
    void openComposer(int helpType);
    void openQuestionChooser();
    // A feed page from `start`: `count` questions, ending the load of `type`.
    void requestFeed(int type, int start, int count);

    int m_newsNum = 0;
    QPointer<VBHelpTopCell> m_topCell;
    QPointer<platform::ImageView> m_guideIV;
    QPointer<VBHelpPublishChooseVC> m_chooser;
};
