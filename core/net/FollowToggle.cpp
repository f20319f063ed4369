#include "core/net/FollowToggle.h"

#include "core/net/NetLayer.h"

#include <QPointer>

namespace FollowToggle {

void toggle(QObject* context, const QVariant& memberId, bool follow, std::function<void(bool followed)> show)
{
    const QPointer<QObject> guard(context);
    auto apply = [guard, show = std::move(show)](bool followed) {
        if (guard && show)
            show(followed);
    };
    auto started = [apply, follow] { apply(follow); };
    auto accepted = [apply, follow] { apply(follow); };
    auto ended = [apply, follow](const NetLayer::Outcome& outcome) {
        switch (outcome.kind) {
        case NetLayer::Outcome::Kind::Failed:
            // A newer tap for the member has shown its own state.
            if (outcome.error.isCancellation())
                return;
            break;
        case NetLayer::Outcome::Kind::NotSent:
            // Never went out, so nothing was shown.
            return;
        case NetLayer::Outcome::Kind::Refused:
        case NetLayer::Outcome::Kind::Succeeded:
            break;
        }
        apply(!follow);
    };
    NetLayer::followFriendWithTaId(follow, memberId, started, accepted, ended);
}

} // namespace FollowToggle
