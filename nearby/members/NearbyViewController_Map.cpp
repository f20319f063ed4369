// The map side of the nearby members screen: the map-centre search, the
// head pins and their callout, and following a member from row or callout.
#include "nearby/members/NearbyViewController.h"

#include "core/net/FollowToggle.h"
#include "core/session/DataCenter.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/RemoteImage.h"
#include "nearby/members/BNHeadAnnotationView.h"
#include "nearby/members/MapCalloutAccessoryView.h"
#include "nearby/members/NearbyFriendCell.h"
#include "nearby/members/PoboPin.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "wall/detail/ItemActions.h"

#include <cmath>

using namespace platform;

// --- Map --------------------------------------------------------------------------------

void NearbyViewController::mapViewWillStartRenderingMap(MapView*) { m_canRefreshMap = false; }

// From here until the next rendering pass, a region change searches however small it is.
void NearbyViewController::mapViewDidFinishRenderingMap(MapView*, bool) { m_canRefreshMap = true; }

// Turns a region change into a search around the new centre, holding back small shifts while the
// map is still rendering.
void NearbyViewController::mapViewRegionDidChange(MapView* map, bool)
{
    const Coordinate2D centre = map->centerCoordinate();
    if (!m_canRefreshMap) {
        // The differences are in degrees, and 0.01 of latitude is about 1.1 km. Going from 39.900
        // to 39.906 at the same longitude gives 0.006 and is refused; a further step to 39.912
        // gives 0.012 and passes, because the refused step did not move the stored centre.
        const float dLat = std::fabs(float(centre.latitude) - float(m_lastCenterCoordinate.latitude));
        const float dLng = std::fabs(float(centre.longitude) - float(m_lastCenterCoordinate.longitude));
        // Both axes must stay under the limit to be refused; reaching it on one is enough to
        // search.
        if (dLat < 0.01f && dLng < 0.01f)
            return;
    }
    m_lastCenterCoordinate = centre;
    m_canShowNopobo = false;
    mapRefresh();
}

void NearbyViewController::setSelectedStatusForButton(Button* button)
{
    // Null arrives here when a callout's left accessory is missing or is not a Button.
    if (button)
        button->setBackgroundImage(Image::named(QStringLiteral("poTa")), ControlStateNormal);
}

void NearbyViewController::setUnselectStatusForButton(Button* button)
{
    if (button)
        button->setBackgroundImage(Image::named(QStringLiteral("cancelPoTA")), ControlStateNormal);
}

// Reuses a head view or builds one. The accessories are made once and stay with the view, while
// the follow image and the head picture belong to the member and are set on both paths; otherwise
// a reused view would keep the previous member's.
AnnotationView* NearbyViewController::mapViewViewForAnnotation(MapView* map, const AnnotationPtr& annotation)
{
    // The member's own position is not shown.
    const auto pin = PoboPin::of(annotation);
    if (!pin)
        return nullptr;
    auto* view = qobject_cast<BNHeadAnnotationView*>(map->dequeueReusableAnnotationView(BNHeadAnnotationView::kReuseIdentifier));
    if (view) {
        view->setAnnotation(annotation);
    } else {
        view = new BNHeadAnnotationView(annotation);
        auto* follow = new Button(QRectF(0, 0, 30, 30));
        // The tags are how mapViewAnnotationCalloutAccessoryTapped() tells the controls apart: 1
        // opens the timeline, anything else toggles following.
        follow->setTag(0);
        view->setLeftCalloutAccessoryView(follow);
        auto* open = new MapCalloutAccessoryView;
        open->setTag(1);
        view->setRightCalloutAccessoryView(open);
        view->setCanShowCallout(true);
    }
    const PoboAnnotation& record = pin->record();
    auto* follow = qobject_cast<Button*>(view->leftCalloutAccessoryView());
    if (record.isfriend)
        setUnselectStatusForButton(follow);
    else
        setSelectedStatusForButton(follow);
    RemoteImage::setImageWithURL(view->headImageView(), QUrl(record.headUrlString));
    return view;
}

