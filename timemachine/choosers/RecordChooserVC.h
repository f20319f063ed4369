#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "core/shell/BaseScreens.h"
#include "timemachine/data/NetLayer_TimeMachine.h"

// What tells the four record choosers apart; everything else they share.
struct RecordChooserMember {
    enum class List { DogCatTabs, Sections, Grid };
    const char* className;
    const char* naviTitle; // UTF-8
    int ecode;             // the wire kind sent and handed on
    List list;
    bool customButton;     // "自定义" on the bar; else the grid's first entry
    bool loadingPrompt;    // the loading prompt while the first request runs
    const char* firstUseKey;
    const char* tip; // UTF-8, shown once to a logged-in member

    static const RecordChooserMember& vaccine();
    static const RecordChooserMember& drug();
    static const RecordChooserMember& disease();
    static const RecordChooserMember& memorial();
    // Every member, in the tray's order: vaccine, medicine, disease, memorial.
    static QList<const RecordChooserMember*> all();
};

// A screen that asks what kind of health or memorial record the member writes
// and hands the choice to the record composer. Each chooser owns its request
// slots, so a categories request of another screen is never cancelled.
class RecordChooserVC : public MainBaseViewController {
    Q_OBJECT
public:
    // The composer's class and the id of a record the member names himself.
    static constexpr const char* kComposer = "VBPublishSuperVC";
    static constexpr qint64 kCustomCateId = -1;

    const RecordChooserMember& member() const { return m_member; }
    NetLayer_TimeMachine* netLayer() const { return m_netLayer; }

    // The bar's "自定义": a record of the member's own naming.
    void rightButtonTapAction() override;
    // Pushes the composer with the kind, the category and, when given, its title.
    void openComposer(const QVariant& cateId, const std::optional<QString>& title);
    // The first-use tip: only logged in, once per key.
    void tieshiJudgement();

protected:
    explicit RecordChooserVC(const RecordChooserMember& member, QObject* parent = nullptr);
    void viewDidLoad() override;
    // The list over the view, and the first request.
    virtual void buildList() = 0;
    virtual void startLoading() = 0;
    // "entity/getCates" of the member's kind; raceId only for the vaccines.
    void requestCategories(const QVariant& raceId,
                           std::function<void(const QList<std::shared_ptr<VBCategory>>&)> complete,
                           NetLayer_TimeMachine::Callback failure);

private:
    const RecordChooserMember& m_member;
    NetLayer_TimeMachine* m_netLayer = nullptr;
};
