#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "timemachine/drawer/VBMyTMGuide1View.h"
#include "timemachine/drawer/VBMyTimeDrawer.h"

// The own timeline's first-use guide, step by step over the application
// window, each step once per device: the member-add button, then the drawer
// (pulled open, closed again half a second later), then the publish button,
// whose press hands over to the timeline's "+" tray. Delays run on the
// platform clock.
class MyTimelineGuides : public QObject, public VBMyTMGuide1ViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kMemberAddDone = "KEY_GUIDE_DONE_MYTM_MEMBER_ADD";
    static constexpr const char* kDrawerDone = "KEY_GUIDE_DONE_MYTM_DRAWER";
    static constexpr const char* kPublishDone = "KEY_GUIDE_DONE_MYTM_PUBLISH";

    explicit MyTimelineGuides(QObject* parent = nullptr);
    ~MyTimelineGuides() override;

    // The drawer the drawer step opens and closes.
    void setDrawer(VBMyTimeDrawer* drawer) { m_drawer = drawer; }
    // What the publish step's button opens (the timeline's tray).
    void setPublishPop(std::function<void()> pop) { m_publishPop = std::move(pop); }

    // The first step, unless it has been shown; the timeline calls it when
    // it has appeared as the selected tab with a member logged in.
    void start();
    // The guide on the window now, if any.
    VBMyTMGuide1View* guide() const { return m_guide; }

    void guideMemberAddButtonPressed(VBMyTMGuide1View* guide) override;
    void guideUnfoldDrawerAndShrinkAfterOneSecondAction() override;
    void guidePublishOptionViewPopAction() override;

private:
    // Shows the step unless its key is set, and sets the key.
    bool showStepOnce(const char* key, void (VBMyTMGuide1View::*step)(bool));
    void removeGuide();
    void after(double seconds, std::function<void()> block);

    QPointer<VBMyTMGuide1View> m_guide;
    QPointer<VBMyTimeDrawer> m_drawer;
    std::function<void()> m_publishPop;
    QList<quint64> m_pending;
};