// The titles are measured only for the callout that shows them.
void NearbyViewController::mapViewWillPresentCallout(MapView*, AnnotationView* view)
{
    const auto pin = PoboPin::of(view->annotation());
    auto* accessory = qobject_cast<MapCalloutAccessoryView*>(view->rightCalloutAccessoryView());
    if (!pin || !accessory)
        return;
    // The pin's own title and subtitle are blanks, so the texts have to come from its record.
    const PoboAnnotation& record = pin->record();
    accessory->setCalloutTitles({{QStringLiteral("title"), record.aTitle}, {QStringLiteral("subtitle"), record.asubtitle}});
}

void NearbyViewController::mapViewDidAddAnnotationViews(MapView* map, const QList<AnnotationView*>& views)
{
    if (m_isMapMoving)
        return;
    const qreal top = map->annotationVisibleRect().top();
    for (AnnotationView* v : views) {
        const QRectF end = v->frame().translated(8, -15);
        // The view starts with its bottom edge on the top of the visible area. With top 0, height
        // 40 and a final y of 185 it begins at -40 and slides down 225.
        v->setFrame(QRectF(end.x(), top - end.height(), end.width(), end.height()));
        // The view may be destroyed before the animation block runs, so the block holds a guarded
        // pointer.
        QPointer<AnnotationView> pv = v;
        animate(0.2, [pv, end] {
            if (pv)
                pv->setFrame(end);
        });
    }
}

void NearbyViewController::mapViewAnnotationCalloutAccessoryTapped(MapView*, AnnotationView* view, Control* control)
{
    const auto pin = PoboPin::of(view->annotation());
    if (!pin || !control)
        return;
    if (control->tag() == 1)
        member_timeline::open(this, toInteger(pin->record().ID));
    else
        followPin(pin);
}

// --- Follow -----------------------------------------------------------------------------

void NearbyViewController::followPin(const std::shared_ptr<PoboPin>& pin)
{
    // Copied, so that the callback does not depend on the pin, which may have been replaced by
    // then.
    const QString id = pin->record().ID;
    QPointer<NearbyViewController> self(this);
    // The callback may come after the screen is gone, hence the guarded pointer.
    FollowToggle::toggle(this, id, !pin->record().isfriend, [self, id](bool followed) {
        if (self)
            self->showFollowed(id, followed);
    });
}

void NearbyViewController::followMember(const std::shared_ptr<PoboUser>& user)
{
    const QString id = user->ID;
    QPointer<NearbyViewController> self(this);
    FollowToggle::toggle(this, id, !user->isfriend, [self, id](bool followed) {
        if (self)
            self->showFollowed(id, followed);
    });
}

// Row, pin and member record show one state: a pin rebuild and the list agree.
void NearbyViewController::showFollowed(const QString& memberId, bool followed)
{
    // The list holds shared records, so writing here changes what other holders see. The loop does
    // not stop at the first match, which covers a member listed twice.
    for (const auto& user : DataCenter::singleton().nearbyUsers())
        if (user->ID == memberId)
            user->isfriend = followed;
    for (const auto& pin : pins()) {
        if (pin->record().ID != memberId)
            continue;
        // A pin keeps its own copy of the record, so the change above does not reach it.
        pin->setIsfriend(followed);
        // A pin may have no view at the moment; its record is then enough, as
        // mapViewViewForAnnotation() picks the image from it.
        if (AnnotationView* v = m_mapView->viewForAnnotation(pin)) {
            auto* button = qobject_cast<Button*>(v->leftCalloutAccessoryView());
            if (followed)
                setUnselectStatusForButton(button);
            else
                setSelectedStatusForButton(button);
        }
    }
    // Comes last, so that the member records already hold the new state when the rows redraw.
    if (m_tableView)
        for (TableViewCell* c : m_tableView->visibleCells())
            if (auto* cell = qobject_cast<NearbyFriendCell*>(c))
                cell->showFollowState();
}
