// Groups, posts and floors: the group list and a group's head, its members,
// its posts as cards; a post's thread (title, first floor, the floors
// after it, a deleted floor), each measured by its measuring row and then
// configured and shown at that height.
#include "fuzz/FuzzSupport.h"
#include "groups/cells/VBGroupDetailTableCell.h"
#include "groups/detail/VBGroupDetailHeadView.h"
#include "groups/members/VBGroupMemberTableCell.h"
#include "groups/models/VBGroupMember.h"
#include "groups/models/VBPost.h"
#include "groups/models/VBPostComment.h"
#include "groups/models/VBUserGroup.h"
#include "groups/tab/VBAllGroupsTableCell.h"
#include "groups/tab/VBAllGroupsVC.h"
#include "platform/foundation/Values.h"
#include "posts/cells/VBPost1stFloorCell.h"
#include "posts/cells/VBPostDeleteCell.h"
#include "posts/cells/VBPostNot1stFloorCell.h"
#include "posts/cells/VBPostTitleCell.h"

namespace {

// Gives one measuring row per cell type. Each instantiation for a T owns its own static, so the
// title, first floor and later floor cells get three separate rows, and a repeated call for the
// same type returns the row already made. The factory runs on the first call for a T; a different
// factory passed later for the same T would be ignored.
template <class T>
T* measuring(T* (*make)())
{
    // Kept for the life of the process, so one row measures floor after floor and input after
    // input. Whatever a measurement leaves in the row is still there at the next one.
    static T* cell = make();
    return cell;
}

// Measures the post in one long-lived card, then configures and shows a fresh card at that height.
// The post is dereferenced for the measurement, so it must not be null. The row number goes only
// into the index path.
void showPost(const std::shared_ptr<VBPost>& post, int row)
{
    static VBGroupDetailTableCell* cardMeasure = VBGroupDetailTableCell::create();
    const qreal card = cardMeasure->heightFor(*post);
    std::unique_ptr<VBGroupDetailTableCell> cell(VBGroupDetailTableCell::create());
    cell->configWithVBPost(post, platform::IndexPath{0, row});
    fuzz::showOffscreen(cell.get(), 320, card);
}

// Shows a thread from top to bottom: title, first floor, then the later floors. Title and first
// floor both come from the post, the rest from the list, which may be empty. Each shown cell is
// new and is deleted when its scope ends, while the measuring rows stay.
void showThread(const std::shared_ptr<VBPost>& post, const QList<std::shared_ptr<VBPostComment>>& floors)
{
    const qreal title = measuring(&VBPostTitleCell::create)->heightWithEntity(post);
    std::unique_ptr<VBPostTitleCell> titleCell(VBPostTitleCell::create());
    titleCell->configWithEntity(post);
    fuzz::showOffscreen(titleCell.get(), 320, title);

    const qreal first = measuring(&VBPost1stFloorCell::create)->heightWithEntity(post);
    std::unique_ptr<VBPost1stFloorCell> firstCell(VBPost1stFloorCell::create());
    firstCell->configWithEntity(post);
    fuzz::showOffscreen(firstCell.get(), 320, first);

    // Two cells are already shown, so floors count from 2. With the limit of 8 below they take
    // rows 2 to 8, seven at most.
    int row = 2;
    for (const auto& floor : floors) {
        // A null floor ends the thread here instead of being skipped, so floors after it are not
        // shown.
        if (!floor || row > 8)
            break;
        // A deleted floor has a fixed height and needs no measuring, but it still uses up a row
        // number like the others.
        if (floor->isDelete) {
            std::unique_ptr<VBPostDeleteCell> cell(BNNibCell::create<VBPostDeleteCell>());
            cell->configWithPostComment(floor);
            fuzz::showOffscreen(cell.get(), 320, VBPostDeleteCell::kHeight);
        } else {
            const qreal height = measuring(&VBPostNot1stFloorCell::create)->heightWithPostComment(floor);
            std::unique_ptr<VBPostNot1stFloorCell> cell(VBPostNot1stFloorCell::create());
            cell->configWithPostComment(floor, platform::IndexPath{0, row});
            fuzz::showOffscreen(cell.get(), 320, height);
        }
        ++row;
    }
}

} // namespace

// Chooses the reading by the shape of "data": with an array under "list", the same entries are
// read as groups, members, posts and floors in turn; otherwise the map itself is read as one group
// and one post. A reply whose "data" is not a map ends the run at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.value(QStringLiteral("data")).typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap dataMap = platform::mapFor(reply, QStringLiteral("data"));
    const QVariant listValue = platform::valueFor(dataMap, QStringLiteral("list"));
    if (listValue.typeId() == QMetaType::QVariantList) {
        const QVariantList list = listValue.toList();
        // The same page read as each kind of list the service answers.
        const auto groups = VBUserGroup::entitiesFromJsonArray(list);
        // The whole array has been read by now; the limit of four only bounds how many rows are
        // built and shown.
        for (int i = 0; i < groups.size() && i < 4; ++i) {
            std::unique_ptr<VBAllGroupsTableCell> cell(VBAllGroupsTableCell::create());
            cell->configWithGroupEntity(groups.at(i));
            fuzz::showOffscreen(cell.get(), 320, VBAllGroupsVC::kGroupRowHeight);
        }
        const auto members = VBGroupMember::entitiesFromJsonArray(list);
        for (int i = 0; i < members.size() && i < 4; ++i) {
            std::unique_ptr<VBGroupMemberTableCell> cell(VBGroupMemberTableCell::create());
            cell->configWithCreater(members.at(i));
            fuzz::showOffscreen(cell.get(), 320, 60);
        }
        const auto posts = VBPost::entitiesFromJsonArray(list);
        for (int i = 0; i < posts.size() && i < 4; ++i)
            showPost(posts.at(i), i);
        const auto floors = VBPostComment::entitiesFromJsonArray(list);
        // A page of floors carries no post of its own, so one read from an empty dictionary
        // supplies the title and first floor.
        if (!floors.isEmpty())
            showThread(VBPost::entityFromDictionary({}), floors);
    } else {
        // A group's detail, or a post's detail with its top reply.
        const auto group = VBUserGroup::entityFromDictionary(dataMap);
        std::unique_ptr<VBGroupDetailHeadView> head(VBGroupDetailHeadView::create());
        head->configWithDictionary(group);
        // The head's height is worked out from the group by a static function, so no second head
        // view is needed for measuring.
        fuzz::showOffscreen(head.get(), 320, VBGroupDetailHeadView::heightWithVBUserGroup(group.get()));
        const auto post = VBPost::entityFromDictionary(dataMap);
        QList<std::shared_ptr<VBPostComment>> floors;
        // The list ends up with one floor or none, so a post without a comment still shows its
        // title and first floor.
        if (post->comment)
            floors << post->comment;
        showThread(post, floors);
        showPost(post, 0);
    }
    fuzz::drain();
    return 0;
}
