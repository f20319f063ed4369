#pragma once
#include <QPointF>
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "timemachine/models/VBTimelineStatusNum.h"

// The panel of counters under a timeline's card, resting half open, pulled
// or tapped fully open. What both drawers share: the layout of the panel and
// its handle, the handle's pan and tap, and the counter numbers. Each drawer
// tells its own delegate which shortcut was pressed.
class TimeDrawer : public BNNibView {
    Q_OBJECT
public:
    enum class Shortcut { Fans, Coin, Post, Illness, Friend, Album, Collection, Group };

    // A drag of more than this many points moves the drawer to its other state.
    static constexpr qreal kSnapDistance = 10;
    static constexpr double kDuration = 0.25;

    void shrinkDrawer();
    void unfoldDrawer();
    // The handle's pan at one of its states, the location in the drawer's
    // superview (the recognizer's action passes its own).
    void panDrawerButton(platform::GestureState state, const QPointF& location);

    qreal containerContentHeight() const { return m_containerContentHeight; }
    // The panel's height as drawn now.
    qreal panelHeight() const;
    QPointF lastTouch() const { return m_lastTouch; }
    platform::View* drawerContainer() const { return m_drawerContainer; }
    platform::View* drawerButtonView() const { return m_drawerButtonView; }
    platform::ImageView* drawerButtonIV() const { return m_drawerButtonIV; }
    platform::Label* numberLabel(Shortcut shortcut) const;
    platform::PanGestureRecognizer* panRecognizer() const { return m_pan; }
    platform::TapGestureRecognizer* tapRecognizer() const { return m_tap; }

public Q_SLOTS:
    void panActionOnDrawerButton(platform::GestureRecognizer* pan);
    void tapActionOnDrawerButton();
    void pressToFansAction() { shortcutPressed(Shortcut::Fans); }
    void pressToCoinAction() { shortcutPressed(Shortcut::Coin); }
    void pressToPostAction() { shortcutPressed(Shortcut::Post); }
    void pressToIllnessAction() { shortcutPressed(Shortcut::Illness); }
    void pressToFriendAction() { shortcutPressed(Shortcut::Friend); }
    void pressToAlbumAction() { shortcutPressed(Shortcut::Album); }
    void pressToCollectionAction() { shortcutPressed(Shortcut::Collection); }

protected:
    TimeDrawer() = default;
    void awakeFromLayout() override;
    virtual void shortcutPressed(Shortcut shortcut) = 0;
    // Every number reads "(n)"; the coins are the caller's (the session's or
    // the card's); groups only where the drawer has them.
    void showNumbers(const VBTimelineStatusNum& status, qint64 coins);

private:
    void applyPanelHeight(qreal height);
    void animatePanelHeight(qreal height);

    qreal m_containerContentHeight = 0;
    QPointF m_lastTouch;
    QPointer<platform::View> m_drawerContainer, m_drawerButtonView;
    QPointer<platform::ImageView> m_drawerButtonIV;
    platform::PanGestureRecognizer* m_pan = nullptr;
    platform::TapGestureRecognizer* m_tap = nullptr;
};
