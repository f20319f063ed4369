// Members: the session member and a member's profile, nearby members (the
// map's search reply) shown as the nearby list's rows, and the member lists
// of the social pages (stars, recommendations, search results, friends and
// fans) shown as their rows.
#include "accounts/social/HisFriendCell.h"
#include "accounts/social/RecomFriendInfoCell.h"
#include "accounts/social/StarFriendCell.h"
#include "accounts/social/VBMyFriendsAndFans.h"
#include "accounts/social/VBPoBo.h"
#include "core/session/PoboUser.h"
#include "core/session/VBUser.h"
#include "core/session/ServiceReply.h"
#include "fuzz/FuzzSupport.h"
#include "nearby/members/NearbyFriendCell.h"
#include "nearby/members/NearbySearch.h"
#include "platform/foundation/Values.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Shows the first four positions of a list, each in a new cell that the caller's fill function
// loads before it is shown at a fixed height. Only Cell is named by the caller; the list and fill
// types are deduced.
template <class Cell, class List, class Fill>
void showRows(const List& list, qreal height, Fill fill)
{
    for (int i = 0; i < list.size() && i < 4; ++i) {
        // A null entry is skipped but still uses its position: with null first and five entries in
        // all, positions 1 to 3 are shown.
        if (!list.at(i))
            continue;
        std::unique_ptr<Cell> cell(Cell::create());
        fill(cell.get(), list.at(i), i);
        fuzz::showOffscreen(cell.get(), 320, height);
    }
}

} // namespace

// Reads one reply object as several kinds of member data, each block looking at its own key, so
// one input can reach more than one of them. The bytes are parsed twice, once into a variant map
// and once into the JSON value that ServiceReply takes. An empty map ends the run before either
// member reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = fuzz::bytes(data, size);
    const QVariantMap reply = fuzz::replyObject(json);
    if (reply.isEmpty())
        return 0;

    // The member as the login and profile replies carry it, and back.
    const VBUser user = VBUser::userFromJsonDic(platform::valueFor(reply, QStringLiteral("user")));
    (void)user.jsonDictionary();
    (void)user.birthdayDate();
    (void)PoboUser::userFromDictionary(platform::mapFor(reply, QStringLiteral("user")));

    // Nearby members.
    const ServiceReply served(QJsonValue(QJsonDocument::fromJson(json).object()));
    // Without an accepted result, both the rows and the distance texts are left out.
    if (const auto members = nearby_search::acceptedMembers(served, 0)) {
        showRows<NearbyFriendCell>(*members, NearbyFriendCell::kHeight,
                                   [](NearbyFriendCell* cell, const auto& member, int) { cell->setUser(member); });
        // Not bounded by the four rows above: the distance text is made for every non-null member.
        for (const auto& member : *members)
            if (member)
                (void)NearbyFriendCell::distanceText(member->distance);
    }

    // The social pages' lists.
    const QVariantList stars = platform::listFor(reply, QStringLiteral("poboList"));
    showRows<StarFriendCell>(VBPoBo::objectsFromArray(stars), 69,
                             [](StarFriendCell* cell, const auto& entry, int) { cell->configWithEntity(entry); });
    // These entries are read three times below, as search results, as his friends and fans, and as
    // my friends and fans; the last reading is not shown.
    const QVariantList found = platform::listFor(reply, QStringLiteral("friends"));
    const auto searched = VBSearchPobo::objectsFromArray(found);
    // The same cell class as the stars, but filled by its search method and one unit lower, 68
    // against 69.
    showRows<StarFriendCell>(searched, 68,
                             [](StarFriendCell* cell, const auto& entry, int) { cell->configSearchWithEntity(entry); });
    const QVariantList recommended = platform::listFor(reply, QStringLiteral("list"));
    showRows<RecomFriendInfoCell>(VBRecommendPobo::objectsFromArray(recommended), 150,
                                  [](RecomFriendInfoCell* cell, const auto& entry, int row) {
                                      // The only fill here that uses the position, which becomes
                                      // the row of the index path.
                                      cell->configWithDictionaryEntity(entry, platform::IndexPath{0, row});
                                  });
    showRows<HisFriendCell>(VBHisFriendsAndFans::entitiesFromJsonArray(found), 69,
                            [](HisFriendCell* cell, const auto& entry, int) { cell->confighisffWithEntity(entry); });
    (void)VBMyFriendsAndFans::entitiesFromJsonArray(found);
    fuzz::drain();
    return 0;
}
